/*
 * Turns text into field values, with one overload for each plain type. Text that does not fit
 * throws `std::invalid_argument` with the text quoted in the message. The templates in the header
 * build on these functions: enums fall back on the whole-number overload, lists go through
 * SplitFieldList, and references to objects and components through PickFromObject.
 */
#include "platform/engine/scene/Fields.h"

#include <fmt/format.h>

#include "platform/engine/scene/SceneObject.h"

namespace Kiln {
namespace {

template <class T>
T Require(const std::optional<T>& value, std::string_view text, std::string_view wanted) {
    if (!value) throw std::invalid_argument(fmt::format("\"{}\" is not {}", text, wanted));
    return *value;
}

float ParseFloat(std::string_view text) {
    return static_cast<float>(Require(Strings::ParseDouble(text), text, "a number"));
}

/// Components that the text leaves out keep their value, so "10 20" serves for a position in a plane.
template <int Size>
void ParseVector(std::string_view text, glm::vec<Size, float>& value) {
    const auto words = Strings::Words(text, " ,\t\r\n");
    if (words.empty() || words.size() > Size) {
        throw std::invalid_argument(fmt::format("\"{}\" is not a list of up to {} numbers", text, Size));
    }
    // One number fills the whole vector: "5" makes (5, 5, 5). With more, only the loop below
    // writes, so "10 20" turns (1, 2, 3) into (10, 20, 3).
    if (words.size() == 1) value = glm::vec<Size, float>(ParseFloat(words[0]));
    for (std::size_t index = 0; index < words.size(); ++index)
        value[static_cast<int>(index)] = ParseFloat(words[index]);
}

}  // namespace

void ParseField(std::string_view text, bool& value, ReferenceResolver& /*resolver*/) {
    // Just these two spellings pass; "True" and "1" throw.
    value = Require(text == "true" || text == "false" ? std::optional(text == "true") : std::nullopt, text,
                    "true or false");
}

void ParseField(std::string_view text, int& value, ReferenceResolver& /*resolver*/) {
    // The message speaks of names because the enum overload comes here once the text has matched
    // no name.
    value = Require(Strings::ParseInt(text), text, "a whole number or a known name");
}

void ParseField(std::string_view text, std::int64_t& value, ReferenceResolver& /*resolver*/) {
    value = Require(Strings::ParseInt64(text), text, "a whole number");
}

void ParseField(std::string_view text, float& value, ReferenceResolver& /*resolver*/) {
    value = ParseFloat(text);
}

void ParseField(std::string_view text, double& value, ReferenceResolver& /*resolver*/) {
    value = Require(Strings::ParseDouble(text), text, "a number");
}

void ParseField(std::string_view text, std::string& value, ReferenceResolver& /*resolver*/) {
    value = text;
}

void ParseField(std::string_view text, Vec2& value, ReferenceResolver& /*resolver*/) {
    ParseVector(text, value);
}

void ParseField(std::string_view text, Vec3& value, ReferenceResolver& /*resolver*/) {
    ParseVector(text, value);
}

void ParseField(std::string_view text, Vec4& value, ReferenceResolver& /*resolver*/) {
    ParseVector(text, value);
}

void ParseField(std::string_view text, Rect& value, ReferenceResolver& /*resolver*/) {
    // Starts from zero, so numbers left out become 0 and do not keep the old value: "10 20" gives
    // a rectangle at (10, 20) without size.
    Vec4 numbers{0};
    ParseVector(text, numbers);
    value = {numbers.x, numbers.y, numbers.z, numbers.w};
}

void ParseField(std::string_view text, Color& value, ReferenceResolver& /*resolver*/) {
    value = Require(Color::Parse(text), text, "a colour");
}

std::vector<std::string> SplitFieldList(std::string_view text) {
    // Once there is a ";", white space inside a piece belongs to it: "big box; lid" gives "big
    // box" and "lid".
    if (!Strings::Contains(text, ";")) return Strings::Words(text);
    std::vector<std::string> pieces;
    for (const std::string& piece : Strings::Split(text, ';')) pieces.emplace_back(Strings::Trim(piece));
    // A closing ";" adds no piece, so "a;b;" gives two. Only one empty piece is dropped, and only
    // at the end.
    if (pieces.back().empty()) pieces.pop_back();
    return pieces;
}

Object* PickFromObject(const Ref<Object>& object, const std::type_info& type, bool (*accepts)(Object*)) {
    // The object itself is tried first, which settles a field that refers to a SceneObject. For a
    // component type the search goes on in order of adding, so the earliest match wins.
    if (accepts(object.Get())) return object.Get();
    const Ref<SceneObject> host = object.As<SceneObject>();
    for (Component* component : host->Components()) {
        if (accepts(component)) return component;
    }
    throw std::invalid_argument(fmt::format("\"{}\" has no {}", host->Name(), ShortTypeName(type)));
}

}  // namespace Kiln
