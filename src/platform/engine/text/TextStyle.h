#pragma once

#include <boost/describe/enum.hpp>

#include "platform/engine/render/Color32.h"
#include "platform/engine/text/Font.h"

namespace Kiln {

enum class TextAlign { Left, Center, Right };
BOOST_DESCRIBE_ENUM(TextAlign, Left, Center, Right)

enum class VerticalAlign { Top, Middle, Bottom };
BOOST_DESCRIBE_ENUM(VerticalAlign, Top, Middle, Bottom)

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
BOOST_DESCRIBE_ENUM(FontStyle, Normal, Bold, Italic, BoldAndItalic)

/// What happens to text that does not fit its box.
enum class TextOverflow {
    Overflow,  ///< It is drawn all the same.
    Truncate,  ///< It is left out; the first line always stays.
    Ellipsis,  ///< It is left out, and what stays ends in "…".
    Shrink,    ///< The whole text is made smaller, down to 40 %.
};
BOOST_DESCRIBE_ENUM(TextOverflow, Overflow, Truncate, Ellipsis, Shrink)

/// Which tags a text may hold. A tag that is unknown or malformed is shown as it stands.
enum class Markup {
    None,
    Angle,   ///< <color=#RRGGBB[AA]> or a colour name, <size=N>, <b>, <i>, <br>, and their closing tags.
    Square,  ///< The same in square brackets: [color=#RRGGBB]...[/color].
};
BOOST_DESCRIBE_ENUM(Markup, None, Angle, Square)

/// Lengths are in the units of the text's box.
struct TextStyle {
    Ref<Font> font;   ///< None: the default font. Missing characters come from the fallbacks (see Fonts.h).
    float size = 28;  ///< The em; a line is 1.3 times as high.
    Color color{1, 1, 1, 1};
    FontStyle fontStyle = FontStyle::Normal;
    TextAlign align = TextAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    bool wrap = true;  ///< Whether lines break at the box's width.
    TextOverflow overflow = TextOverflow::Overflow;
    Markup markup = Markup::None;
    float lineSpacing = 1;  ///< A factor on the distance between lines.
    float letterSpacing = 0;
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 1};
    Vec2 shadowOffset{0};  ///< Right and down; zero means no shadow.
    Color shadowColor{0, 0, 0, 0.5f};

    bool operator==(const TextStyle&) const = default;
};

}  // namespace Kiln
