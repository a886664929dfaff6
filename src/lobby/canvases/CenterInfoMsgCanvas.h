#pragma once

#include "lobby/canvases/LobbyPages.h"
#include "lobby/config/AssetsLobbyDefines.h"

namespace AssetsLobbyCoreApp {

/// The toast. It stays open, invisible, after a message has faded. Main thread only.
class CenterInfoMsgCanvas final : public BaseUI {
public:
    static constexpr const char* kPath = AssetsLobbyDefines::CanvasTypeDefines::CenterInfoMsgCanvas;

    /// Replaces the message that is showing, and starts the wait afresh.
    static void Open(const std::string& msg, Seconds showTime = 2, bool isAutoMultiline = true);

    std::string GetUIType() const override { return kPath; }

private:
    void OnAwake() override;
    void OnStart(const UIParams& parameters) override;
    void OnResetLoadReady(const UIParams& parameters) override { Present(parameters); }
    void OnRelease() override;

    void Present(const UIParams& parameters);
    void Show(const Ref<Transform>& layout);
    void Hide();

    /// Each has the labels "BgText" and "MsgText".
    Ref<Transform> ContentManualMultiline;
    Ref<Transform> ContentAutoMultiline;

    KILN_FIELDS(CenterInfoMsgCanvas, TreeNodeMono, ContentManualMultiline, ContentAutoMultiline)
};

}  // namespace AssetsLobbyCoreApp
