// Loads the built content with the module's own loaders and component types, which kiln-pack itself does not link.

#include <fmt/format.h>

#include "module/Startup.h"
#include "platform/base/Log.h"
#include "platform/base/Runtime.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/toolkit/UiDescription.h"
#include "platform/toolkit/UiPackage.h"

namespace {

using namespace Kiln;

/// Pictures and sounds come straight from kiln-pack's encoders, and are slow to decode.
void LoadWrittenAssets(AssetLibrary& library) {
    for (const AssetInfo& asset : library.Index().All()) {
        if (asset.kind != "texture" && asset.kind != "sprite" && asset.kind != "sound") library.Load(asset.address);
    }
}

// The references are checked once, over all descriptions of the library together. The first format
// error ends the check of this library and is logged, not rethrown, so the next folder still gets
// its turn.
void CheckUiPackages(AssetLibrary& library) {
    std::vector<UiDescription> packages;
    try {
        for (const AssetInfo& asset : library.Index().All()) {
            if (asset.kind == "text" && asset.address.ends_with(UiPackage::kDescriptionSuffix))
                packages.push_back(UiDescription::Parse(library.Load(asset.address).As<TextAsset>()->Text()));
        }
        UiDescription::CheckReferences(packages);
    } catch (const UiFormatError& error) {
        Log::Error(error.what());
    }
}

int Check(const Path& builtInFolder) {
    // Held in a variable so that it lasts until the return. For out/data the cache is out/cache,
    // beside the content.
    const Runtime runtime({.persistentFolder = builtInFolder.parent_path() / "cache", .builtInFolder = builtInFolder});
    // Set before anything is loaded, so that messages from loading are printed as well.
    Log::SetSink([](const LogEntry& entry) {
        if (entry.level != LogLevel::Info) fmt::print(stderr, "{}\n", entry.message);
    });
    RegisterEverything();
    LoadWrittenAssets(Resources::Library());
    // Each folder here has an index of its own and is loaded as a separate library.
    for (const Path& folder : Files::List(builtInFolder / "loose")) {
        FolderLibrary package(folder, AssetIndex::Parse(Files::Read(FolderLibrary::IndexFile(folder))));
        LoadWrittenAssets(package);
        CheckUiPackages(package);
    }
    return Log::ErrorCount() == 0 ? 0 : 1;
}

}  // namespace

// Exits with 0 when no error was logged, 1 when there were errors, and 2 when the argument is
// missing or its folder has no index.
int main(int argc, char** argv) {
    if (argc != 2 || !Files::Exists(FolderLibrary::IndexFile(argv[1]))) {
        fmt::print(stderr, "usage: kiln-pack-check BUILT_IN_FOLDER\n");
        return 2;
    }
    return Check(argv[1]);
}
