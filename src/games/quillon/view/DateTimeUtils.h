#pragma once

#include <chrono>
#include <cstdint>

#include "framework/extensions/DebugManager.h"
#include "games/quillon/Quillon.h"

namespace QuillonApp {

namespace DateTimeUtils {

/// On the device's clock.
LocalDateTime Now();
std::int64_t GetUtcTimestampInMilliseconds();

/// The date as the digits yyyyMMdd.
int DateTimeToInt(LocalDateTime date);

/// The start of this week's Monday at UTC+8, by the server's clock. `date` is only logged.
LocalDateTime GetWeekStart(LocalDateTime date = Now());
int GetWeekStart_yyyyMMdd(LocalDateTime date = Now());

}  // namespace DateTimeUtils

namespace Extension {

/// Unix seconds.
std::int64_t Timestamp(LocalDateTime dateTime = DateTimeUtils::Now());
std::int64_t Timestamp(std::chrono::sys_time<std::chrono::milliseconds> dateTime);

}  // namespace Extension
}  // namespace QuillonApp
