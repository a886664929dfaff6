/*
 * Keeps one root component for the module, made on the first Get and fitted to the screen. Its
 * height is fixed in units and its width follows from PixelsPerUnit, so a change of screen or of
 * design height leads back to FitScreen.
 */
#include "platform/toolkit/UiRoot.h"

#include "platform/base/PerModule.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/scene/Inspector.h"
#include "platform/engine/scene/Screen.h"
#include "platform/toolkit/UiStage.h"

namespace Kiln {
namespace {

PerModule<Ref<UiRoot>> current;

}  // namespace

Ref<UiRoot> UiRoot::Get() {
    // The root is stored before Open runs, so a Get made during Open finds it and makes no second
    // one.
    if (!*current) {
        *current = New<UiRoot>();
        (*current)->Open();
    }
    return *current;
}

Ref<UiRoot> UiRoot::IfCreated() {
    return *current;
}

void UiRoot::Open() {
    isRoot = true;
    shown = true;
    SetName("Root");
    stage = UiStage::Create(this);
    FitScreen();
    Screen::Resized().Add({this, &UiRoot::FitScreen});
}

void UiRoot::OnTearDown() {
    UiComponent::OnTearDown();
    if (stage) DestroyNow(stage->GetSceneObject());
}

void UiRoot::SetDesignHeight(float height) {
    designHeight = height;
    FitScreen();
}

void UiRoot::FitScreen() {
    // On a screen of 375 by 812 with a height of 1624, a unit is half a pixel and the root becomes
    // 750 wide.
    Resize({Screen::Size().x / PixelsPerUnit(), designHeight});
}

float UiRoot::PixelsPerUnit() const {
    return std::max(Screen::Size().y, 1.0f) / designHeight;
}

Ref<Camera> UiRoot::StageCamera() const {
    return stage->EventCamera();
}

Ref<UiObject> UiRoot::ObjectAt(Vec2 rootPoint) {
    return HitTest(rootPoint);
}

void UiRoot::PlaySound(const Ref<AudioClip>& clip) {
    if (!clip || soundMuted || !stage) return;
    const Ref<AudioSource> source = stage->GetSceneObject()->GetOrAddComponent<AudioSource>();
    source->SetVolume(soundVolume);
    source->PlayOneShot(clip);
}

void RegisterToolkit() {
    Inspector::AddSource(&UiStage::Inspect);
    Inspector::AddCounter("uiObjects", [] { return static_cast<double>(UiObject::LiveCount()); });
}

}  // namespace Kiln
