#pragma once

#include <array>

#include "lobby/canvases/LobbyPages.h"
#include "lobby/config/AssetsLobbyDefines.h"
#include "platform/engine/canvas/Button.h"
#include "platform/engine/canvas/Slider.h"
#include "platform/engine/canvas/Text.h"

namespace AssetsLobbyCoreApp {

/// A developer's page for trying quality levels and render scales. The level stays in force when it closes, and the
/// scales go back to their standard values.
class QualityTestCanvas final : public BaseUI {
public:
    static constexpr const char* kPath = AssetsLobbyDefines::CanvasTypeDefines::QualityTestCanvas;

    /// Opens it, or closes it when it is open.
    static void AutoOpenWhitClose();

    /// Also sets the render scale that goes with the level.
    void SetQualityByIndex(int index);
    void SetQualityByName(const std::string& qualityName);

    /// Shows the current level's render scale.
    void UpdateRenderPipelineAsset();

    std::string GetUIType() const override { return kPath; }
    void OnDestroy() override;

private:
    void OnStart(const UIParams& parameters) override;
    std::array<Ref<Button>, 4> LevelButtons() const {
        return {LowButton, PerformantButton, BalancedButton, HighFidelityButton};
    }
    void MarkLevel(int index);
    void ShowScale(float scale);

    Ref<Button> LowButton;
    Ref<Button> PerformantButton;
    Ref<Button> BalancedButton;
    Ref<Button> HighFidelityButton;
    Ref<Slider> RenderAccuracySlider;
    Ref<Text> RenderAccuracyText;

    KILN_FIELDS(QualityTestCanvas, TreeNodeMono, LowButton, PerformantButton, BalancedButton, HighFidelityButton,
                RenderAccuracySlider, RenderAccuracyText)
};

}  // namespace AssetsLobbyCoreApp
