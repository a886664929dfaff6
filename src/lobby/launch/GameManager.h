#pragma once

#include <deque>
#include <optional>
#include <string>

#include "framework/tree/TreeNodeRoot.h"
#include "lobby/launch/LobbyAppManager.h"
#include "platform/base/Operation.h"

namespace AssetsLobbyCoreApp {

/// The root of the object tree. It takes the host's start and close commands one at a time, runs each launch up to
/// the game's scene, and tears the game down again (see docs/lobby.md). Main thread only.
class GameManager final : public TreeNodeRoot {
public:
    enum class EGameState { Uninit, Init, EnteringGame, EnterGameFinish, ExitingGame, ExitGameFinish };
    BOOST_DESCRIBE_NESTED_ENUM(EGameState, Uninit, Init, EnteringGame, EnterGameFinish, ExitingGame, ExitGameFinish)
    enum class EAppCallKilnMessageType { EnterGame, ExitGame };
    BOOST_DESCRIBE_NESTED_ENUM(EAppCallKilnMessageType, EnterGame, ExitGame)

    /// Sent on the message center when the game is to be left. A game answers it by calling
    /// `LobbyAppManager::ReturnLobbyScene`, usually behind the `GameCloseCanvas`.
    static constexpr const char* MESSAGE_EXIT_GAME = "ReadyExitGame";
    static constexpr const char* TIMER_ENTER_GAME = "ReadyEnterGame";
    static constexpr int EXIT_GAME_TIME_LIMIT = 5;   ///< Seconds.
    static constexpr int ENTER_GAME_TIME_LIMIT = 5;  ///< Seconds.
    static constexpr float GC_LAST_TIME_INIT = 0.6F;
    static constexpr const char* kLobbyScene = "GameLobbyScene";

    /// Empty until it has been created.
    static Ref<GameManager> Instance();

    /// Creates the root unless there is one: with these run settings, or else with the built-in ones.
    static Ref<GameManager> EnsureInstance(const std::optional<RuntimeConfig>& config = std::nullopt);

    EGameState State() const { return state; }
    const RuntimeConfig& Config() const { return config; }
    static bool IsInLobbyScene();

    /// The launch, once it is known who plays what.
    void RequestVersions(DB_BridgeInfo info);

    /// Commits the launch and tells the host. A game with a built-in scene calls it itself, within the watchdog's time.
    void EnterGameFinish();

    /// Backs out of a launch that has not been committed.
    void ChangeToBeforeState();

    /// Asks the host to close the game; without a host, leaves it at once.
    void CallAppExitGame();

    /// The end of the return.
    void ExitGameFinish();

    /// Frees what nothing uses any more. While one unload runs, another only calls its `FinishEvent`.
    Task<> UnloadUnusedAssets(Action FinishEvent = {});

    void ResetData() { GCLastTime = GC_LAST_TIME_INIT; }

    bool Init(const std::any& parameter) override;
    bool Ready() override;
    bool Dispose(bool isForceClearAll) override;
    void OnAppPause(bool paused) override;

    /// Seconds that the close cover stays up after the next return's collection.
    float GCLastTime = GC_LAST_TIME_INIT;

    /// 0 while the lobby's package is patched, 1 from the game's on.
    int DownloadCount = 0;

private:
    struct HostCommand {
        /// Fit for logs.
        std::string ToString() const;

        EAppCallKilnMessageType kind;
        std::string text;
    };

    void SetState(EGameState next);
    void LogNodes();
    void ArmWatchdog(const char* key, Seconds limit, Action bark);
    void OverrideRuntimeConfigByHotUpdate();
    void OverrideGameCodeByHotUpdate(DB_BridgeInfo& info) const;
    void ConnectToHost();

    void OnGetCacheDir(bool success, const std::string& folder);
    void OnBridgeErrorCallBack(const std::string& text);
    void OnAppCallKilnStartGame(const std::string& text);
    void OnAppCallKilnCloseGame(const std::string& name);
    std::string OnAppGetCurrentGame();

    void HandleAppCallKilnMsgQueue();
    HostCommand TakeLastStart();
    std::string GetAppCallKilnMsgQueueStr() const;

    void EnterGame(const std::string& text);
    void InitBuildInScene(const EGameAssetInfo& game);
    void OnRemoteAssetsVersionResponse(const std::optional<DB_GameLoginInfo>& info);
    Task<> InitAssetPackages();
    Task<bool> PatchPackage(std::string packageName, std::string version, std::string sandboxFolder);
    void DisposeStartNode();

    void ExitGame();
    void ExitGameReadyReturnLobby();
    void DisposeGame();

    EGameState state = EGameState::Uninit;
    EGameState stateBefore = EGameState::Uninit;
    std::deque<HostCommand> appCallKilnMsgList;
    RuntimeConfig config;
    std::shared_ptr<Operation> unloadUnusedAssetProcess;
    bool isGetCacheDirSuccess = false;  ///< Until the host has answered, no command runs.
    std::string overrideGameCode;
};

namespace GameManagerExtend {

inline Ref<GameManager> GetGameManager() {
    return GameManager::Instance();
}
inline Ref<LobbyAppManager> GetLobbyAppManager() {
    return LobbyAppManager::Instance();
}

}  // namespace GameManagerExtend
}  // namespace AssetsLobbyCoreApp
