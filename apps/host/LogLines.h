#pragma once

#include <string>
#include <string_view>

namespace KilnHost {

/// A module's log line as the desktop shows it: its "<color=…>" tags become a terminal's colours, or go when
/// `inColour` is false. A colour is a name or "#RRGGBB", with or without a trailing alpha; one that a terminal cannot
/// show leaves the colour as it was. Nothing else in the line changes.
std::string ForTerminal(std::string_view line, bool inColour);

}  // namespace KilnHost
