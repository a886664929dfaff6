#pragma once

#include "games/quillon/view/GObjectHandle.h"

/// Where the game's UI objects come from.
namespace UISupport::UIHelper {

/// Loaded on first use. Throws when the content package has none.
const UIManifest& Manifest();

/// For `resLevel`, see `GObjectHandle::LoadGObject`.
std::shared_ptr<GObjectHandle> CreateGObject(std::string package, std::string component, int resLevel);
std::shared_ptr<GObjectHandle> CreateGObjectAsync(std::string package, std::string component);

/// Forgets the manifest and the package handles.
void Reset();

}  // namespace UISupport::UIHelper
