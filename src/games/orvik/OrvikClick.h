#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>

#include "framework/extensions/AnimatorExtension.h"
#include "framework/tree/TreeNodeMono.h"
#include "games/orvik/Orvik.h"
#include "games/orvik/Records.h"
#include "platform/base/Json.h"
#include "platform/engine/model/MeshCollider.h"
#include "platform/engine/model/MeshRenderer.h"

namespace KavriFramework {
class Message;
}

namespace Orvik {

enum class EAnimatorParameter { shut_state };
BOOST_DESCRIBE_ENUM(EAnimatorParameter, shut_state)
enum class EAnimateType { Teeth, Shut, Open };
enum class ETeethColor { Origin };

/// The controller on the model's root: it serves touches and the host's actions, and answers with events.
/// Methods in lower camel case are the actions of that name. One that throws has changed nothing.
class OrvikClick final : public TreeNodeMonoSingleton<OrvikClick> {
public:
    using FinishEvent = AnimatorExtension::FinishEvent;

    /// Of the template, its instance, and the instance's child that holds the elements.
    static constexpr const char* kModelName = "orvik";

    // Start and end.
    void OnFirstFrame() override;
    bool Dispose(bool isForceClearAll) override;
    /// Resets the model, commits the launch and tells the host what the model holds.
    void InitCallback();
    void load(const std::string& /*modelPath*/) { InitCallback(); }
    void release(const std::string& json);
    static void ReturnLobby(const Message& message);
    static void SendLoadFailedMsg(const std::string& errMsg);
    /// With an error line of its own, for a text to the host that quotes an outside text whole.
    static void SendLoadFailedMsg(const std::string& errMsg, std::string_view logged);

    // The host's protocol.
    void GetAppOrvikMessageEvent(const std::string& action, const std::string& callbackId, const std::string& data);
    static void CallJava(ECallJavaType type, const Json& jObject, std::string_view callbackId = {});
    /// Exactly "0" is false and any other number true; "true" and "false" count in any letter case.
    static bool ToBool(std::string_view str, bool defaultValue);

    // Turning and tapping. Touches are screen pixels from the bottom left.
    void updateMatrix(const std::string& json);
    void rotateTo(const std::string& json, const std::string& callbackId);
    /// A rotation with a callback id jumps to its target; one without stops where it is.
    void CancelRotateTo();
    void provideModelRotateXY(const std::string& callbackId);
    void updateMaximumRotateDegreeRange(const std::string& json);
    void OnTouchDownTeeth(Vec3 touchPos);
    void OnTouchUpTeeth(Vec3 touchPos);
    void OnModelRotate(Vec3 touchPos);
    /// Whole degrees, halves to even: 0 to 359 for an angle of at least -1080, and (-180, 180].
    static float AngleClamp0And359(float angle);
    static float ClampAngleIn180(float angle);
    /// Between the engine's form and the host's, either way: mirrors rotation and scale, but not the translation.
    static Mat4 ChangeMatrix(Mat4 matrix);
    static Json GetMatrixJObject(std::span<const float> array);

    // Animation. With `isFinish` a state is shown at its end instead of being played.
    void playAnimator(const std::string& json, const std::string& callbackId);
    void setAnimatorToLastFrame(const std::string& json, const std::string& callbackId);
    void playAnimator(const std::string& json, const std::optional<PlayAnimatorJson>& playAnimatorJson, bool isFinish);
    void clearAnimators(const std::string& resetStr, const std::string& nextAnim);
    void removeAnimator(const std::string& animateName);
    void PlayShutMouthAnimate(bool isFinish, const FinishEvent& finishEvent);
    void PlayOpenMouthAnimate(bool isFinish, const FinishEvent& finishEvent);
    void DelayPlayOpenMouthAnimate();
    void PlayTeethAnimate(bool isUp, int num, bool isFinish, const FinishEvent& finishEvent);
    /// Finish steps for a caller that plays without the host.
    void PlayTeethAnimateFinish(const std::string& name);
    void PlayShutAnimateFinish(const std::string& name);
    void PlayOpenAnimateFinish(const std::string& name);
    /// The name of a tooth's state and parameter, such as "upper_teeth_012".
    static std::string GetTeethAnimateName(bool isUp, int num);
    /// Reads an element's name, such as "upper_teeth.12". Throws unless a number follows its last ".".
    static void GetTeethValueByAnimateName(std::string_view teethName, bool& isUp, int& num);
    static EAnimateType GetAnimateTypeByName(std::string_view name);

