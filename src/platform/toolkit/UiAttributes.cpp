/*
 * Connects the names and text values of attributes with the setters of toolkit objects. At its
 * centre is the table `kAttributes`, where a row holds the kinds of object it fits, the type of
 * its value and the function that applies it. `Find` picks the row by name and kind,
 * `ParseNumbers` turns text into four floats, and the row's function converts these, or the plain
 * text, into what the setter takes. Rows about size and place carry a second function that does
 * the same to a `UiPlacement` instead of an object.
 */
#include "platform/toolkit/UiAttributes.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Strings.h"
#include "platform/toolkit/Ui.h"

namespace Kiln {
namespace {

using Type = UiAttribute::Type;
using Value = const UiValue&;

constexpr unsigned kAny = kUiAnyKind;
// Rows for both kinds cast the object to `UiImage`, so a clip has to be one as well.
constexpr unsigned kPictures = kUiImage | kUiClip;
constexpr unsigned kColoured = kPictures | kUiGraph | kUiText;

/// A value as the type that a setter takes.
template <class T>
T As(Value value) {
    // The type wanted decides which part of the value is read: strings take the text, everything
    // else the numbers. An enum takes the first number as its value, so the second word of a
    // choice becomes the enumerator with value 1. For a bool, any number but 0 is true.
    const Vec4& n = value.numbers;
    if constexpr (std::is_same_v<T, Color> || std::is_same_v<T, std::optional<Color>>)
        return Color{n.x, n.y, n.z, n.w};
    else if constexpr (std::is_same_v<T, UiEdges>)
        return {n.x, n.y, n.z, n.w};
    else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec4>)
        return T(n);
    else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>)
        return value.text;
    else if constexpr (std::is_enum_v<T>)
        return static_cast<T>(static_cast<int>(n.x));
    else
        return static_cast<T>(n.x);
}

// Class and argument type are deduced from the setter. The cast is not checked at run time, so the
// kinds in a row must admit only objects of that class. `decay_t` lets a setter that takes a
// `const std::string&` receive a fresh string.
template <class Class, class T>
void CallWith(void (Class::*setter)(T), UiObject& object, Value value) {
    (static_cast<Class&>(object).*setter)(As<std::decay_t<T>>(value));
}

// The setter is a template argument, so each instance is a plain function whose address fits into
// the table. It suits setters with one parameter and no result; others, such as `SetPivot` with
// its flag, need a function of their own.
template <auto setter>
void Set(UiObject& object, Value value) {
    CallWith(setter, object, value);
}

Vec4 Numbers(float value) {
    return Vec4(value);
}
Vec4 Numbers(Vec2 value) {
    return {value, 0, 0};
}
Vec4 Numbers(Color value) {
    return {value.r, value.g, value.b, value.a};
}

// `Class` must be given when the getter belongs to a subclass, as with `FillAmount` of `UiImage`,
// because a pointer to a subclass's member cannot be applied to a plain `UiObject`.
template <auto getter, class Class = UiObject>
Vec4 Get(const UiObject& object) {
    return Numbers((static_cast<const Class&>(object).*getter)());
}

// Works on a copy and hands the whole shape back, so the other fields keep their values and the
// graph learns of the change through its setter. `EditStyle` and `EditLayout` follow the same
// pattern.
void EditShape(UiObject& object, FunctionRef<void(UiShape&)> edit) {
    auto& graph = static_cast<UiGraph&>(object);
    UiShape shape = graph.Shape();
    edit(shape);
    graph.SetShape(shape);
}

void EditStyle(UiObject& object, FunctionRef<void(TextStyle&)> edit) {
    auto& text = static_cast<UiText&>(object);
    TextStyle style = text.Style();
    edit(style);
    text.SetStyle(style);
}

void EditLayout(UiObject& object, FunctionRef<void(UiLayout&)> edit) {
    auto& component = static_cast<UiComponent&>(object);
    UiLayout layout = component.Layout();
    edit(layout);
    component.SetLayout(layout);
}

