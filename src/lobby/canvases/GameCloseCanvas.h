#pragma once

#include "lobby/canvases/LobbyPages.h"
#include "lobby/config/AssetsLobbyDefines.h"
#include "platform/engine/canvas/RawImage.h"

namespace AssetsLobbyCoreApp {

/// Freezes the screen on a screenshot while a game is torn down behind it. Main thread only.
class GameCloseCanvas final : public BaseUI {
public:
    static constexpr const char* kPath = AssetsLobbyDefines::CanvasTypeDefines::GameCloseCanvas;

    /// The action runs once, at the end of this frame, when the picture covers the screen. While the cover is open,
    /// this only replaces an action that has not run yet.
    static void Open(Action onCaptureComplete = {});

    /// The usual answer to `GameManager::MESSAGE_EXIT_GAME`: opens the cover and returns to the lobby behind it.
    static void CoverAndReturn();

    /// The action runs inside this call, whether or not the cover was open.
    static void Close(const Action& onCloseComplete = {});

    std::string GetUIType() const override { return kPath; }
    void OnEnable() override;
    bool Dispose(bool isForceClearAll) override;

private:
    void OnAwake() override;
    void OnLoadDataReady() override;
    void ShowCapture(const Ref<Texture>& picture);

    Ref<RawImage> CaptureScreen;

    KILN_FIELDS(GameCloseCanvas, TreeNodeMono, CaptureScreen)
};

}  // namespace AssetsLobbyCoreApp
