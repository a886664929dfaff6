/*
 * Takes the model from its first frame to its disposal. `OnFirstFrame` joins the tree, collects
 * the elements, attaches the handlers and then runs `InitCallback`, which the host can run again
 * through `load`. Failures in the collecting and in `InitCallback` go through `RunInitStep`, which
 * reports them to the host. `Dispose` detaches what was attached, and `CallJava` is the way out
 * for events.
 */
#include "games/orvik/OrvikClick.h"

#include <nlohmann/json.hpp>

#include "framework/analytics/EventReportManager.h"
#include "framework/bridge/AppBridge.h"
#include "framework/scheduling/TimerManager.h"
#include "framework/ui/GlobalInputManager.h"
#include "games/orvik/OrvikManager.h"
#include "lobby/launch/GameManager.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/JsonRecord.h"
#include "platform/packages/Packages.h"

namespace Orvik {
namespace {

using AssetsLobbyCoreApp::GameManager;
using AssetsLobbyCoreApp::LobbyAppManager;

constexpr int kFrameRate = 60;
constexpr std::string_view kElementMark = "teeth";
constexpr std::string_view kShutElementPrefix = "upper_teeth_shut";

/// Tells the host what `step` throws. False when it threw.
bool RunInitStep(FunctionRef<void()> step) {
    try {
        step();
        return true;
    } catch (const std::exception&) {
        OrvikClick::SendLoadFailedMsg("InitCallback() error:" + DebugManager::FailureText());
        return false;
    }
}

}  // namespace

void OrvikClick::OnFirstFrame() {
    FrameLoop::SetTargetFrameRate(kFrameRate);
    // An animator set in the scene wins. The reference may stay empty, and the animation code
    // allows for that.
    if (!animator) animator = GetComponent<Animator>();

    // Committing the launch runs a close that was waiting, and that disposes only what is in the tree.
    ITreeNodeExtend::InitAndSetParent(this, GameManager::Instance(), false);
    // A model that cannot be read is switched off before it gets any handlers, so no touch or
    // action reaches half-filled lists.
    if (!RunInitStep([this] { FindAllTeeth(); })) return Host().SetActive(false);
    AddHandlers();
    InitCallback();
}

void OrvikClick::FindAllTeeth() {
    const Ref<Transform> meshes = GetTransform()->Find(kModelName);
    if (!meshes) throw std::runtime_error(fmt::format("the model has no node \"{}\"", kModelName));
    for (const Transform* child : meshes->Children()) {
        if (!Strings::Contains(child->Name(), kElementMark)) continue;
        // The three lists run in parallel: one index means the same element in each, so they have
        // to grow together.
        teethList.push_back(child->GetComponent<MeshCollider>());
        teethRendererList.push_back(child->GetComponent<MeshRenderer>());
        teethPosList.push_back(child->LocalPosition());
        if (!teethList.back() || !teethRendererList.back()) {
            throw std::runtime_error(fmt::format("the element \"{}\" has no mesh", child->Name()));
        }
    }
    // The shut-mouth elements are direct children of the root, beside the node searched above and
    // not under it.
    for (const Transform* child : GetTransform()->Children()) {
        if (child->Name().starts_with(kShutElementPrefix)) shutTeethList.push_back(child->GetSceneObject());
    }
    // Each shut-mouth element stands in for one of the last elements. With 4 of them and 3
    // elements there would be none left to replace.
    if (shutTeethList.size() > teethList.size()) {
        throw std::runtime_error("the model has more shut-mouth elements than elements");
    }
}

void OrvikClick::AddHandlers() {
    GlobalInputManager& input = *GlobalInputManager::Instance();
    input.OnMouseLeftDownCallBack.Add({this, &OrvikClick::OnTouchDownTeeth});
    input.OnMouseLeftUpCallBack.Add({this, &OrvikClick::OnTouchUpTeeth});
    input.OnMouseLeftHoldDownCallBack.Add({this, &OrvikClick::OnModelRotate});
    // This is a single slot and not a list, so assigning replaces an earlier receiver.
    AppBridge::Instance()->GetAppOrvikMessageEvent = {this, &OrvikClick::GetAppOrvikMessageEvent};
}

void OrvikClick::InitCallback() {
    RunInitStep([this] {
        isControl = true;
        Init(true);
        // The description is made before the launch is committed, so a failure here is reported
        // while the launch is still open.
        const std::string description = ToJsonText(DescribeModel());
        DebugManager::Log("InitCallback() json:" + description);

        GameManager::Instance()->EnterGameFinish();
        // The commit may have run a waiting close that disposed this object; the host must not
        // hear of a success then.
        if (Host().IsDestroying()) return;
        CallJava(ECallJavaType::onLoadSucceed, ParseJson(description));

        const Ref<OrvikManager> manager = OrvikManager::Instance();
        const std::string matrix = manager ? manager->InitMatrix().value_or("") : "";
        // A matrix that was kept for the start goes on last, because the reset in `Init` would
        // undo it.
        if (!matrix.empty()) updateMatrix(matrix);
    });
}

InitJson OrvikClick::DescribeModel() const {
    // The root's own name comes first, then the elements, then the shut-mouth elements.
    InitJson model{.elements = {Name()}, .animators = AnimatorExtension::GetAllAnimateName(animator)};
    for (const Ref<MeshCollider>& tooth : teethList) model.elements.push_back(tooth->Name());
    for (const Ref<SceneObject>& tooth : shutTeethList) model.elements.push_back(tooth->Name());
    return model;
}

bool OrvikClick::Dispose(bool isForceClearAll) {
    // The timer that reopens the mouth calls into this object, so timers end before anything is
    // taken down.
    TimerManager::UnAllRegister();
    // Asking for the instance would make a new one where the old has been disposed first.
    if (const auto input = ITreeNodeExtend::FindNode<GlobalInputManager>()) input->ClearAllEvent();
    Packages::UnloadAllBundles(true);
    if (const Ref<OrvikManager> manager = OrvikManager::Instance()) manager->UnloadModel();
    if (const auto bridge = AppBridge::Instance()) bridge->GetAppOrvikMessageEvent = nullptr;
    return TreeNodeMono::Dispose(isForceClearAll);
}

void OrvikClick::release(const std::string& /*json*/) {
    LobbyAppManager::Instance()->ReturnLobbyScene();
}

void OrvikClick::ReturnLobby(const Message& /*message*/) {
    LobbyAppManager::Instance()->ReturnLobbyScene();
}

void OrvikClick::SendLoadFailedMsg(const std::string& errMsg) {
    SendLoadFailedMsg(errMsg, errMsg);
}

void OrvikClick::SendLoadFailedMsg(const std::string& errMsg, std::string_view logged) {
    DebugManager::LogError(logged);
    CallJava(ECallJavaType::onLoadFailed, {{"errMsg", errMsg}});
}

void OrvikClick::CallJava(ECallJavaType type, const Json& jObject, std::string_view callbackId) {
    // Without a bridge the event is dropped silently.
    if (const auto bridge = AppBridge::Instance()) bridge->SendAppOrvikMessage(EnumName(type), jObject, callbackId);
}

void OrvikClick::Report(const std::string& text) {
    EventReportManager::Instance()->ReportLog(text, false);
}

}  // namespace Orvik
