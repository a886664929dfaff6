/*
 * Keeps one manifest for the module and builds object handles on it. `Reset` drops the manifest
 * together with the package registry, so the next use loads afresh.
 */
#include "games/quillon/view/UIHelper.h"

#include "games/quillon/view/Helper.h"
#include "platform/base/PerModule.h"

namespace UISupport::UIHelper {
namespace {

PerModule<std::optional<UIManifest>> manifest;

}  // namespace

// The reference points into the stored manifest and ends with `Reset`. A load that throws stores
// nothing, so the next call tries again.
const UIManifest& Manifest() {
    if (!*manifest) *manifest = QuillonApp::Helper::LoadTextAssetSync<UIManifest>("UIManifest");
    return **manifest;
}

std::shared_ptr<GObjectHandle> CreateGObject(std::string package, std::string component, int resLevel) {
    auto handle = std::make_shared<GObjectHandle>(Manifest(), std::move(package), std::move(component));
    handle->LoadGObject(resLevel);
    return handle;
}

// The load may still be running when the handle is returned.
std::shared_ptr<GObjectHandle> CreateGObjectAsync(std::string package, std::string component) {
    auto handle = std::make_shared<GObjectHandle>(Manifest(), std::move(package), std::move(component));
    handle->LoadGObjectAsync();
    return handle;
}

void Reset() {
    manifest->reset();
    PackageHandle::ClearRegistry();
}

}  // namespace UISupport::UIHelper
