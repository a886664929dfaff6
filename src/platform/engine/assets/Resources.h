#pragma once

#include "platform/engine/assets/AssetLibrary.h"

/// The built-in resources: what content/builtin becomes, by path without ending. Main thread only.
namespace Kiln::Resources {

/// Holds nothing when the built-in folder has no index.
AssetLibrary& Library();

/// Empty when there is no such asset of that type, and, after an error line, when it is damaged.
template <class T = Object>
Ref<T> Load(std::string_view path) {
    return Library().Load(path, AssetType::Of<T>()).template As<T>();
}

template <class T = Object>
std::shared_ptr<AssetRequest> LoadAsync(std::string path) {
    return Library().LoadAsync(std::move(path), AssetType::Of<T>());
}

/// Replaces the current scene at the frame's end. False, after an error line, when it cannot be loaded.
bool LoadScene(const std::string& name);
std::shared_ptr<SceneRequest> LoadSceneAsync(const std::string& name, bool allowActivation = true);

/// Destroys every loaded asset, built in or from a package, that no `Ref` names any more. It does so at the end of the
/// next frame, so that a scene which is asked for in this one has come and had its first frame by then.
std::shared_ptr<Operation> UnloadUnusedAssets();

}  // namespace Kiln::Resources