// `T` comes from the field, so a row names only the member and `As` finds the conversion.
template <class T>
void Assign(T& field, Value value) {
    field = As<T>(value);
}

template <auto field>
void SetShape(UiObject& object, Value value) {
    EditShape(object, [&](UiShape& shape) { Assign(shape.*field, value); });
}

template <auto field>
void SetStyle(UiObject& object, Value value) {
    EditStyle(object, [&](TextStyle& style) { Assign(style.*field, value); });
}

template <auto field>
void SetLayout(UiObject& object, Value value) {
    EditLayout(object, [&](UiLayout& layout) { Assign(layout.*field, value); });
}

// Changes one pin and keeps the other two, so `left` and `right` can be set one after the other.
template <auto pin>
UiPins WithPin(UiPins pins, Value value) {
    pins.*pin = value.numbers.x;
    return pins;
}

/// Both axes' pins, as an inset gives them.
std::array<UiPins, 2> InsetPins(Value value) {
    // The first axis takes the first and third number, the second axis the second and fourth. The
    // text "10 20" has been parsed as 10 20 10 20, so the first axis gets 10 twice and the second
    // 20 twice. The last pin stays empty.
    return {{{value.numbers.x, value.numbers.z, {}}, {value.numbers.y, value.numbers.w, {}}}};
}

template <UiAxis axis, auto pin>
void SetPin(UiObject& object, Value value) {
    object.SetPins(axis, WithPin<pin>(object.Pins(axis), value));
}

// Turns the position of the word into a fraction: left is 0, center is 1 / 2 = 0.5 and right is 2
// / 2 = 1. The number is a float, so the half is not lost.
template <UiAxis axis>
void SetAlign(UiObject& object, Value value) {
    EditLayout(object, [&](UiLayout& layout) { layout.align[axis] = value.numbers.x / 2; });
}

// Replaces all pins of both axes, a centre pin set earlier included.
void SetInset(UiObject& object, Value value) {
    const std::array<UiPins, 2> pins = InsetPins(value);
    object.SetPins(kUiHorizontal, pins[kUiHorizontal]);
    object.SetPins(kUiVertical, pins[kUiVertical]);
}

template <bool asOrigin>
void SetPivot(UiObject& object, Value value) {
    object.SetPivot(As<Vec2>(value), asOrigin);
}

// The position of the word in "none width height both" serves as a bit mask: width is 1, height is
// 2 and both is 3, which has both bits. Another order of the words would break this.
void SetHug(UiObject& object, Value value) {
    const int sides = As<int>(value);
    EditLayout(object, [&](UiLayout& layout) { layout.hug = {(sides & 1) != 0, (sides & 2) != 0}; });
}

void SetBold(UiObject& object, Value value) {
    EditStyle(object,
              [&](TextStyle& style) { style.fontStyle = As<bool>(value) ? FontStyle::Bold : FontStyle::Normal; });
}

void SetMarkup(UiObject& object, Value value) {
    EditStyle(object, [&](TextStyle& style) { style.markup = As<bool>(value) ? Markup::Square : Markup::None; });
}

void SetTextStroke(UiObject& object, Value value) {
    EditStyle(object, [&](TextStyle& style) {
        style.outlineColor = As<Color>(value);
        // A colour alone would leave the outline with no width, so it brings 3 along. A width that
        // was set before stays, and one that is set later replaces the 3.
        if (style.outlineWidth == 0) style.outlineWidth = 3;
    });
}

void SetTextShadow(UiObject& object, Value value) {
    EditStyle(object, [&](TextStyle& style) {
        style.shadowColor = As<Color>(value);
        // Likewise for the shadow: an offset of exactly zero counts as not set and becomes 3 along
        // y.
        if (style.shadowOffset == Vec2(0)) style.shadowOffset = {0, 3};
    });
}

