/*
 * Builds one UI package from each folder and a manifest of how the packages depend on each other.
 * For each folder a UiPackageBuild gathers sounds, pictures and components under a single XML
 * root, emits the binary assets as it goes and the finished description at the end. While it reads
 * components it records which packages they name. Those direct needs are collected for all folders
 * first, since the manifest follows them from package to package and also lists them in reverse.
 */
#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <set>

#include "pack/Generators.h"
#include "pack/Pictures.h"

namespace Kiln::Pack {
namespace {

/// The packages that each package needs.
using Needs = std::map<std::string, std::set<std::string>>;

/// Merges the files of one folder into a description, and emits that and the package's textures and sounds.
class UiPackageBuild {
public:
    UiPackageBuild(Job& job, const fs::path& folder)
        : job(job), folder(folder), name(folder.filename()), root(description.append_child("package")) {
        root.append_attribute("name") = name.c_str();
    }

    /// Answers the other packages that it names.
    std::set<std::string> Run() {
        for (const fs::path& file : ListFiles(folder)) {
            const std::string fileName = file.filename();
            // Files whose names start with an underscore are left out of the package, whatever
            // their type.
            if (fileName.starts_with('_')) continue;
            Job part = job.ForFile(file);
            // This test must come before the one for ".xml", which a name such as
            // "bell.sounds.xml" would also pass.
            if (fileName.ends_with(".sounds.xml"))
                AddSounds(part);
            else if (fileName.ends_with(".svg"))
                AddPictures(part);
            else if (fileName.ends_with(".xml"))
                AddComponents(part);
            else
                throw SourceError(part.Place(), "a UI package holds only XML and SVG files");
        }
        // The description goes out only after all files have added their items to the root.
        job.Emit({AddressOf("ui"), "text", ".xml", ToText(root, Places::Keep)});
        return needs;
    }

private:
    // Puts the package name in front, so that equal names in two packages stay apart: "icons#0" in
    // the package "Shop" becomes "Shop_icons#0".
    std::string AddressOf(const std::string& resource) const { return name + "_" + resource; }

    pugi::xml_node AddItem(const char* tag, const std::string& item, const std::string& place) {
        pugi::xml_node element = root.append_child(tag);
        element.append_attribute("name") = item.c_str();
        element.append_attribute(kPlaceAttribute) = place.c_str();
        return element;
    }

    void AddSounds(Job& part) {
        // The sounds are emitted into the job of this one file, then taken from it and passed on
        // to the package's job. The item keeps the address from the first step, while the asset
        // gets the package name in front of it.
        GenerateSounds(part);
        for (Asset& sound : part.Assets()) {
            AddItem("audio", sound.address, sound.place);
            job.Emit({AddressOf(sound.address), sound.kind, sound.extension, std::move(sound.bytes), {}, sound.place});
        }
    }

    void AddPictures(const Job& part) {
        const std::string sheet = part.Source().stem();
        const std::vector<SpriteSource> sprites = ReadSprites(part.ReadXml(), sheet);
        PackedSprites packed = PackSprites(part, sprites);
        const auto textureName = [&](std::size_t page) { return fmt::format("{}#{}", sheet, page); };

        for (std::size_t index = 0; index < sprites.size(); ++index) {
            const SpriteSource& sprite = sprites[index];
            const auto [page, x, y] = packed.placements[index];
            pugi::xml_node picture = AddItem("picture", sprite.id, sprite.place);
            // The picture names its texture without the package prefix, as in "icons#0"; the asset
            // emitted below has the prefix.
            picture.append_attribute("texture") = textureName(page).c_str();
            picture.append_attribute("area") = fmt::format("{} {} {} {}", x, y, sprite.width, sprite.height).c_str();
            picture.append_attribute("slice") = fmt::format("{}", fmt::join(sprite.slice, " ")).c_str();
        }
        for (std::size_t page = 0; page < packed.pages.size(); ++page) {
            PackedSprites::Page& texture = packed.pages[page];
            job.Emit({AddressOf(textureName(page)), "texture", texture.extension, std::move(texture.bytes)});
        }
    }

