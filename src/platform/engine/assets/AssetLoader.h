#pragma once

#include <functional>
#include <string>

#include "platform/base/Object.h"
#include "platform/engine/assets/AssetIndex.h"

namespace Kiln {

class AssetLibrary;

/// Makes the asset from its bytes, on the main thread; `library` gives the assets that it refers to.
/// Throws when the bytes are damaged.
using AssetLoader = Ref<Object> (*)(const AssetInfo& info, const std::string& bytes, AssetLibrary& library);

/// Serves the assets of that kind: the sources "Name.<kind>.xml" and "Name.<kind>.json", or what a generator emits.
void RegisterAssetLoader(std::string kind, AssetLoader loader);

/// The second half of a load: called once, on the main thread.
using AssetFactory = std::function<Ref<Object>(AssetLibrary& library)>;

/// The first half, for a kind that is slow to decode: an asynchronous load runs it on the pool.
using AssetDecoder = std::function<AssetFactory(const AssetInfo& info, std::string bytes)>;

void RegisterAssetDecoder(std::string kind, AssetDecoder decoder);

/// Throws for an unknown kind. Main thread only.
AssetDecoder FindAssetDecoder(const std::string& kind);

/// Registers the engine's own kinds, and has the default font come from the built-in resources.
void RegisterAssets();

}  // namespace Kiln