void SetPicture(UiObject& object, Value value) {
    static_cast<UiImage&>(object).SetPicture(UiPackage::Picture(value.text));
}

// The frames follow the order of the addresses in the text, and an address that is repeated gives
// a frame each time.
void SetFrames(UiObject& object, Value value) {
    std::vector<UiPicture> frames;
    for (const std::string& url : Strings::Words(value.text)) frames.push_back(UiPackage::Picture(url));
    static_cast<UiMovieClip&>(object).SetFrames(std::move(frames));
}

void SetSound(UiObject& object, Value value) {
    static_cast<UiButton&>(object).SetSound(UiPackage::Sound(value.text));
}

// The mask and its reversal go through one setter, so this passes the present reversal on, and
// `SetMaskReversed` passes the present mask on. The two attributes can therefore come in either
// order. The child is looked up at once and must exist by now.
void SetMask(UiObject& object, Value value) {
    auto& component = static_cast<UiComponent&>(object);
    component.SetMask(component.FindChild(value.text), component.IsMaskReversed());
}

void SetMaskReversed(UiObject& object, Value value) {
    auto& component = static_cast<UiComponent&>(object);
    component.SetMask(component.Mask(), As<bool>(value));
}

template <UiAxis axis>
void PlaceAlong(UiPlacement& placement, Value value) {
    placement.MoveAlong(axis, value.numbers.x);
}

void PlacePosition(UiPlacement& placement, Value value) {
    placement.MoveAlong(kUiHorizontal, value.numbers.x);
    placement.MoveAlong(kUiVertical, value.numbers.y);
}

/// `axes` is 1 for the width, 2 for the height, 3 for both, which `value` then holds in that order.
template <int axes>
void PlaceSize(UiPlacement& placement, Value value) {
    // Starts from the present size, so that an axis that is not named keeps its length: a width of
    // 50 on 200 by 100 wants 50 by 100.
    Vec2 wanted = placement.size;
    if constexpr (axes == 3) wanted = As<Vec2>(value);
    if constexpr (axes == 1) wanted.x = value.numbers.x;
    if constexpr (axes == 2) wanted.y = value.numbers.x;
    // Called while `placement.size` still holds the old size, so both the old and the wanted one
    // can be seen there. Keep it ahead of the assignment.
    placement.LetGoOfStretches(wanted);
    placement.size = wanted;
}

template <UiAxis axis, auto pin>
void PlacePin(UiPlacement& placement, Value value) {
    placement.SetPins(axis, WithPin<pin>(placement.pins[axis], value));
}

void PlaceInset(UiPlacement& placement, Value value) {
    const std::array<UiPins, 2> pins = InsetPins(value);
    placement.SetPins(kUiHorizontal, pins[kUiHorizontal]);
    placement.SetPins(kUiVertical, pins[kUiVertical]);
}

template <bool asOrigin>
void PlacePivot(UiPlacement& placement, Value value) {
    placement.SetPivot(As<Vec2>(value), asOrigin);
}

void PlaceScale(UiPlacement& placement, Value value) {
    placement.SetScale(As<Vec2>(value));
}

void PlaceRotation(UiPlacement& placement, Value value) {
    placement.SetRotation(value.numbers.x);
}

void PlaceOffset(UiPlacement& placement, Value value) {
    placement.offset = As<Vec2>(value);
}

// Adds the placement function to a finished row. It has to mean the same as the row's setter,
// since both receive the same value.
constexpr UiAttribute Placing(UiAttribute attribute, void (*place)(UiPlacement&, Value)) {
    attribute.place = place;
    return attribute;
}

// The order of the words in `choices` is part of the meaning, because the setter receives only a
// position. It must match the enumerators, the halves of `SetAlign` or the bits of `SetHug`.
constexpr UiAttribute Choice(std::string_view name, unsigned kinds, void (*set)(UiObject&, Value),
                             std::string_view choices) {
    return {name, kinds, Type::Choice, set, nullptr, {}, choices};
}

