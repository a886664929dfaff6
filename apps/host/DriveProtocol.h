#pragma once

#include <iosfwd>
#include <string>

#include "host/Driver.h"

namespace KilnHost {

/// Carries out one line of the drive protocol (docs/driving.md) and gives its answer. Never throws.
Json ExecuteDriveLine(Driver& driver, const std::string& line);

/// A line in, a line out, until the input ends.
void RunDriveProtocol(Driver& driver, std::istream& in, std::ostream& out);

}  // namespace KilnHost
