/*
 * Holds at most one running `PackageSystem` and the free functions that work on it. `Initialize`
 * makes the system, whose constructor hooks it to the frame loop; from then on each frame steps
 * the operations that are not done. Quitting the loop or calling `Destroy` ends it, along with its
 * packages. The functions either ask `IsInitialized` first or go through `Running`, which throws
 * when there is no system.
 */
#include "platform/packages/Packages.h"

#include "platform/base/FrameLoop.h"
#include "platform/base/Guard.h"
#include "platform/base/Log.h"
#include "platform/base/PerModule.h"
#include "platform/base/Runtime.h"

namespace Kiln {

/// One run of the package system.
class PackageSystem final : public Owner {
public:
    PackageSystem() {
        FrameLoop::On(FramePhase::Operations).Add({this, &PackageSystem::Update});
        FrameLoop::Quitting().Add({this, [] { Packages::Destroy(); }});
    }

    ~PackageSystem() override {
        EndLife();
        for (const auto& operation : operations) {
            // `OnAbort` may end the operation itself, so it is asked again before it is abandoned.
            if (!operation->IsDone()) Guard("OnAbort()", [&] { operation->OnAbort(); });
            if (!operation->IsDone()) operation->Abandon("The package system was shut down");
        }
    }

    // `OnStart` runs inside this call. The parameter keeps the operation alive even if the hook
    // destroys the system and its list.
    void Start(std::shared_ptr<GameOperation> operation) {
        operations.push_back(operation);
        Step(*operation, &GameOperation::OnStart);
    }

    std::map<std::string, std::unique_ptr<ContentPackage>> packages;
    Ref<ContentPackage> defaultPackage;

private:
    // Static, so that `Update` can go on calling it after a hook has destroyed the system.
    static void Step(GameOperation& operation, void (GameOperation::*hook)()) {
        if (operation.IsDone()) return;
        Guard([&] { (operation.*hook)(); },
              [&](const Failure& failure) {
                  Log::Exception(failure.message, failure.stack);
                  operation.Fail(failure.message);
              });
    }

    /// A step may shut the system down, which ends the operations that have not had theirs.
    void Update() {
        std::erase_if(operations, [](const auto& operation) { return operation->IsDone(); });
        // Iterates over a copy, because a hook may start another operation, which changes the
        // list, or destroy it. An operation started here gets its first `OnUpdate` in the next
        // frame.
        for (const auto& operation : std::vector(operations)) Step(*operation, &GameOperation::OnUpdate);
    }

    std::vector<std::shared_ptr<GameOperation>> operations;
};

namespace Packages {
namespace {

PerModule<std::unique_ptr<PackageSystem>> current;

PackageSystem& Running() {
    if (!IsInitialized()) throw std::logic_error("The package system has not been initialised");
    return **current;
}

std::shared_ptr<AssetRequest> NoDefaultPackage() {
    return AssetRequest::Failed("There is no default package");
}

}  // namespace

void Initialize() {
    if (!IsInitialized()) *current = std::make_unique<PackageSystem>();
}

bool IsInitialized() {
    return *current != nullptr;
}

// `reset` empties the pointer before it deletes the system, so `IsInitialized` is already false
// while the `OnAbort` hooks run, and a `StartOperation` from one of them throws.
void Destroy() {
    current->reset();
}

void StartOperation(std::shared_ptr<GameOperation> operation) {
    Running().Start(std::move(operation));
}

Ref<ContentPackage> CreatePackage(const std::string& name) {
    // A new name gets an empty entry here, so a filled one means that the package exists.
    std::unique_ptr<ContentPackage>& package = Running().packages[name];
    if (package) throw std::logic_error("The package " + name + " exists already");
    package = std::make_unique<ContentPackage>(name);
    return package.get();
}

Ref<ContentPackage> TryGetPackage(const std::string& name) {
    if (!IsInitialized()) return nullptr;
    const auto found = Running().packages.find(name);
    return found == Running().packages.end() ? nullptr : found->second.get();
}

Ref<ContentPackage> GetPackage(const std::string& name) {
    Ref<ContentPackage> package = TryGetPackage(name);
    if (!package) Log::Error("There is no package " + name);
    return package;
}

void DestroyPackage(const std::string& name) {
    // Taken out first, because its end can run other code.
    if (IsInitialized()) Running().packages.extract(name);
}

void SetDefaultPackage(Ref<ContentPackage> package) {
    if (IsInitialized()) Running().defaultPackage = std::move(package);
}

Ref<ContentPackage> DefaultPackage() {
    return IsInitialized() ? Running().defaultPackage : nullptr;
}

std::shared_ptr<AssetRequest> LoadAssetSync(std::string address, AssetType type) {
    // Without a running system there is no default package either, so this gives a failed request
    // and does not throw.
    return DefaultPackage() ? DefaultPackage()->LoadAssetSync(std::move(address), type) : NoDefaultPackage();
}

std::shared_ptr<AssetRequest> LoadAssetAsync(std::string address, AssetType type) {
    return DefaultPackage() ? DefaultPackage()->LoadAssetAsync(std::move(address), type) : NoDefaultPackage();
}

void UnloadAllBundles(bool destroyObjects) {
    if (!IsInitialized()) return;
    for (const auto& [name, package] : Running().packages) package->UnloadBundles(destroyObjects);
}

Path SimulateBuild(const std::string& packageName) {
    Path index = FolderLibrary::IndexFile(Runtime::Options().builtInFolder / "loose" / packageName);
    // `Files::Exists` is asked only for a plain name; one with a slash gives an empty path.
    return PackageManifest::IsPlainName(packageName) && Files::Exists(index) ? index : Path();
}

}  // namespace Packages
}  // namespace Kiln
