#pragma once

#include "lobby/canvases/LobbyPages.h"
#include "lobby/config/AssetsLobbyDefines.h"
#include "platform/engine/canvas/Text.h"

namespace AssetsLobbyCoreApp {

/// The modal loading cover. Main thread only.
class GeneralLoadingCanvas final : public BaseUI {
public:
    static constexpr const char* kPath = AssetsLobbyDefines::CanvasTypeDefines::GeneralLoadingCanvas;

    /// With a delay it is absent, and lets taps through, until it fades in.
    static void Open(const std::string& debugText = {}, Seconds delayShowTime = 0);
    static void Close() { LobbyPages::Close(kPath); }

    std::string GetUIType() const override { return kPath; }

private:
    void OnAwake() override;
    void OnStart(const UIParams& parameters) override;
    void OnLoadDataReady() override;
    void OnResetLoadReady(const UIParams& parameters) override;
    void OnRelease() override;
    void Show(const UIParams& parameters);

    Ref<Text> TextContent;

    KILN_FIELDS(GeneralLoadingCanvas, TreeNodeMono, TextContent)
};

}  // namespace AssetsLobbyCoreApp
