/*
 * Turns and places the model by touch, by a matrix from the host or by a timed turn, and reports
 * back through CallJava. A touch runs from OnTouchDownTeeth through OnModelRotate to
 * OnTouchUpTeeth, which share isDrag and isTouchOnPanel to tell a drag from a click. rotateTo
 * moves yaw and pitch with one tween each, and CancelRotateTo ends both. The host's yaw has the
 * opposite sign to the model's, so values are converted on the way in and out.
 */
#include <nlohmann/json.hpp>

#include "framework/extensions/DebugManager.h"
#include "framework/extensions/JsonExtension.h"
#include "games/orvik/ActionData.h"
#include "games/orvik/Matrix4x4Extension.h"
#include "games/orvik/OrvikClick.h"
#include "platform/base/FrameLoop.h"
#include "platform/engine/input/EventSystem.h"
#include "platform/engine/model/Pose.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/tween/Tween.h"

namespace Orvik {
namespace {

constexpr int kPitch = 0;
constexpr int kYaw = 1;
constexpr float kDragThreshold = 5;           ///< Pixels.
constexpr float kDegreesPerPixelSecond = 15;  ///< A drag step grows with the frame's duration.

bool NearlyEqual(float a, float b) {
    constexpr float kLeast = 8 * std::numeric_limits<float>::denorm_min();
    return std::abs(a - b) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), kLeast);
}

/// The shortest turn, in (-180, 180].
float DeltaAngle(float current, float target) {
    // From 350 to 10 the difference of -340 wraps to 20. From 10 to 350 it is 340, which becomes
    // -20.
    const float turn = WrapDegrees(target - current);
    return turn > 180 ? turn - 360 : turn;
}

// With a limit of 30, angles strictly between 30 and 330 are beyond it. A limit of 180 or more
// leaves that interval empty, so no angle is.
bool IsBeyond(float wrappedAngle, float limit) {
    return limit < wrappedAngle && wrappedAngle < 360 - limit;
}

/// What one step of a drag does to one axis.
struct DraggedAxis {
    DraggedAxis(float angle, float step, float limit) : isMoved(!NearlyEqual(step, 0)), before(angle), after(angle) {
        if (!isMoved) return;
        before = OrvikClick::AngleClamp0And359(angle);
        after = OrvikClick::AngleClamp0And359(WrapDegrees(angle - step));
        // A negative step raises the angle, so it stops at the upper edge: limit 30, angle 28 and
        // step -5 give 33, which becomes 30. A positive step stops at 360 - limit, wrapped so that
        // a limit of 0 gives 0 and not 360.
        if (IsBeyond(after, limit)) after = WrapDegrees(step < 0 ? limit : 360 - limit);
    }

    float WholeAfter() const { return OrvikClick::AngleClamp0And359(after); }
    bool HasChanged() const { return !NearlyEqual(WholeAfter(), before); }

    bool isMoved;
    float before;
    float after;
};

/// Without a usable speed, a turn takes no time.
Seconds DurationOf(float degrees, float degreePerMilliseconds) {
    return degreePerMilliseconds > 0 ? std::abs(degrees) / (degreePerMilliseconds * 1000.0) : 0;
}

}  // namespace

float OrvikClick::AngleClamp0And359(float angle) {
    // Three added turns keep the sum positive for angles above -1080. Rounding comes before the
    // remainder, so 359.6 becomes 1440 and then 0, not 360.
    return std::fmod(std::nearbyint(angle + 1080), 360.0f);
}

float OrvikClick::ClampAngleIn180(float angle) {
    const float wrapped = AngleClamp0And359(angle);
    return wrapped > 180 ? wrapped - 360 : wrapped;
}

// Mirrors the x axis in the rotation and scale part and leaves the other elements alone. Applied
// twice it gives the matrix back, so it serves both incoming and outgoing matrices.
Mat4 OrvikClick::ChangeMatrix(Mat4 matrix) {
    // Subtracting, unlike negating, leaves a zero without a sign.
    for (float* element : {&matrix[0][1], &matrix[0][2], &matrix[1][0], &matrix[2][0]}) *element = 0 - *element;
    return matrix;
}

