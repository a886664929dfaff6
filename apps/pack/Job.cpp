/*
 * Holds one source file while it becomes assets and plain files, and decides their addresses. The
 * path inside the area drives this: it selects the rules whose prefixes and tags apply, and gives
 * the group. Emitting adds to the asset list or, in a served area, to the file map, where a later
 * file replaces one of the same path.
 */
#include "pack/Job.h"

#include "pack/BuildCache.h"

namespace Kiln::Pack {

// Members are set in the order of their declaration, and inArea must read the member `source`, as
// the parameter has been moved from.
Job::Job(fs::path contentFolder, const Area& area, fs::path source, BuildCache& cache)
    : contentFolder(std::move(contentFolder)),
      area(&area),
      source(std::move(source)),
      inArea(this->source.lexically_relative(area.folder)),
      name(inArea.filename()),
      cache(&cache) {}

std::string Job::Place() const {
    return source.lexically_relative(contentFolder).generic_string();
}

void Job::SetEnding(std::string_view ending) {
    // Starting again from the whole file name lets a second call replace the first ending. The
    // name must really end so, since only the length is used.
    name = source.filename();
    name.resize(name.size() - ending.size());
}

pugi::xml_document Job::ReadXml() const {
    return ExpandXml(contentFolder, source);
}

pugi::xml_document Job::ReadXml(const fs::path& file) const {
    return ExpandXml(contentFolder, source.parent_path() / file);
}

std::string Job::Cached(std::string_view inputs, const std::function<std::string()>& make) const {
    return cache->Get(inputs, make);
}

std::vector<const Area::Rule*> Job::Rules() const {
    std::vector<const Area::Rule*> matching;
    for (const Area::Rule& rule : area->rules) {
        // For "a/b.svg" a rule in "a" leaves "b.svg" and matches, while one in "c" leaves
        // "../a/b.svg".
        if (*inArea.lexically_relative(rule.in).begin() != "..") {
            matching.push_back(&rule);
        }
    }
    return matching;
}

std::string Job::AddressOf(const std::string& assetName) const {
    if (area->kind != Area::Kind::Package) {
        return (inArea.parent_path() / assetName).generic_string();
    }
    std::string prefix;
    for (const Area::Rule* rule : Rules()) {
        prefix += rule->prefix;
    }
    return prefix + assetName;
}

void Job::Emit(Asset asset) {
    if (area->kind == Area::Kind::Served) {
        EmitServedFile(asset.address + asset.extension, std::move(asset.bytes));
        return;
    }
    if (asset.place.empty()) {
        asset.place = Place();
    }
    for (const Area::Rule* rule : Rules()) {
        asset.tags.insert(asset.tags.end(), rule->tags.begin(), rule->tags.end());
    }
    // "ui/hud/a.svg" belongs to the group "ui".
    asset.group = inArea.has_parent_path() ? inArea.begin()->string() : "main";
    assets.push_back(std::move(asset));
}

void Job::EmitServedFile(const fs::path& path, std::string bytes) {
    // A path with a leading slash would replace "served" when joined, so the slash is dropped.
    files["served" / path.relative_path()] = std::move(bytes);
}

void Job::EmitBuiltinFile(const fs::path& path, std::string bytes) {
    files["builtin" / path.relative_path()] = std::move(bytes);
}

}  // namespace Kiln::Pack
