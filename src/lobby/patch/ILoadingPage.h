#pragma once

#include <string>

#include "lobby/Namespaces.h"
#include "platform/base/Delegate.h"

namespace AssetsLobbyCoreApp {

/// What the loading page asks of a loading window.
class ILoadingPage {
public:
    virtual ~ILoadingPage() = default;

    /// A step failed, or storage ran out: offer `retryAct` to the user.
    virtual void SetNetWrong(Action retryAct) = 0;
    virtual void SetDiskAvailableStorage(Action retryAct) = 0;

    virtual void DownloadProgress(int loadedCnt, int totalCnt, float loadedBytes, float totalBytes) = 0;
    virtual void SetDownloadState(const std::string& state) = 0;

    /// The packages are ready: load the game's scene.
    virtual void ResourcesInitialized() = 0;

    /// The game's own loading: its progress from 0 to 1, and its end.
    virtual void DownloadInGameResources(float progress, const std::string& desc) = 0;
    virtual void DownloadInGameResources(Action endAct) = 0;
};

}  // namespace AssetsLobbyCoreApp
