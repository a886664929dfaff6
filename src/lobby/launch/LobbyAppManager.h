#pragma once

#include <optional>
#include <string>

#include "framework/tree/TreeNodeMono.h"
#include "lobby/config/RuntimeConfig.h"
#include "lobby/config/TableRows.h"
#include "lobby/launch/DB_BridgeInfo.h"
#include "lobby/launch/DB_GameLoginInfo.h"
#include "platform/base/Scope.h"

namespace KavriFramework {
template <class T>
struct HttpBaseResponse;
}

namespace AssetsLobbyCoreApp {

class HttpRequestHelper;
struct TarvoLoginResponse;

/// Knows which game runs, for whom and where, and leads back to the lobby. A core manager of the lobby's root.
/// Main thread only.
class LobbyAppManager final : public TreeNodeMono {
public:
    using LoginCallback = Delegate<void(const std::optional<DB_GameLoginInfo>&)>;

    /// The analytics app name while no game is chosen.
    static constexpr const char* LobbyName = "KilnLobby";

    /// Empty before the root exists; never creates one.
    static Ref<LobbyAppManager> Instance();

    // The current identity. Between games these give the defaults of `DB_BridgeInfo`.
    EnumGameCode RuntimeGameCode() const { return Identity().EnumGameCode; }
    int UserId() const { return Identity().UserId; }
    const std::string& UserToken() const { return Identity().UserToken; }
    KavriEnv::KavriEnvType AppEnvType() const { return Identity().AppEnvType; }
    EnumLanguage RuntimeLanguage() const { return Identity().EnumLanguage; }
    const std::string& Extra() const { return Identity().Extra; }

    /// Owns what belongs to this launch: it ends when the return begins, before any node is disposed.
    Scope& LaunchScope() { return launch; }

    // Rows of the game table; null, with an error line, when there is none.
    const EGameAssetInfo* GetGameInfoConfig() const;
    const EGameAssetInfo* GetGameInfoConfigBefore() const;
    const EGameAssetInfo* GetLobbyInfoConfig() const;
    bool IsAndroidDeepGCBefore() const;

    /// The current game's own folder, and the one above it, which ends in a slash. Empty, with an error line, while no
    /// game is set.
    std::string GetGameFilesPath() const;
    std::string GetGameFilesRootPath() const;

    /// The lobby package's pinned version.
    std::optional<DB_GameAssetsVersion> GetLobbyAssetsVersion() const;

    /// Tears the game down inside this call, and tells the host once the lobby is back. Does nothing while a return
    /// runs, so anyone may call it.
    void ReturnLobbyScene();

    /// Begins a launch.
    void SetBridgeInfo(const DB_BridgeInfo& info);

    /// Ends the launch's scope and forgets its identity and versions.
    void EndLaunch();

    void SetGameAssetsVersion(const DB_GameLoginInfo& info);
    void SetGameAssetsVersion(const DB_GameAssetsVersion& version) { RuntimeAssetsVersion = version; }
    void AutoInitAutoTestSdk();

    /// Asks for the current game's versions. The callback gets nothing on failure, and is never called for a game
    /// that has no such request, or once the launch has ended.
    void RequestGameLoginInfo(LoginCallback callback);

    /// A host that fails to answer counts as saying no.
    void RequestIsRoomAdmin(Delegate<void(bool)> callback);

    /// Made on first use.
    Ref<HttpRequestHelper> GetHttpRequestHelper();

    std::string ResVersion;
    std::string CodeVersion;
    bool IsBridge = false;
    bool IsLocalAssetsUrl = false;
    AssetPlayMode RuntimeAssetsPlayMode = AssetPlayMode::EditorSimulate;
    std::optional<DB_GameAssetsVersion> RuntimeAssetsVersion;
    std::optional<DB_BridgeInfo> BeforeBridgeInfo;
    std::optional<DB_BridgeInfo> CurBridgeInfo;
    std::optional<DB_GameLoginInfo> CurGameLoginInfo;
    std::string CacheDirPath;  ///< The host's cache folder; empty when it named none.
    bool IsRoomAdmin = false;

private:
    const DB_BridgeInfo& Identity() const;
    std::string GamesFolder(const std::string& below, const std::string& logPrefix) const;

    void RequestAssetsVersion();
    void OnGameLoginResponse(const HttpBaseResponse<TarvoLoginResponse>& reply);
    void OnAssetsVersionResponse(bool success, const std::string& url, const std::string& version,
                                 const std::string& lobbyVersion);
    void FailLogin(const std::string& errorLine);

    void ClearAndLoadScene();
    Task<> UnloadAndAwaitLobby();
    void OnUnloadUnusedAssetsFinish();
    void OnReturnLobbySceneFinish();

    Scope launch;
    LoginCallback onDbGameLoginInfoCallBack;
    bool isReturnLobby = false;
};

}  // namespace AssetsLobbyCoreApp