// Marks a row whose setter relies on the object's children, as `mask` does when it looks one up by
// name.
constexpr UiAttribute AfterChildren(UiAttribute attribute) {
    attribute.needsChildren = true;
    return attribute;
}

// Content comes first, since it suggests a size; then the size, then the place, which depends on both.
constexpr UiAttribute kAttributes[] = {
    {"id", kAny, Type::Text, Set<&UiObject::SetId>},
    {"color", kColoured, Type::Colour, Set<&UiObject::SetColor>, Get<&UiObject::GetColor>},

    {"color2", kUiGraph, Type::Colour, SetShape<&UiShape::fillEnd>},
    Choice("gradient", kUiGraph, SetShape<&UiShape::gradient>, "vertical horizontal radial"),
    {"radius", kUiGraph, Type::Quad, SetShape<&UiShape::radii>},
    {"stroke", kUiGraph, Type::Colour, SetShape<&UiShape::stroke>},
    {"strokeWidth", kUiGraph, Type::Number, SetShape<&UiShape::strokeWidth>},
    {"shadow", kUiGraph, Type::Colour, SetShape<&UiShape::shadow>},
    {"shadowBlur", kUiGraph, Type::Number, SetShape<&UiShape::shadowBlur>},
    {"shadowOffset", kUiGraph, Type::Pair, SetShape<&UiShape::shadowOffset>},

    {"src", kUiImage, Type::Pictures, SetPicture},
    {"frames", kUiClip, Type::Pictures, SetFrames},
    {"fps", kUiClip, Type::Number, Set<&UiMovieClip::SetFramesPerSecond>},
    {"playing", kUiClip, Type::Flag, Set<&UiMovieClip::SetPlaying>},
    Choice("fit", kPictures, Set<&UiImage::SetFit>, "stretch contain cover"),
    {"radius", kPictures, Type::Number, Set<&UiImage::SetCornerRadius>},
    {"fill", kPictures, Type::Number, Set<&UiImage::SetFillAmount>, Get<&UiImage::FillAmount, UiImage>, "1"},
    Choice("fillFrom", kPictures, Set<&UiImage::SetFillFrom>, "left right top bottom"),

    Choice("autoSize", kUiText, Set<&UiText::SetAutoSize>, "none height both"),
    {"fontSize", kUiText, Type::Number, SetStyle<&TextStyle::size>},
    {"bold", kUiText, Type::Flag, SetBold},
    {"markup", kUiText, Type::Flag, SetMarkup},
    {"wrap", kUiText, Type::Flag, SetStyle<&TextStyle::wrap>},
    Choice("align", kUiText, SetStyle<&TextStyle::align>, "left center right"),
    Choice("valign", kUiText, SetStyle<&TextStyle::verticalAlign>, "top middle bottom"),
    Choice("overflow", kUiText, SetStyle<&TextStyle::overflow>, "visible truncate ellipsis shrink"),
    {"lineSpacing", kUiText, Type::Number, SetStyle<&TextStyle::lineSpacing>},
    {"letterSpacing", kUiText, Type::Number, SetStyle<&TextStyle::letterSpacing>},
    {"stroke", kUiText, Type::Colour, SetTextStroke},
    {"strokeWidth", kUiText, Type::Number, SetStyle<&TextStyle::outlineWidth>},
    {"shadow", kUiText, Type::Colour, SetTextShadow},
    {"shadowOffset", kUiText, Type::Pair, SetStyle<&TextStyle::shadowOffset>},
    {"text", kUiText, Type::Text, Set<&UiText::SetText>},

    Choice("autoSize", kUiLoader, Set<&UiLoader::SetAutoSize>, "none both"),
    Choice("fit", kUiLoader, Set<&UiLoader::SetFit>, "stretch contain cover"),
    {"src", kUiLoader, Type::Item, Set<&UiLoader::SetUrl>},

    Choice("scroll", kUiContainers, Set<&UiComponent::EnableScrolling>, "horizontal vertical"),
    {"clip", kUiContainers, Type::Flag, Set<&UiComponent::SetClipping>},
    {"opaque", kUiContainers, Type::Flag, Set<&UiComponent::SetOpaque>},
    {"maskReversed", kUiContainers, Type::Flag, SetMaskReversed},
    AfterChildren({"mask", kUiContainers, Type::Text, SetMask}),
    Choice("layout", kUiContainers, SetLayout<&UiLayout::kind>, "none row column grid"),
    {"gap", kUiContainers, Type::Pair, SetLayout<&UiLayout::gap>},
    {"padding", kUiContainers, Type::Quad, SetLayout<&UiLayout::padding>},
    {"columns", kUiContainers, Type::Number, SetLayout<&UiLayout::columns>},
    {"minSize", kUiContainers, Type::Pair, SetLayout<&UiLayout::minSize>},
    Choice("align", kUiContainers, SetAlign<kUiHorizontal>, "left center right"),
    Choice("valign", kUiContainers, SetAlign<kUiVertical>, "top middle bottom"),
    Choice("hug", kUiContainers, SetHug, "none width height both"),

    {"dip", kUiButton, Type::Number, Set<&UiButton::SetDip>},
    {"sound", kUiButton, Type::Sound, SetSound},
    AfterChildren({"max", kUiProgress, Type::Number, Set<&UiProgressBar::SetMax>}),
    AfterChildren({"value", kUiProgress, Type::Number, Set<&UiProgressBar::SetValue>}),
    {"item", kUiList, Type::Item, Set<&UiList::SetItemUrl>},
    {"snap", kUiList, Type::Flag, Set<&UiList::SetSnapping>},

    Placing({"size", kAny, Type::Pair, Set<&UiObject::SetSize>, Get<&UiObject::Size>}, PlaceSize<3>),
    Placing({"width", kAny, Type::Number, Set<&UiObject::SetWidth>, Get<&UiObject::Width>}, PlaceSize<1>),
    Placing({"height", kAny, Type::Number, Set<&UiObject::SetHeight>, Get<&UiObject::Height>}, PlaceSize<2>),
    Placing({"pivot", kAny, Type::Pair, SetPivot<false>}, PlacePivot<false>),
    Placing({"origin", kAny, Type::Pair, SetPivot<true>}, PlacePivot<true>),
    Placing({"pos", kAny, Type::Pair, Set<&UiObject::SetPosition>, Get<&UiObject::Position>}, PlacePosition),
    Placing({"x", kAny, Type::Number, Set<&UiObject::SetX>, Get<&UiObject::X>}, PlaceAlong<kUiHorizontal>),
    Placing({"y", kAny, Type::Number, Set<&UiObject::SetY>, Get<&UiObject::Y>}, PlaceAlong<kUiVertical>),
    Placing({"inset", kAny, Type::Quad, SetInset}, PlaceInset),
    Placing({"left", kAny, Type::Number, SetPin<kUiHorizontal, &UiPins::start>},
            PlacePin<kUiHorizontal, &UiPins::start>),
    Placing({"right", kAny, Type::Number, SetPin<kUiHorizontal, &UiPins::end>}, PlacePin<kUiHorizontal, &UiPins::end>),
    Placing({"cx", kAny, Type::Number, SetPin<kUiHorizontal, &UiPins::centre>},
            PlacePin<kUiHorizontal, &UiPins::centre>),
    Placing({"top", kAny, Type::Number, SetPin<kUiVertical, &UiPins::start>}, PlacePin<kUiVertical, &UiPins::start>),
    Placing({"bottom", kAny, Type::Number, SetPin<kUiVertical, &UiPins::end>}, PlacePin<kUiVertical, &UiPins::end>),
    Placing({"cy", kAny, Type::Number, SetPin<kUiVertical, &UiPins::centre>}, PlacePin<kUiVertical, &UiPins::centre>),
    Placing({"offset", kAny, Type::Pair, Set<&UiObject::SetOffset>, Get<&UiObject::Offset>, "0"}, PlaceOffset),
    Placing({"scale", kAny, Type::Pair, Set<&UiObject::SetScale>, Get<&UiObject::Scale>, "1"}, PlaceScale),
    Placing({"rotation", kAny, Type::Number, Set<&UiObject::SetRotation>, Get<&UiObject::Rotation>, "0"},
            PlaceRotation),
    {"alpha", kAny, Type::Number, Set<&UiObject::SetAlpha>, Get<&UiObject::Alpha>, "1"},
    {"visible", kAny, Type::Flag, Set<&UiObject::SetVisible>, nullptr, "true"},
    {"touchable", kAny, Type::Flag, Set<&UiObject::SetTouchable>, nullptr, "true"},
    {"greyed", kAny, Type::Flag, Set<&UiObject::SetGreyed>, nullptr, "false"},
    {"additive", kAny, Type::Flag, Set<&UiObject::SetAdditive>},
    {"sortingOrder", kAny, Type::Number, Set<&UiObject::SetSortingOrder>},
};

