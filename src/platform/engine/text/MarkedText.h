#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/text/TextStyle.h"

namespace Kiln {

/// The look of the characters from `start` up to the next span.
struct TextSpan {
    size_t start = 0;
    std::optional<Color> color;  ///< None: the style's, which can thus change without a new layout.
    float size = 0;
    bool bold = false;
    bool italic = false;
};

/// A text with its tags taken out and turned into spans.
struct MarkedText {
    std::u32string characters;
    std::vector<TextSpan> spans;  ///< In order; the first starts at 0.
};

/// Reads the tags that `style.markup` allows. Invalid UTF-8 becomes U+FFFD.
MarkedText ParseMarkup(std::string_view utf8, const TextStyle& style);

}  // namespace Kiln
