#pragma once

#include <string>

#include "games/quillon/Quillon.h"
#include "platform/base/JsonRecord.h"
#include "platform/toolkit/UiComponent.h"

namespace QuillonApp {

namespace JsonHelper {

/// Throws `JsonError`.
template <class T>
T FromJson(std::string_view json) {
    return FromJsonText<T>(json);
}

}  // namespace JsonHelper

namespace Helper {

/// 307 gives "05:07".
std::string ScendsTo_mmss(std::int64_t s);

/// Its textures arrive later. Empty when there is no such component.
Ref<UiComponent> UiCreateGComponent(const std::string& packageName, const std::string& componentName,
                                    bool center = true);

/// Where the main camera shows a world point, in UI-root coordinates. Throws without a main camera.
Vec3 WorldToUiLocal(Vec3 pos);

/// From the game's content package. Both throw when it has no such text.
std::string LoadText(const std::string& fileName);
template <class T>
T LoadTextAssetSync(const std::string& fileName) {
    return JsonHelper::FromJson<T>(LoadText(fileName));
}

}  // namespace Helper

namespace UiHelperEx {

/// Its origin in UI-root coordinates: the top-left corner, unless its layout names another `origin`.
Vec3 UiLocalToGlobal(const Ref<UiObject>& obj);

/// The same, where it will rest once the transitions now moving it or its page have ended. A guide that points at
/// something reads its place with this, since a page may still be easing in when the guide appears.
Vec3 UiRestingPosition(const Ref<UiObject>& obj);

}  // namespace UiHelperEx

namespace TransitionHelper {

void MyPlay(const Ref<UiTransition>& transition, const Action& onPlay, Action onFinish);

/// Plays it after `delay`, and again `interval` after each end, until it is stopped. Nothing without a transition.
void LoopPlay(const Ref<UiTransition>& tran, Seconds delay = 0, Seconds interval = 0);

}  // namespace TransitionHelper
}  // namespace QuillonApp