// The result is the position of the word, so "contain" among "stretch contain cover" gives 1, and
// "true" among "false true" gives 1 as well. The word must match exactly apart from the space
// around it; an unknown one gives nothing.
std::optional<Vec4> ParseChoice(std::string_view text, std::string_view choices) {
    const std::vector<std::string> words = Strings::Words(choices);
    const auto found = std::ranges::find(words, Strings::Trim(text));
    if (found == words.end()) return std::nullopt;
    return Vec4(static_cast<float>(found - words.begin()));
}

/// One number stands for all; where four are wanted, two are repeated.
std::optional<Vec4> ParseList(std::string_view text, size_t most) {
    const std::vector<std::string> words = Strings::Words(text);
    // Three numbers are refused even where four are allowed, since repeating them would give the
    // first one twice and the others once.
    if (words.empty() || words.size() > most || words.size() == 3) return std::nullopt;
    Vec4 numbers{0};
    for (size_t i = 0; i < 4; ++i) {
        // The remainder repeats short lists: "5" becomes 5 5 5 5 and "10 20" becomes 10 20 10 20,
        // while four numbers are taken as they are.
        const std::optional<double> number = Strings::ParseDouble(words[i % words.size()]);
        // Written as a negated "less than" so that NaN, for which each comparison is false, is
        // refused along with infinity and huge numbers.
        if (!number || !(std::abs(*number) < 1e7)) return std::nullopt;
        numbers[static_cast<int>(i)] = static_cast<float>(*number);
    }
    return numbers;
}

}  // namespace

// One name may have several rows: `radius` takes up to four numbers on a graph but a single one on
// a picture. The first row that fits wins, so rows of one name should share no kind. The result
// points into the constant table and stays valid; null means that this kind has no such attribute.
const UiAttribute* UiAttribute::Find(std::string_view name, UiKind kind) {
    for (const UiAttribute& attribute : kAttributes) {
        if ((attribute.kinds & kind) != 0 && attribute.name == name) return &attribute;
    }
    return nullptr;
}

// Handles only the types that are made of numbers. The result is empty for malformed text, but
// also for types whose value stays text, such as `Text` or `Sound`, so a caller has to look at
// `type` to tell the two apart.
std::optional<Vec4> UiAttribute::ParseNumbers(std::string_view text) const {
    switch (type) {
        case Type::Number: return ParseList(text, 1);
        case Type::Pair: return ParseList(text, 2);
        case Type::Quad: return ParseList(text, 4);
        case Type::Flag: return ParseChoice(text, "false true");
        case Type::Choice: return ParseChoice(text, choices);
        case Type::Colour:
            if (const std::optional<Color> color = Color::Parse(Strings::Trim(text))) return Numbers(*color);
            break;
        default: break;
    }
    return std::nullopt;
}

}  // namespace Kiln
