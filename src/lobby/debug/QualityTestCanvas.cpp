/*
 * Lets a developer switch the quality level with four buttons and the render scale with a slider.
 * A button marks its level, applies it with its standard scale and then reads the scale back from
 * the current pipeline into the slider and its text. A slider move goes the other way, into
 * AppQualitySettings. OnDestroy puts the pipelines' scales back.
 */
#include "lobby/debug/QualityTestCanvas.h"

#include <fmt/format.h>

#include "lobby/config/AppQualitySettings.h"
#include "platform/base/Log.h"
#include "platform/base/Runtime.h"
#include "platform/engine/render/QualitySettings.h"

namespace AssetsLobbyCoreApp {
namespace {

constexpr int kSortingOrder = 20001;
// Indexed by quality level, in the order of LevelButtons(): level 2, the balanced one, gets 0.9.
// The table's size also bounds the loops over the buttons, so both must keep the same length.
constexpr std::array kStandardScales{0.8F, 0.8F, 0.9F, 1.0F};
constexpr int kLevelCount = kStandardScales.size();

}  // namespace

void QualityTestCanvas::AutoOpenWhitClose() {
    if (LobbyPages::Find(kPath)) {
        LobbyPages::Close(kPath);
    } else {
        LobbyPages::Open(kPath);
    }
}

void QualityTestCanvas::OnStart(const UIParams& parameters) {
    BaseUI::OnStart(parameters);
    MainCanvas->SetSortingOrder(kSortingOrder);
    for (int level = 0; level < kLevelCount; ++level) {
        LevelButtons()[level]->onClick.Add({this, [this, level] {
                                                MarkLevel(level);
                                                SetQualityByIndex(level);
                                            }});
    }
    Log::Info("Current Quality Level: " + QualitySettings::Names().at(QualitySettings::Level()));
    MarkLevel(QualitySettings::Level());
    UpdateRenderPipelineAsset();
    // Added after the first UpdateRenderPipelineAsset, so filling in the slider's opening value
    // cannot reach this callback and write the scale back.
    RenderAccuracySlider->onValueChanged.Add({this, [this](float scale) {
                                                  ShowScale(scale);
                                                  AppQualitySettings::SetRenderScale(scale);
                                              }});
}

void QualityTestCanvas::MarkLevel(int index) {
    for (int level = 0; level < kLevelCount; ++level) {
        LevelButtons()[level]->GetComponentInChildren<Text>()->SetFontStyle(level == index ? FontStyle::Bold
                                                                                           : FontStyle::Normal);
    }
}

void QualityTestCanvas::SetQualityByIndex(int index) {
    AppQualitySettings::SetQualityByIndex(index);
    // The check keeps an index without a table entry from reading past the array; for such a level
    // no scale is set here.
    if (index >= 0 && index < kLevelCount) AppQualitySettings::SetRenderScale(kStandardScales[index]);
    UpdateRenderPipelineAsset();
}

void QualityTestCanvas::SetQualityByName(const std::string& qualityName) {
    AppQualitySettings::SetQualityByName(qualityName);
    UpdateRenderPipelineAsset();
}

void QualityTestCanvas::UpdateRenderPipelineAsset() {
    const float scale = QualitySettings::CurrentPipeline()->RenderScale();
    RenderAccuracySlider->SetValue(scale, false);
    ShowScale(scale);
}

void QualityTestCanvas::ShowScale(float scale) {
    RenderAccuracyText->SetText(fmt::format("{:.1f}", scale));
}

void QualityTestCanvas::OnDestroy() {
    BaseUI::OnDestroy();
    if (Runtime::IsQuitting()) return;
    // Each level has its own pipeline, so all are reset and not just the current one: level 1
    // returns to 0.8 even when level 3 is in force.
    for (int level = 0; level < kLevelCount; ++level)
        QualitySettings::PipelineAt(level)->SetRenderScale(kStandardScales[level]);
}

}  // namespace AssetsLobbyCoreApp
