#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace KilnHost {

/// Lines of an address that each fit `width`, as measured by `widthOf`. A line ends after "/", "?" or "&" where it
/// can; only a stretch without any of them that is wider than a line is cut between characters. Every line holds at
/// least one character, so a width too narrow for any still ends.
std::vector<std::string> BreakAddress(std::string_view address, float width,
                                      const std::function<float(std::string_view)>& widthOf);

}  // namespace KilnHost