    void AddComponents(const Job& part) {
        const pugi::xml_document document = part.ReadXml();
        const pugi::xml_node source = document.document_element();
        ExpectElement(source, "package", "id depends");
        if (source.attribute("id")) {
            // Several component files may make up a package, but only one of them may give the id.
            if (root.attribute("id")) throw SourceError(PlaceOf(source), "the package has an id already");
            root.append_copy(source.attribute("id"));
        }
        for (const std::string& other : Split(source.attribute("depends").value())) Need(other, source);
        ForEachElement(source, [this](pugi::xml_node element) { NoteAddresses(element); });
        // The copy is needed because the source document ends with this method, while the
        // description lives as long as the build.
        for (const pugi::xml_node item : source.children()) root.append_copy(item);
    }

    void NoteAddresses(pugi::xml_node element) {
        for (const char* attribute : {"src", "frames", "item", "sound"}) {
            for (const std::string& address : Split(element.attribute(attribute).value())) {
                // Only the text before the first slash names a package: "Shop/coin" needs "Shop",
                // while "coin" has no slash and adds nothing.
                const std::size_t slash = address.find('/');
                if (slash != std::string::npos) Need(address.substr(0, slash), element);
            }
        }
    }

    void Need(const std::string& other, pugi::xml_node element) {
        // Packages are sibling folders. A name without a folder would have no entry in the
        // collected needs, and the lookup in CollectNeeds would throw, so it is refused here,
        // where the place is still known.
        if (!fs::is_directory(folder.parent_path() / other))
            throw SourceError(PlaceOf(element), fmt::format("there is no UI package \"{}\"", other));
        needs.insert(other);
    }

    Job& job;
    fs::path folder;
    std::string name;
    // Members are initialised in this order: the name is taken from the folder, and the root is a
    // node inside the description, so the description must be declared before the root.
    pugi::xml_document description;
    pugi::xml_node root;
    std::set<std::string> needs;
};

// Adds everything that the package needs, directly or through others, to the found set. It goes on
// only from names that are new to the set, so it also ends when packages need each other in a
// circle.
void CollectNeeds(const Needs& needs, const std::string& package, std::set<std::string>& found) {
    for (const std::string& other : needs.at(package)) {
        if (found.insert(other).second) CollectNeeds(needs, other, found);
    }
}

std::string Manifest(const Needs& direct) {
    Needs all;
    Needs users;
    for (const auto& [package, unused] : direct) {
        CollectNeeds(direct, package, all[package]);
        // A package finds itself when it is part of a circle or uses its own name in an address;
        // it must not be listed as its own dependency.
        all[package].erase(package);
        // Fills the reverse direction from the complete sets. If A needs B and B needs C, then A
        // lists B and C, and C is used by both A and B.
        for (const std::string& other : all[package]) users[other].insert(package);
    }
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    // Each package gets a row, even one that needs nothing. Looking up the users of a package that
    // nobody needs creates an empty set, which is written as an empty list.
    for (const auto& [package, needed] : all) {
        items.push_back({{"PackageName", package},
                         {"DependentUIPackage", needed},
                         {"BeDependentUIPackage", users[package]},
                         {"DpCount", needed.size()}});
    }
    return nlohmann::ordered_json{{"Items", items}}.dump();
}

}  // namespace

void GenerateUiPackages(Job& job) {
    const pugi::xml_document document = job.ReadXml();
    const pugi::xml_node root = document.document_element();
    ExpectElement(root, "UiPackages", "in");

    Needs needs;
    // The set sorts the folders, because a directory iterator gives them in no fixed order and the
    // output would vary with it.
    const std::set<fs::path> entries(fs::directory_iterator(job.Source().parent_path() / RequiredText(root, "in")), {});
    for (const fs::path& folder : entries) {
        if (fs::is_directory(folder)) needs[folder.filename()] = UiPackageBuild(job, folder).Run();
    }
    // The manifest can be made only when the needs of all packages are known.
    job.Emit({job.AddressOf(job.Name()), "text", ".json", Manifest(needs)});
}

}  // namespace Kiln::Pack