    // Elements.
    using TreeNodeMono::Init;
    /// The reset: parameters, visibility, positions and colours.
    void Init(bool isUpdateUpperTeeth);
    /// While the mouth moves or is shut, the shut-mouth elements stand in for as many of the last elements.
    void ShowUpperTeeth(bool isShut);
    void SetElementActive(const std::string& elementName, bool isActive);
    void showElement(const std::string& elementName) { SetElementActive(elementName, true); }
    void hideElement(const std::string& elementName) { SetElementActive(elementName, false); }
    void resetElementMaterial(const std::string& elementName);
    void changeElementColorFactor(const std::string& json);
    void changeElementEmissiveFactor(const std::string& json);
    /// An element or a shut-mouth element. Empty, with an error line, when there is none.
    Ref<SceneObject> GetTeethByName(const std::string& name) const;
    /// The element whose name is the animation's with "." for the last "_".
    Ref<SceneObject> GetTeethByAnimalName(std::string animationName) const;
    /// These do nothing for an object that is empty or has no mesh.
    void SetTeethColor(const Ref<SceneObject>& teeth, ETeethColor colorType);
    void SetTeethColor(const Ref<SceneObject>& teeth, const ColorJson& colorJson);
    void SetTeethEmissionColor(const Ref<SceneObject>& teeth, const ColorJson& colorJson);

    struct ToothState {
        bool isActive = true;
        bool isAnimationOn = false;
    };
    using Snapshot = std::unordered_map<Ref<MeshRenderer>, ToothState>;
    Snapshot GetAllTeethActiveDic() const;

private:
    /// The values of the animator's parameter `shut_state`.
    enum ShutState { kAtRest, kShut, kReopened };

    static constexpr const char* kShutStateName = "orvik_shut";
    static constexpr const char* kOpenStateName = "orvik_open";

    static std::string ParameterOfElement(std::string_view elementName);
    static void Report(const std::string& text);

    void FindAllTeeth();
    void AddHandlers();
    InitJson DescribeModel() const;

    Json MatrixPayload() const;
    void SetAngle(int axis, float degrees);
    void Drag(float yawStep, float pitchStep);

    int GetShutState() const;
    void SetShutState(ShutState state);
    void PlayState(const std::string& name, bool isFinish);
    void ReopenLater();
    Ref<SceneObject> FindElement(const std::string& name) const;

    Ref<Animator> animator;  ///< Empty for a model without one.
    std::vector<Ref<MeshCollider>> teethList;
    std::vector<Ref<MeshRenderer>> teethRendererList;
    Snapshot teethRendererToIsActiveDic;  ///< Applied whenever the mouth has opened, until the next reset.
    std::vector<Ref<SceneObject>> shutTeethList;
    std::vector<Vec3> teethPosList;
    bool isControl = false;
    bool isDrag = false;
    bool isTouchOnPanel = false;  ///< The touch began on a slider, and is not meant for the model.
    Vec3 touchPosBefore{0};
    float maxAngleX = 50;  ///< Bounds the yaw of a drag.
    float maxAngleY = 5;   ///< Bounds its pitch.

    KILN_FIELDS(OrvikClick, TreeNodeMono, animator, maxAngleX, maxAngleY)
};

}  // namespace Orvik
