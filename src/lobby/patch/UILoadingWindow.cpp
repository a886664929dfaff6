/*
 * Animates a loading label by counting a timer down each frame and rewriting the text when it runs
 * out.
 */
#include "lobby/patch/UILoadingWindow.h"

#include "platform/base/FrameLoop.h"

namespace AssetsLobbyCoreApp {
namespace {

constexpr float kDotPeriod = 0.2F;
constexpr int kMostDots = 6;

}  // namespace

void UILoadingWindow::OnCreate() {
    _info = Host().Find("info")->GetComponent<Text>();
}

void UILoadingWindow::OnFirstFrame() {
    _info->SetText("Loading");
}

void UILoadingWindow::OnFrame() {
    _timer -= FrameTime::Delta();
    if (_timer > 0) return;
    _timer = kDotPeriod;
    // Runs from 0 to 6 and wraps: after six dots, (6 + 1) % 7 gives none.
    _countdown = (_countdown + 1) % (kMostDots + 1);
    _info->SetText("Loading" + std::string(_countdown, '.'));
}

}  // namespace AssetsLobbyCoreApp
