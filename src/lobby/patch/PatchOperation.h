#pragma once

#include <string>

#include "framework/messaging/Message.h"
#include "lobby/Namespaces.h"
#include "platform/base/EventBus.h"
#include "platform/base/StateMachine.h"
#include "platform/packages/Packages.h"

namespace AssetsLobbyCoreApp {

/// Brings one content package up to date, by the steps of PatchSteps.h. It never fails by itself: after a failed step
/// it waits for the matching `UserEventDefine` message, or for the package system's end. Main thread only.
class PatchOperation final : public GameOperation {
public:
    static constexpr const char* kBuiltinBuildPipeline = "BuiltinBuildPipeline";

    /// An empty `sandboxRootDirectory` means the current game's folder.
    PatchOperation(const std::string& packageName, const std::string& buildPipeline, AssetPlayMode playMode,
                   const std::string& hostServerUrl, const std::string& assetsVersion,
                   const std::string& sandboxRootDirectory);

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnAbort() override;

    template <class Request, class Step>
    void EnterOn();
    void ExitGame(const Message& message);
    void StopListening();

    EventGroup _eventGroup;
    StateMachine _machine;
    std::string _runNodeBefore;
};

}  // namespace AssetsLobbyCoreApp
