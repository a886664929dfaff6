#pragma once

#include "pack/Support.h"

#include <pugixml.hpp>

namespace Kiln::Pack {

/// The attribute in which every expanded element carries its "file:line".
inline constexpr const char* kPlaceAttribute = "_at";

/// Reads an XML source and expands its macros. The result has exactly one root element.
pugi::xml_document ExpandXml(const fs::path& contentFolder, const fs::path& file);

/// "file:line" of an expanded element, for a SourceError.
std::string PlaceOf(pugi::xml_node element);

enum class Places { Drop, Keep };
std::string ToText(pugi::xml_node node, Places places = Places::Drop);

/// Visits the element and all elements inside it, in document order.
void ForEachElement(pugi::xml_node element, const std::function<void(pugi::xml_node)>& visit);

// Each of these throws a SourceError that names the element's place.
std::string RequiredText(pugi::xml_node element, const char* attribute);
double NumberOf(pugi::xml_node element, const char* attribute, double fallback);
/// `count` numbers, for which a single one may stand. Empty when the attribute is absent.
std::vector<double> NumbersOf(pugi::xml_node element, const char* attribute, std::size_t count);
/// Refuses an element with another tag or with other attributes than the blank-separated `known`.
void ExpectElement(pugi::xml_node element, std::string_view tag, std::string_view known);

}  // namespace Kiln::Pack