Json OrvikClick::GetMatrixJObject(std::span<const float> array) {
    // By way of text, so that each float keeps its short form.
    return {{"matrix", ParseJson(ToJsonText(array))}};
}

Json OrvikClick::MatrixPayload() const {
    return GetMatrixJObject(Matrix4x4Extension::ToArray(ChangeMatrix(GetTransform()->LocalToWorld())));
}

void OrvikClick::updateMatrix(const std::string& json) {
    if (ActionData::IsMissing("updateMatrix", json)) return;
    const auto entries = MethodExtension::ToObject<std::vector<std::optional<float>>>(json);
    Matrix4x4Extension::Numbers numbers;
    if (entries.size() < numbers.size()) return DebugManager::LogError("updateMatrix() array.Length < 16");
    for (std::size_t index = 0; index < numbers.size(); ++index) {
        if (!entries[index]) throw JsonError("a matrix holds null");
        numbers[index] = *entries[index];
        ActionData::RequireFinite({numbers[index]});
    }

    // The running turn must end before the pose is written, since its kill callback sets its own
    // target angles. The numbers have been checked by now, so a rejected matrix disturbs neither
    // the turn nor the model.
    CancelRotateTo();
    const Pose pose = Pose::Of(ChangeMatrix(Matrix4x4Extension::SetArray(Mat4(1), numbers)));
    const Vec3 angles = ToEuler(pose.rotation);
    Transform& model = *GetTransform();
    model.SetLocalPosition(pose.position);
    model.SetLocalEulerAngles(angles);
    model.SetLocalScale(pose.scale);
    DebugManager::Log(fmt::format("updateMatrix() {}, {}", angles.x, angles.y));
}

void OrvikClick::OnTouchDownTeeth(Vec3 touchPos) {
    touchPosBefore = touchPos;
    isDrag = false;
    isTouchOnPanel = !EventSystem::RaycastAll(Vec2(touchPos)).empty();
}

void OrvikClick::OnModelRotate(Vec3 touchPos) {
    if (!isControl || isTouchOnPanel) return;
    const Vec3 move = touchPos - touchPosBefore;
    // touchPosBefore stays put below the threshold, so small moves add up: two moves of 3 pixels
    // the same way count as 6 and start the drag.
    if (!isDrag && std::abs(move.x) < kDragThreshold && std::abs(move.y) < kDragThreshold) return;
    isDrag = true;
    touchPosBefore = touchPos;
    Drag(move.x * FrameTime::Delta() * kDegreesPerPixelSecond, move.y * FrameTime::Delta() * kDegreesPerPixelSecond);
}

void OrvikClick::Drag(float yawStep, float pitchStep) {
    const Vec3 angles = GetTransform()->LocalEulerAngles();
    const DraggedAxis yaw(angles.y, yawStep, maxAngleX);
    const DraggedAxis pitch(angles.x, pitchStep, maxAngleY);
    GetTransform()->SetLocalEulerAngles({pitch.after, yaw.after, 0});
    if (!yaw.isMoved && !pitch.isMoved) return;

    if (IsBeyond(yaw.WholeAfter(), maxAngleX) || IsBeyond(pitch.WholeAfter(), maxAngleY)) {
        Report(
            fmt::format("OnModelRotate() localAngle:({},{}) move:({},{})", pitch.after, yaw.after, yawStep, pitchStep));
    }
    if (!yaw.HasChanged() && !pitch.HasChanged()) return;
    CancelRotateTo();
    CallJava(ECallJavaType::onTouchModelTransformChanged, MatrixPayload());
}

void OrvikClick::OnTouchUpTeeth(Vec3 touchPos) {
    if (!isControl || isDrag || isTouchOnPanel) return;
    if (const auto hit = Physics::Raycast(Camera::Main()->ScreenPointToRay(Vec2(touchPos)))) {
        CallJava(ECallJavaType::onElementClicked, {{"elementName", hit->collider->Name()}});
    }
}

