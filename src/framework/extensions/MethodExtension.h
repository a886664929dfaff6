#pragma once

#include "framework/Framework.h"
#include "platform/engine/scene/SceneObject.h"

namespace Kiln {
class RectTransform;
}

/// Functions on scene objects, and value texts. Its other members are with what they need: `ToJsonString` and
/// `ToObject` in JsonExtension.h, `ToEnum` in ValueConversion.h, the list functions in ObjectListExtension.h, and those
/// that load pictures in framework/resources.
namespace KavriFramework::MethodExtension {

template <class T>
Ref<T> GetOrAddComponent(const Ref<SceneObject>& object) {
    return object->GetOrAddComponent<T>();
}

/// Of the object itself, or else of its nearest ancestor that has one.
template <class T>
Ref<T> FindInParents(const Ref<SceneObject>& object) {
    return object ? object->GetComponentInParent<T>() : nullptr;
}

/// An active clone of the component's object with the same local pose, under `parent` or else beside the original.
template <class T>
Ref<T> CopyTargetComponent(const Ref<T>& component, const Ref<Transform>& parent = nullptr) {
    if (!component) return nullptr;
    const Ref<SceneObject> clone = component->Host().Clone(parent ? parent : component->GetTransform()->Parent());
    clone->SetActive(true);
    return clone->GetComponent<T>();
}

/// Destroys the scene objects of the components.
template <class T>
void DestroyAndClear(std::vector<Ref<T>>& components) {
    for (const Ref<T>& component : components)
        if (component) Destroy(component->GetSceneObject());
    components.clear();
}

void ResetTransform(const Ref<Transform>& transform);
/// Gives the target's size delta the size of the source's rectangle.
void UpdateRectTransformSelfAdaptionToRect(const Ref<RectTransform>& target, const Ref<RectTransform>& source);
bool IsLayer(const Ref<SceneObject>& object, std::uint32_t layerMask);

/// 32 upper-case digits.
std::string StringToMD5(std::string_view text);
/// The first UTF-16 unit in upper-case hexadecimal.
std::string StringTo64BitStr(std::string_view text);

/// Transparent black when the text is no colour.
Color HtmlStringToColor(std::string_view text);
/// "RRGGBB".
std::string ColorToHtmlString(Color color);

/// "01:01:01"; whole days are dropped.
std::string SecondsTo24HourTiming(int seconds);
/// "25:01:01".
std::string SecondsToDayWith24HourTiming(int seconds);

}  // namespace KavriFramework::MethodExtension
