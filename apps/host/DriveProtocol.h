#pragma once

#include <iosfwd>
#include <string>

#include "host/Driver.h"

namespace KilnHost {

/// Carries out one line of the drive protocol (docs/driving.md) and gives its answer. Never throws.
Json ExecuteDriveLine(Driver& driver, const std::string& line);

/// A line in, a line out, until the input ends or SIGTERM or SIGINT comes. Either also ends a command that is running
/// at its next frame, once no further line waits: what was given before the end of the input is carried out first.
void RunDriveProtocol(Driver& driver, int input, std::ostream& out);

}  // namespace KilnHost
