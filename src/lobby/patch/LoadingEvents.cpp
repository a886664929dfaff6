#include "lobby/patch/LoadingEvents.h"

namespace AssetsLobbyCoreApp {

void PatchEventDefine::PatchStatesChange::SendEventMessage(const std::string& tips, int lid) {
    EventBus::Send(PatchStatesChange{tips, lid});
}

void PatchEventDefine::FoundUpdateFiles::SendEventMessage(int totalCount, std::int64_t totalSizeBytes) {
    EventBus::Send(FoundUpdateFiles{totalCount, totalSizeBytes});
}

void PatchEventDefine::DownloadProgressUpdate::SendEventMessage(int totalCount, int currentCount,
                                                                std::int64_t totalBytes, std::int64_t currentBytes) {
    EventBus::Send(DownloadProgressUpdate{totalCount, currentCount, totalBytes, currentBytes});
}

void PatchEventDefine::WebFileDownloadFailed::SendEventMessage(const std::string& fileName, const std::string& error) {
    EventBus::Send(WebFileDownloadFailed{fileName, error});
}

void InGameEventDefine::InGameResources::SendEventMessage(float progress, const std::string& desc) {
    EventBus::Send(InGameResources{progress, desc});
}

void InGameEventDefine::InGameResourcesFail::SendEventMessage(Action retry) {
    EventBus::Send(InGameResourcesFail{std::move(retry)});
}

void InGameEventDefine::InGameResourcesFinish::SendEventMessage(Action act) {
    EventBus::Send(InGameResourcesFinish{std::move(act)});
}

}  // namespace AssetsLobbyCoreApp
