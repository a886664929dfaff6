#pragma once

#include <cstdint>
#include <string>

#include "lobby/Namespaces.h"
#include "platform/base/EventBus.h"

// The messages of a launch. They are delivered inside `SendEventMessage`, on the main thread.

namespace AssetsLobbyCoreApp {

/// Gives a message without fields its sender.
template <class Message>
struct Signal {
    static void SendEventMessage() { EventBus::Send(Message{}); }
};

/// From the patch flow to the loading page.
namespace PatchEventDefine {

struct InitializeFailed : Signal<InitializeFailed> {};
struct PackageVersionUpdateFailed : Signal<PackageVersionUpdateFailed> {};
struct PatchManifestUpdateFailed : Signal<PatchManifestUpdateFailed> {};

struct PatchStatesChange {
    static void SendEventMessage(const std::string& tips, int lid);

    std::string Tips;
    int lanID = 0;  ///< The lobby text to show.
};

struct FoundUpdateFiles {
    static void SendEventMessage(int totalCount, std::int64_t totalSizeBytes);

    int TotalCount = 0;
    std::int64_t TotalSizeBytes = 0;
};

struct DownloadProgressUpdate {
    static void SendEventMessage(int totalCount, int currentCount, std::int64_t totalBytes, std::int64_t currentBytes);

    int TotalDownloadCount = 0;
    int CurrentDownloadCount = 0;
    std::int64_t TotalDownloadSizeBytes = 0;
    std::int64_t CurrentDownloadSizeBytes = 0;
};

struct WebFileDownloadFailed {
    static void SendEventMessage(const std::string& fileName, const std::string& error);

    std::string FileName;
    std::string Error;
};

}  // namespace PatchEventDefine

/// From the loading page to the patch operation.
namespace UserEventDefine {

struct UserTryInitialize : Signal<UserTryInitialize> {};
struct UserBeginDownloadWebFiles : Signal<UserBeginDownloadWebFiles> {};
struct UserTryUpdatePackageVersion : Signal<UserTryUpdatePackageVersion> {};
struct UserTryUpdatePatchManifest : Signal<UserTryUpdatePatchManifest> {};
struct UserTryDownloadWebFiles : Signal<UserTryDownloadWebFiles> {};

}  // namespace UserEventDefine

namespace SceneEventDefine {

/// Both packages and the fonts are ready.
struct ResourcesInitializedEvent : Signal<ResourcesInitializedEvent> {};

}  // namespace SceneEventDefine

/// From a game that loads its own data to the loading window, which stays until `LoadingPage::ClosePage`.
namespace InGameEventDefine {

struct InGameResources {
    static void SendEventMessage(float progress, const std::string& desc);

    float Progress = 0;  ///< 0 to 1.
    std::string Desc;
};

/// Shows the retry box; its button runs `retryEvent`.
struct InGameResourcesFail {
    static void SendEventMessage(Action retry);

    Action retryEvent;
};

/// The window runs `act` at once.
struct InGameResourcesFinish {
    static void SendEventMessage(Action act);

    Action act;
};

}  // namespace InGameEventDefine
}  // namespace AssetsLobbyCoreApp
