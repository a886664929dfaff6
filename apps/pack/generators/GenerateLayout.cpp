/*
 * Emits an expanded layout as a scene or a template, together with the references that its
 * attributes make to other assets, each with the place it came from.
 */
#include "pack/Generators.h"
#include "pack/Job.h"

namespace Kiln::Pack {
namespace {

void CollectReferences(pugi::xml_node element, std::vector<Reference>& references) {
    for (const pugi::xml_attribute attribute : element.attributes()) {
        const std::string_view value = attribute.value();
        if (!value.starts_with('@') || value.starts_with("@@")) {
            continue;
        }
        // "@a @b" is split at blanks, but "@red fox" is one reference, since no second "@" follows
        // a blank. A semicolon anywhere makes semicolons the only separator.
        const bool isBlankList =
            value.find(';') == std::string_view::npos && value.find(" @") != std::string_view::npos;
        for (const std::string& item : Split(value, isBlankList ? " " : ";")) {
            if (const auto mark = item.find('@'); mark != std::string::npos) {
                // In " @b " the mark is at 1 and the last non-blank at 2, so one character, "b",
                // is taken.
                references.push_back({item.substr(mark + 1, item.find_last_not_of(' ') - mark), PlaceOf(element)});
            }
        }
    }
}

}  // namespace

void GenerateLayout(Job& job) {
    const pugi::xml_document layout = job.ReadXml();
    pugi::xml_node root = layout.document_element();
    const bool isScene = std::string_view(root.name()) == "Scene";
    if (!root.attribute("name")) {
        root.prepend_attribute("name").set_value(job.Name().c_str());
    }
    Asset asset{isScene ? job.Name() : job.AddressOf(job.Name()), isScene ? "scene" : "template", ".xml",
                ToText(root, Places::Keep)};
    ForEachElement(root, [&](pugi::xml_node element) { CollectReferences(element, asset.references); });
    job.Emit(std::move(asset));
}

}  // namespace Kiln::Pack
