/*
 * Resets, shows, hides and recolors the single teeth of the model. A color command passes through
 * ReadColor, GetTeethByName finds the object for its element name, and the color lands on that
 * object's material. Init restores the starting look, while ShowUpperTeeth swaps some teeth for
 * their shut versions and brings back what teethRendererToIsActiveDic remembers. The lists of
 * teeth, renderers and positions are matched by index, so their order must agree.
 */
#include "framework/extensions/DebugManager.h"
#include "framework/extensions/JsonExtension.h"
#include "games/orvik/ActionData.h"
#include "games/orvik/OrvikClick.h"
#include "platform/engine/model/LitShading.h"

namespace Orvik {
namespace {

/// By `ETeethColor`.
constexpr Color kTeethColors[] = {{0.906f, 0.906f, 0.906f, 1}};

/// The element's private copy. Empty when there is no element, or it has no mesh.
Ref<Material> MaterialOf(const Ref<SceneObject>& element) {
    // An absent element gives an empty material instead of an error, so callers may pass on the
    // result of a failed name lookup unchecked.
    const Ref<MeshRenderer> renderer = element ? element->GetComponent<MeshRenderer>() : nullptr;
    return renderer ? renderer->OwnMaterial() : nullptr;
}

// Emission goes off together with the color change, so a glow set earlier by SetTeethEmissionColor
// does not survive a plain color or a reset.
void SetPlainColor(const Ref<SceneObject>& element, Color color) {
    const Ref<Material> material = MaterialOf(element);
    if (!material) return;
    material->SetColor(color);
    material->SetKeyword(LitShading::kEmission, false);
}

/// None, with an error line, unless it names an element.
std::optional<ColorJson> ReadColor(std::string_view action, const std::string& json) {
    if (ActionData::IsMissing(action, json)) return std::nullopt;
    const auto color = MethodExtension::ToObject<ColorJson>(json);
    if (color.elementName.empty()) {
        DebugManager::LogError(
            fmt::format("{}() colorJson.elementName is null or empty:{}", action, Strings::Excerpt(json)));
        return std::nullopt;
    }
    ActionData::RequireFinite({color.r, color.g, color.b, color.a});
    return color;
}

}  // namespace

void OrvikClick::Init(bool isUpdateUpperTeeth) {
    DebugManager::Log("Init() isUpdateUpperTeeth:" + ToLogText(isUpdateUpperTeeth));
    AnimatorExtension::SetAnimatorAllParameterToDefaultValue(animator);
    // Must come before ShowUpperTeeth(false) below: with the map empty, each lookup there misses
    // and the tooth gets a default ToothState instead of an old one.
    teethRendererToIsActiveDic.clear();
    for (std::size_t index = 0; index < teethList.size(); ++index) {
        const Ref<SceneObject> tooth = teethList[index]->GetSceneObject();
        tooth->SetActive(true);
        teethList[index]->SetEnabled(true);
        if (isUpdateUpperTeeth) teethRendererList[index]->SetEnabled(true);
        tooth->GetTransform()->SetLocalPosition(teethPosList[index]);
        SetTeethColor(tooth, ETeethColor::Origin);
    }
    if (isUpdateUpperTeeth) ShowUpperTeeth(false);
}

// The shut teeth stand in for the last entries of teethList: with 28 teeth and 14 shut ones, shut
// tooth 0 pairs with renderer 14. shutTeethList must not be the longer list, because the unsigned
// difference would wrap.
void OrvikClick::ShowUpperTeeth(bool isShut) {
    const std::size_t firstReplaced = teethList.size() - shutTeethList.size();
    for (std::size_t index = 0; index < shutTeethList.size(); ++index) {
        shutTeethList[index]->SetActive(isShut);
        teethRendererList[firstReplaced + index]->SetEnabled(!isShut);
    }
    for (const Ref<MeshRenderer>& tooth : teethRendererList) {
        const auto saved = teethRendererToIsActiveDic.find(tooth);
        // Shutting gives each tooth the default state. Opening gives it the remembered one, or the
        // default when none was saved.
        const ToothState state = isShut || saved == teethRendererToIsActiveDic.end() ? ToothState() : saved->second;
        tooth->Host().SetActive(state.isActive);
        if (isShut) continue;

        bool isUp = false;
        int num = 0;
        GetTeethValueByAnimateName(tooth->Name(), isUp, num);
        if (state.isAnimationOn) {
            PlayTeethAnimate(isUp, num, true, nullptr);
        } else {
            AnimatorExtension::SetAnimatorParameterToDefaultValue(animator, GetTeethAnimateName(isUp, num));
        }
    }
}

// Records the two things that ShowUpperTeeth(false) restores, visibility and the animation flag.
// Without an animator the flag is recorded as false.
OrvikClick::Snapshot OrvikClick::GetAllTeethActiveDic() const {
    Snapshot snapshot;
    for (const Ref<MeshRenderer>& tooth : teethRendererList) {
        snapshot[tooth] = {tooth->Host().IsActiveSelf(),
                           animator && animator->GetBool(ParameterOfElement(tooth->Name()))};
    }
    return snapshot;
}

Ref<SceneObject> OrvikClick::FindElement(const std::string& name) const {
    const auto found = std::ranges::find_if(teethList, [&](const auto& tooth) { return tooth->Name() == name; });
    return found == teethList.end() ? nullptr : (*found)->GetSceneObject();
}

// teethList is searched first, so it wins over a shut tooth of the same name. A miss or an
// exception is logged and gives null.
Ref<SceneObject> OrvikClick::GetTeethByName(const std::string& name) const {
    try {
        if (const Ref<SceneObject> element = FindElement(name)) return element;
        for (const Ref<SceneObject>& tooth : shutTeethList) {
            if (tooth->Name() == name) return tooth;
        }
        DebugManager::LogError(fmt::format("GetTeethByName() find {} fail", Strings::Excerpt(name)));
    } catch (const std::exception&) {
        DebugManager::LogFailure("GetTeethByName() error:");
    }
    return nullptr;
}

// Only the last underscore becomes a dot: "a_1_2" looks for "a_1.2". A name without one is
// searched as it stands, and a miss gives null without a log line.
Ref<SceneObject> OrvikClick::GetTeethByAnimalName(std::string animationName) const {
    if (const std::size_t last = animationName.rfind('_'); last != std::string::npos) animationName[last] = '.';
    return FindElement(animationName);
}

void OrvikClick::SetElementActive(const std::string& elementName, bool isActive) {
    if (elementName.empty()) return DebugManager::LogError("SetElementActive() elementName is null or empty");
    if (const Ref<SceneObject> element = GetTeethByName(elementName)) element->SetActive(isActive);
}

void OrvikClick::resetElementMaterial(const std::string& elementName) {
    if (elementName.empty()) return DebugManager::LogError("resetElementMaterial() elementName is null or empty");
    SetTeethColor(GetTeethByName(elementName), ETeethColor::Origin);
}

void OrvikClick::changeElementColorFactor(const std::string& json) {
    if (const auto color = ReadColor("changeElementColorFactor", json)) {
        SetTeethColor(GetTeethByName(color->elementName), *color);
    }
}

void OrvikClick::changeElementEmissiveFactor(const std::string& json) {
    if (const auto color = ReadColor("changeElementEmissiveFactor", json)) {
        SetTeethEmissionColor(GetTeethByName(color->elementName), *color);
    }
}

// colorType indexes kTeethColors directly, so each enumerator passed here needs a row at its own
// position.
void OrvikClick::SetTeethColor(const Ref<SceneObject>& teeth, ETeethColor colorType) {
    SetPlainColor(teeth, kTeethColors[static_cast<std::size_t>(colorType)]);
}

void OrvikClick::SetTeethColor(const Ref<SceneObject>& teeth, const ColorJson& colorJson) {
    SetPlainColor(teeth, {colorJson.r, colorJson.g, colorJson.b, colorJson.a});
}

// The base color stays, and alpha is fixed at 1 whatever colorJson.a holds. The keyword is
// switched on each time because SetPlainColor switches it off.
void OrvikClick::SetTeethEmissionColor(const Ref<SceneObject>& teeth, const ColorJson& colorJson) {
    const Ref<Material> material = MaterialOf(teeth);
    if (!material) return;
    material->SetKeyword(LitShading::kEmission, true);
    material->SetColor(LitShading::kEmissionColor, {colorJson.r, colorJson.g, colorJson.b, 1});
}

}  // namespace Orvik
