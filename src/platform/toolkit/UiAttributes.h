#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/scene/Math.h"

namespace Kiln {

class UiObject;
struct UiPlacement;

/// The tags of objects, as bits.
enum UiKind : unsigned {
    kUiGraph = 1 << 0,
    kUiImage = 1 << 1,
    kUiClip = 1 << 2,
    kUiText = 1 << 3,
    kUiLoader = 1 << 4,
    kUiGroup = 1 << 5,
    kUiComponent = 1 << 6,
    kUiButton = 1 << 7,
    kUiProgress = 1 << 8,
    kUiList = 1 << 9,

    kUiContainers = kUiComponent | kUiButton | kUiProgress | kUiList,
    kUiAnyKind = ~0u,
};

/// An attribute's value, parsed. Flags, choices and colours are numbers too; addresses are complete "ui://" texts.
struct UiValue {
    Vec4 numbers{0};
    std::string text{};
};

/// One attribute of the package format. The same table serves the layout, controllers and transitions.
struct UiAttribute {
    enum class Type { Number, Pair, Quad, Colour, Flag, Choice, Text, Pictures, Item, Sound };

    /// Null when that kind of object has none of this name. Attributes are applied in the order of their addresses.
    static const UiAttribute* Find(std::string_view name, UiKind kind);

    /// The numbers that `text` stands for; none when it is malformed.
    std::optional<Vec4> ParseNumbers(std::string_view text) const;
    bool IsNumeric() const { return type < Type::Text; }

    std::string_view name;
    unsigned kinds;
    Type type;
    void (*set)(UiObject& object, const UiValue& value);
    Vec4 (*get)(const UiObject& object) = nullptr;  ///< Only for those that can be tweened.
    std::string_view fallback{};                    ///< What a controller restores when the object states nothing.
    std::string_view choices{};                     ///< Separated by blanks.
    bool needsChildren = false;

    /// Only for those that move, size, pin, pose or shift an object: what `set` does to its placement before the object
    /// follows its parent. A size is left as asked for; the holder fits it. Lets a place to come be worked out on a
    /// copy.
    void (*place)(UiPlacement& placement, const UiValue& value) = nullptr;
};

}  // namespace Kiln
