/*
 * Holds a package with its dependencies and makes one object from it, at once or through
 * callbacks. Both ways meet in `Conclude`, which publishes the object, raises the completion event
 * and wakes a waiting routine. `Release` empties `PackageHandles`, and the other methods read that
 * as the sign of a released handle.
 */
#include "games/quillon/view/GObjectHandle.h"

#include <span>

namespace UISupport {

GObjectHandle::GObjectHandle(const UIManifest& manifest, std::string package, std::string component)
    : Package(std::move(package)), Component(std::move(component)) {
    // The own package must come first: `MainHandle` and the loads take index 0 as the one that
    // holds the component.
    PackageHandles.push_back(PackageHandle::GetOrCreate(Package));
    for (const std::string& name : manifest.GetAllDependencies(Package).value_or(std::vector<std::string>()))
        PackageHandles.push_back(PackageHandle::GetOrCreate(name));
}

void GObjectHandle::LoadGObject(int level) {
    if (State != LoadState::None || PackageHandles.empty()) return;
    State = LoadState::LoadData;

    // A copy keeps the packages alive and the span valid if the handle is released during the
    // load.
    const auto packages = PackageHandles;
    // With three packages, level 0 waits for none, 1 for the first and 2 for all three.
    const auto waitedFor = std::span(packages).first(level > 1 ? packages.size() : level == 1 ? 1 : 0);
    for (const auto& package : waitedFor) package->EnterSyncResourceLoading();
    for (const auto& package : packages) package->LoadPackageData();
    const Ref<UiPackage> main = packages[0]->Package;
    const Ref<UiObject> object = main ? main->CreateObject(Component) : nullptr;
    for (const auto& package : waitedFor) package->ExitSyncResLoading();
    Conclude(object);
}

void GObjectHandle::LoadGObjectAsync() {
    if (State != LoadState::None) return;
    State = LoadState::LoadData;
    // Copied because a package that is already done calls back at once, which may end in
    // `Release`.
    for (const auto& package : std::vector(PackageHandles)) {
        package->LoadPackageDataAsync();
        package->AddComplete({this, &GObjectHandle::OnPackageDataLoadComplete});
    }
}

void GObjectHandle::OnPackageDataLoadComplete(PackageHandle&) {
    // Only the last report goes on: with three packages, the first two return here.
    if (isDone() || ++packagesReported != PackageHandles.size()) return;
    const Ref<UiPackage> main = MainHandle()->Package;
    if (!main || !main->HasItem(Component)) return Conclude(nullptr);
    main->CreateObjectAsync(Component, {this, &GObjectHandle::Conclude});
}

void GObjectHandle::Conclude(const Ref<UiObject>& object) {
    // Released while the object was being made: nobody will take it, so it is destroyed.
    if (PackageHandles.empty()) return DestroyNow(object);
    GObject = object;

    // A callback may drop the last reference to this handle.
    const auto waiting = std::exchange(source, std::nullopt);
    Finish(static_cast<bool>(object));
    if (waiting) waiting->Set();
}

Completion<> GObjectHandle::ToTask() {
    if (!source) source.emplace();
    // The load ended before this call, so `Conclude` will not wake the caller.
    if (isDone()) source->Set();
    return *source;
}

void GObjectHandle::Release() {
    complete.Clear();
    for (const auto& package : std::exchange(PackageHandles, {})) package->Release();
    const auto waiting = std::exchange(source, std::nullopt);
    DestroyNow(Ref(GObject));
    if (waiting) waiting->Cancel();
}

}  // namespace UISupport
