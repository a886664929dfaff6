/*
 * Formats history options as one line, such as "HistoryOptions: 10, 7@ab, reverse False", leaving
 * an unset position blank.
 */
#include "realtime/Records.h"

#include <fmt/format.h>

namespace KavriFramework {

std::string HistoryOptions::ToString() const {
    return fmt::format("HistoryOptions: {}, {}, reverse {}", Limit,
                       Since ? fmt::format("{}@{}", Since->Offset, Since->Epoch) : "", Reverse ? "True" : "False");
}

}  // namespace KavriFramework
