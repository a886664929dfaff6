/*
 * Animates an object through its transform: a short scale tween on each enabling, or a steady turn
 * on each frame.
 */
#include "lobby/canvases/Motion.h"

#include "platform/base/FrameLoop.h"
#include "platform/engine/tween/Tween.h"

namespace AssetsLobbyCoreApp {
namespace {

constexpr float kPopStartScale = 0.85F;
constexpr Seconds kPopTime = 0.2;
constexpr float kDegreesPerSecond = 360;

}  // namespace

void PopIn::OnEnable() {
    // Enabling again within 0.2 s would otherwise leave two tweens writing the same scale.
    Tween::KillByTarget(GetTransform());
    GetTransform()->SetLocalScale(Vec3(kPopStartScale));
    Tween::Scale(GetTransform(), 1.0F, kPopTime).SetEase(Ease::OutBack);
}

void Spin::OnFrame() {
    Transform& pose = Host().RawTransform();
    // Unscaled time keeps the turn independent of the time scale; a frame of 1/60 s turns it by 6
    // degrees.
    pose.SetLocalEulerAngles(pose.LocalEulerAngles() - Vec3(0, 0, kDegreesPerSecond * FrameTime::UnscaledDelta()));
}

}  // namespace AssetsLobbyCoreApp
