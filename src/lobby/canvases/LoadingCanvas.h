#pragma once

#include <vector>

#include "lobby/canvases/LobbyPages.h"
#include "lobby/config/AssetsLobbyDefines.h"
#include "platform/engine/canvas/Image.h"
#include "platform/engine/canvas/Text.h"

namespace AssetsLobbyCoreApp {

/// A curtain that fills in, holds until it is told to close, empties out and closes itself. Main thread only.
class LoadingCanvas final : public BaseUI {
public:
    static constexpr const char* kPath = AssetsLobbyDefines::CanvasTypeDefines::LoadingCanvas;

    /// `playAnimEnd` runs when the curtain covers the screen; `delayTime` passes before it empties out.
    static void Init(Seconds delayTime = 0, Action playAnimEnd = {});
    using BaseUI::Init;

    /// Waits for the fill-in to end. `closeEnd` runs when the curtain is gone, and never when it is not open.
    static void Close(Action closeEnd = {});

    std::string GetUIType() const override { return kPath; }

private:
    void OnAwake() override;
    void OnLoadDataReady() override;
    void OnResetLoadReady(const UIParams& parameters) override;
    void OnUpdate(float del) override;

    void Fill(int origin, float from, float to, Seconds delay);
    void PlayDots();
    void EndFillIn();
    void EmptyOut();
    void EndEmptyOut();

    Ref<Transform> ImageEffectContent;
    Ref<Text> TextContent;
    Ref<Text> StateText;

    std::vector<Ref<Image>> _images;
    bool _isPlay = false;
    bool IsClose = false;
    Seconds DelayTime = 0;
    Action OnPlayAnimEndEvent;
    Action OnCloseEndEvent;

    KILN_FIELDS(LoadingCanvas, TreeNodeMono, ImageEffectContent, TextContent, StateText)
};

}  // namespace AssetsLobbyCoreApp
