/*
 * Small helpers for views: time text, making components, converting coordinates, loading text and
 * playing transitions.
 */
#include "games/quillon/view/Helper.h"

#include <fmt/format.h>

#include "games/quillon/view/UIHelper.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Screen.h"
#include "platform/packages/Packages.h"
#include "platform/toolkit/UiRoot.h"
#include "platform/toolkit/UiTransition.h"

namespace QuillonApp {

std::string Helper::ScendsTo_mmss(std::int64_t s) {
    // Minutes do not roll over into hours: 3725 gives "62:05".
    return fmt::format("{:02}:{:02}", s / 60, s % 60);
}

Ref<UiComponent> Helper::UiCreateGComponent(const std::string& packageName, const std::string& componentName,
                                            bool center) {
    const auto handle = UIHelper::CreateGObject(packageName, componentName, 0);
    const Ref<UiComponent> component = handle->GObject.As<UiComponent>();
    // Without a component nothing would use the packages, so they are given back. On success the
    // handle is simply dropped, which leaves the object alone.
    if (!component) handle->Release();
    if (component && center) component->Center();
    return component;
}

Vec3 Helper::WorldToUiLocal(Vec3 pos) {
    const Vec3 onScreen = Camera::Main()->WorldToScreenPoint(pos);
    // Screen y counts from the bottom and stage y from the top: on a screen 1920 high, 1900
    // becomes 20.
    return {UiRoot::Get()->StageToLocal({onScreen.x, Screen::Size().y - onScreen.y}), 0};
}

std::string Helper::LoadText(const std::string& fileName) {
    const auto request = Packages::LoadAssetSync<TextAsset>(fileName);
    const Ref<TextAsset> asset = request->Asset<TextAsset>();
    if (!asset) throw std::runtime_error(fmt::format("Cannot load \"{}\": {}", fileName, request->Error()));
    // The text is copied out before the request that holds the asset is released.
    std::string text = asset->Text();
    request->Release();
    return text;
}

Vec3 UiHelperEx::UiLocalToGlobal(const Ref<UiObject>& obj) {
    return {obj->LocalToRoot(), 0};
}

Vec3 UiHelperEx::UiRestingPosition(const Ref<UiObject>& obj) {
    return {obj->LocalToRootAtRest(), 0};
}

void TransitionHelper::MyPlay(const Ref<UiTransition>& transition, const Action& onPlay, Action onFinish) {
    onPlay();
    transition->Play(std::move(onFinish));
}

void TransitionHelper::LoopPlay(const Ref<UiTransition>& tran, Seconds delay, Seconds interval) {
    // Each end starts the next round, with `interval` as its delay. With a delay of 1 and an
    // interval of 3, it first plays after 1 second, then 3 seconds after each end.
    if (tran) tran->Play([tran, interval] { LoopPlay(tran, interval, interval); }, delay);
}

}  // namespace QuillonApp