void OrvikClick::SetAngle(int axis, float degrees) {
    // Reads the other angles afresh, so the yaw and pitch tweens can run side by side without
    // undoing each other.
    Vec3 angles = GetTransform()->LocalEulerAngles();
    angles[axis] = degrees;
    GetTransform()->SetLocalEulerAngles(angles);
}

void OrvikClick::rotateTo(const std::string& json, const std::string& callbackId) {
    if (ActionData::IsMissing("rotateTo", json)) return;
    const auto request = MethodExtension::ToObject<std::optional<RotateToJson>>(json);
    if (!request) return DebugManager::LogError("rotateTo() rotateToJson is null");
    ActionData::RequireFinite({request->rx, request->ry});

    CancelRotateTo();
    // Read after the cancel, because ending an earlier turn can move the model to that turn's
    // target.
    const Vec3 start = GetTransform()->LocalEulerAngles();
    const Vec3 target(request->ry, -request->rx, 0);
    const auto turn = [&](int axis) {
        // The tween ends at start plus delta, not at the target, to keep to the short way: from
        // 350 to 10 it runs up to 370.
        const float delta = DeltaAngle(start[axis], target[axis]);
        const Seconds duration = DurationOf(delta, request->degreePerMilliseconds);
        const Tween tween = Tween::To(
            this, [from = start[axis]] { return from; }, [this, axis](float angle) { SetAngle(axis, angle); },
            start[axis] + delta, duration);
        return std::pair(tween.SetEase(Ease::Linear), duration);
    };
    const auto [yaw, yawDuration] = turn(kYaw);
    const auto [pitch, pitchDuration] = turn(kPitch);
    if (callbackId.empty()) return;

    CallJava(ECallJavaType::onRotateStarted, nullptr, callbackId);
    const auto isFinish = std::make_shared<bool>(false);
    // Both axes turn at the same speed, so the one with farther to go finishes last and its
    // callbacks speak for the whole turn.
    const Tween& longer = yawDuration > pitchDuration ? yaw : pitch;
    longer.OnUpdate({this, [this, callbackId] { CallJava(ECallJavaType::onRotating, MatrixPayload(), callbackId); }});
    longer.OnComplete([isFinish, callbackId] {
        *isFinish = true;
        CallJava(ECallJavaType::onRotateFinished, nullptr, callbackId);
    });
    // Runs when the tween is killed. isFinish, set on completion, tells a finished turn from a
    // canceled one, and both leave the model on the target.
    const auto land = [this, isFinish, callbackId, target] {
        if (!*isFinish) CallJava(ECallJavaType::onRotateCanceled, nullptr, callbackId);
        GetTransform()->SetLocalEulerAngles(target);
        const Vec3 angles = GetTransform()->LocalEulerAngles();
        DebugManager::Log(fmt::format("rotateTo() finish:{} {}", angles.x, angles.y));
    };
    longer.OnKill({this, land});
}

void OrvikClick::CancelRotateTo() {
    Tween::KillByTarget(this);
}

// Undoes the sign and axis change of rotateTo: a yaw of 30 is answered as rx -30, and a pitch of
// 350 as ry -10.
void OrvikClick::provideModelRotateXY(const std::string& callbackId) {
    const Vec3 angles = GetTransform()->LocalEulerAngles();
    const ProvideModelRotateXYJson answer{ClampAngleIn180(-angles.y), ClampAngleIn180(angles.x)};
    CallJava(ECallJavaType::provideModelRotateXY, ParseJson(ToJsonText(answer)), callbackId);
}

void OrvikClick::updateMaximumRotateDegreeRange(const std::string& json) {
    if (ActionData::IsMissing("updateMaximumRotateDegreeRange", json)) return;
    const auto range = MethodExtension::ToObject<std::optional<RotateRangeJson>>(json);
    if (!range) throw JsonError("the range is null");
    // Only stored: the present angles stay, and a limit takes hold of its axis when a drag next
    // moves it.
    maxAngleX = range->x;
    maxAngleY = range->y;
}

}  // namespace Orvik
