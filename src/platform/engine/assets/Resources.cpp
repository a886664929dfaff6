/*
 * Serves the built-in folder through one library for each module and passes scene loads on to it.
 * UnloadUnusedAssets adds an Unloading to a list that keeps it alive until its work is done at a
 * frame boundary.
 */
#include "platform/engine/assets/Resources.h"

#include "platform/base/FrameLoop.h"
#include "platform/base/Guard.h"
#include "platform/base/PerModule.h"
#include "platform/base/Runtime.h"
#include "platform/engine/assets/LoadedAssets.h"

namespace Kiln::Resources {
namespace {

AssetIndex ReadIndex(const Path& folder) {
    AssetIndex index;
    if (const Path file = FolderLibrary::IndexFile(folder); Files::Exists(file))
        Guard("Reading the built-in resources", [&] { index = AssetIndex::Parse(Files::Read(file)); });
    return index;
}

struct BuiltIn {
    FolderLibrary library{Runtime::Options().builtInFolder, ReadIndex(Runtime::Options().builtInFolder)};
};
PerModule<BuiltIn> builtIn;

class Unloading final : public Operation {
public:
    Unloading() { FrameLoop::On(FramePhase::Boundary).Add({this, &Unloading::OnBoundary}); }

private:
    void OnBoundary();

    std::int64_t startFrame = FrameTime::FrameCount();
};
PerModule<std::vector<std::shared_ptr<Unloading>>> unloadings;

void Unloading::OnBoundary() {
    // The boundary of the starting frame is passed over: asked for in frame 100, the unloading
    // runs at the boundary of frame 101.
    if (IsDone() || FrameTime::FrameCount() == startFrame) return;
    // An object lets go of what it refers to only when it is freed: a template of its sprites, and they of their atlas.
    do {
        ObjectTable::Collect();
    } while (LoadedAssets::DestroyUnused());

    const auto place = std::ranges::find_if(*unloadings, [this](const auto& other) { return other.get() == this; });
    // The list may hold the last reference, and the object must outlive its removal to report
    // success.
    const std::shared_ptr<Unloading> self = *place;
    unloadings->erase(place);
    SetProgress(1);
    Succeed();
}

}  // namespace

AssetLibrary& Library() {
    return builtIn->library;
}

bool LoadScene(const std::string& name) {
    return Library().LoadScene(name);
}

std::shared_ptr<SceneRequest> LoadSceneAsync(const std::string& name, bool allowActivation) {
    return Library().LoadSceneAsync(name, allowActivation);
}

std::shared_ptr<Operation> UnloadUnusedAssets() {
    return unloadings->emplace_back(std::make_shared<Unloading>());
}

}  // namespace Kiln::Resources
