#pragma once

#include <string>

#include "framework/tree/PersistentSingleton.h"
#include "lobby/launch/LobbyAppManager.h"
#include "lobby/patch/LoadingEvents.h"

namespace AssetsLobbyCoreApp {

class LoadingWindow;

/// Controls the loading window from a launch until the game's first screen is up: finds the versions to patch to,
/// shows the messages of LoadingEvents.h, and turns each failure into a retry that waits for the user.
/// Main thread only.
class LoadingPage final : public PersistentSingleton<LoadingPage> {
public:
    /// Opens the current game's window, which commits the launch.
    void OpenPage();

    /// Calls back once, and only with a result: inside this call when the game's version is pinned.
    void RequestRemoteAssetsVersion(LobbyAppManager::LoginCallback callback);

    /// For the game to call. No loading message is heard afterwards.
    void ClosePage();

private:
    void Listen();
    template <class Message, class Handler>
    void WhileShowing(Handler handler);
    template <class Failure, class Retry>
    void OfferRetry();

    void StartRequestGameLoginInfo();
    void OnGameResVerResponse(const std::optional<DB_GameLoginInfo>& answer);
    void HandOver(const DB_GameLoginInfo& info);

    Ref<LoadingWindow> page;
    std::string PageName;
    EventGroup _eventGroup;
    LobbyAppManager::LoginCallback _gameLoginCallBack;
};

}  // namespace AssetsLobbyCoreApp
