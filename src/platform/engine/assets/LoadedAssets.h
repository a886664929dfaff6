#pragma once

#include <string>

#include "platform/base/Object.h"

/// Every asset that a library has made, by library and address. Main thread only.
namespace Kiln::LoadedAssets {

int NewLibraryId();

/// Empty when it has not been loaded, or has been destroyed.
Ref<Object> Find(int library, const std::string& address);

/// Takes the only outside reference to a new asset, and gives another.
Ref<Object> Keep(int library, const std::string& address, Ref<Object> asset);

void DestroyAllOf(int library);

/// Destroys the assets that nothing refers to, and tells whether there were any.
bool DestroyUnused();

}  // namespace Kiln::LoadedAssets
