#pragma once

#include "pack/XmlSource.h"

#include <map>

namespace Kiln::Pack {

class BuildCache;

/// The top-level folder of the content that a source lies in.
struct Area {
    enum class Kind { Builtin, Package, Served };

    /// A <Files> element of package.xml.
    struct Rule {
        fs::path in;
        std::string prefix;
        std::vector<std::string> tags;
    };

    Kind kind = Kind::Builtin;
    std::string name;
    fs::path folder;
    std::string version{};
    bool shipped = false;
    std::vector<Rule> rules{};
};

/// An address that an asset needs, and where that is written.
struct Reference {
    std::string address;
    std::string place;
};

struct Asset {
    std::string address;
    /// Chooses the loader at run time: "text", "texture", "sprite", "sound", "font", "template", "scene" or one's own.
    std::string kind;
    /// Of the stored file, such as ".png". Without one the bytes, which must be text then, are kept in the index
    /// itself.
    std::string extension;
    std::string bytes;
    std::vector<Reference> references{};
    /// For messages; the source file when left empty.
    std::string place{};
    /// Filled in by Job::Emit.
    std::vector<std::string> tags{};
    std::string group{};
};

/// One source file on its way through a generator. Every build runs every generator, so whatever takes more than a few
/// milliseconds belongs inside Cached. Jobs run side by side; within one, only Cached may be called from other threads.
class Job {
public:
    Job(fs::path contentFolder, const Area& area, fs::path source, BuildCache& cache);

    const fs::path& ContentFolder() const { return contentFolder; }
    const Area& GetArea() const { return *area; }
    const fs::path& Source() const { return source; }
    /// The source's path from the content folder, for a SourceError.
    std::string Place() const;
    /// The source's file name without the ending that chose the generator.
    const std::string& Name() const { return name; }
    void SetEnding(std::string_view ending);

    /// The source, or another file given from the source's folder, with its macros expanded.
    pugi::xml_document ReadXml() const;
    pugi::xml_document ReadXml(const fs::path& file) const;

    /// A job for another file of the same area, for a generator that gathers what others make.
    Job ForFile(fs::path file) const { return {contentFolder, *area, std::move(file), *cache}; }

    /// What `make` returned when `inputs`, which must spell out all that it depends on, were last the same.
    std::string Cached(std::string_view inputs, const std::function<std::string()>& make) const;

    /// The address that a file of that name beside the source would have.
    std::string AddressOf(const std::string& assetName) const;
    /// Adds an asset to the source's area. In the served area it becomes the file address + extension.
    void Emit(Asset asset);
    /// Adds a plain file, whatever the area: under the sandbox's root, or under the module's built-in folder.
    void EmitServedFile(const fs::path& path, std::string bytes);
    void EmitBuiltinFile(const fs::path& path, std::string bytes);

    std::vector<Asset>& Assets() { return assets; }
    /// By path from the output folder.
    std::map<fs::path, std::string>& Files() { return files; }

private:
    std::vector<const Area::Rule*> Rules() const;

    fs::path contentFolder;
    const Area* area;
    fs::path source;
    fs::path inArea;
    std::string name;
    BuildCache* cache;
    std::vector<Asset> assets;
    std::map<fs::path, std::string> files;
};

}  // namespace Kiln::Pack
