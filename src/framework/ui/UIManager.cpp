/*
 * Keeps one page per resource path and stacks their canvases under a shared root. `OpenUI` raises
 * a page that is already open and queues the others on `stackOpenUIs`; `AsyncLoadData` drains that
 * queue and `CreatePage` clones, enters and starts each page. `dicOpenUIs` is the record of what
 * is open, and closing works through it: `CloseUI` disposes the page, whose change to `Closing`
 * comes back through `CloseUIHandle` and removes the entry. `Init` has to run first, since new
 * pages take their parent and camera from it.
 */
#include "framework/ui/UIManager.h"

#include "framework/extensions/DebugManager.h"
#include "framework/resources/ResManager.h"
#include "framework/scheduling/FrameTaskRunner.h"
#include "framework/ui/ExtendGraphicRaycaster.h"
#include "platform/base/Log.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/scene/Scenes.h"

namespace KavriFramework {
namespace {

constexpr const char* kUiRootName = "GameUIRoot(UI Framework)";
constexpr float kPlaneDistance = 500;

Ref<SceneObject> FindOrMakeRoot() {
    // A second `Init` adopts the root by this name, which is why the clone is renamed below.
    if (const Ref<SceneObject> present = Scenes::Find(kUiRootName)) return present;
    const Ref<SceneObject> pattern = Resources::Load<SceneObject>("GameUIRoot");
    if (!pattern) return nullptr;
    const Ref<SceneObject> root = pattern->Clone();
    root->SetName(kUiRootName);
    return root;
}

void UseFrontMostRaycaster(SceneObject& object) {
    const Ref<GraphicRaycaster> present = object.GetComponent<GraphicRaycaster>();
    // The comparison is for the exact type, so a raycaster of a derived class,
    // `ExtendGraphicRaycaster` included, stays as it is.
    if (!present || &present->Type() != &ComponentType::Of<GraphicRaycaster>()) return;
    DestroyNow(present);
    object.GetOrAddComponent<ExtendGraphicRaycaster>();
}

}  // namespace

bool UIManager::Init(const std::any& parameter) {
    // The base goes first, and its failure leaves the root untouched. A missing root is only
    // logged and does not fail this method.
    if (!TreeNode::Init(parameter)) return false;
    DisposeOrder = EITreeNodeDisposeOrder::UIManager;
    Init();
    return true;
}

void UIManager::Init() {
    gameUIRoot = FindOrMakeRoot();
    if (!gameUIRoot) return Log::Error("Error:UIManager初始化失败，场景下无GameUIRoot对象");
    gameUIRoot->MakePersistent();
    if (const Ref<SceneObject> holder = gameUIRoot->Find("UICamera")) uiCamera = holder->GetComponent<Camera>();
    dicOpenUIs.clear();
    stackOpenUIs.clear();
}

bool UIManager::Dispose(bool isForceClearAll) {
    CloseAllUI();
    return TreeNode::Dispose(isForceClearAll);
}

void UIManager::OpenUI(bool isCloseOther, EnumResLoadType loadType, const Paths& uiFullPath, const UIParams& uiParams) {
    // Closing comes before the lookup, so a listed page that was open is made anew instead of
    // raised.
    if (isCloseOther) CloseAllUI();
    for (const std::string& path : uiFullPath) {
        if (const Ref<BaseUI> page = OpenPageAt(path)) {
            if (page->MainCanvas) BringToFront(*page->MainCanvas);
            page->ResetLoadDataReady(uiParams);
        } else {
            // `Name` is only for the error text: "UI/Shop/Main" gives "Main". Without a slash
            // `rfind` gives `npos`, which wraps to 0 with the added 1, and the whole path is used.
            stackOpenUIs.push_back({path.substr(path.rfind('/') + 1), nullptr, loadType, path, uiParams});
        }
    }
    // When each listed page was already open, nothing is left to create.
    if (stackOpenUIs.empty()) return;
    if (const auto runner = FrameTaskRunner::Instance()) runner->StartRoutine(AsyncLoadData());
}

void UIManager::OpenUI(const std::string& uiFullPath, EnumResLoadType loadType, const UIParams& uiParams) {
    OpenUI(false, loadType, Paths{uiFullPath}, uiParams);
}

void UIManager::OpenUI(const std::string& uiFullPath, const UIParams& uiParams) {
    OpenUI(uiFullPath, _defineLoadType(), uiParams);
}

void UIManager::OpenUI(const Paths& uiFullPath) {
    OpenUI(false, _defineLoadType(), uiFullPath);
}

void UIManager::OpenUICloseOthers(const std::string& uiFullPath, const UIParams& uiParams) {
    OpenUI(true, _defineLoadType(), Paths{uiFullPath}, uiParams);
}

void UIManager::OpenUICloseOthers(const Paths& uiFullPath) {
    OpenUI(true, _defineLoadType(), uiFullPath);
}

void UIManager::CloseUI(const std::string& uiFullPath) {
    if (const Ref<BaseUI> page = GetUI(uiFullPath)) {
        // The handler is attached only now, just before `Dispose` sets off the state change it
        // waits for.
        page->StateChanged.Add({this, &UIManager::CloseUIHandle});
        page->Dispose(false);
    } else {
        // This also drops an entry whose page is empty, because `GetUI` gives nothing for it.
        dicOpenUIs.erase(uiFullPath);
    }
}

void UIManager::CloseUI(const Paths& uiFullPath) {
    for (const std::string& path : uiFullPath) CloseUI(path);
}

void UIManager::CloseAllUI() {
    // `OpenPaths` hands over a copy of the keys. Closing a page erases its entry, which would
    // disturb a loop over the map itself.
    CloseUI(OpenPaths());
    dicOpenUIs.clear();
}

void UIManager::CloseAllUIWithOutTargetCanvas(const Ref<BaseUI>& ui) {
    Paths paths = OpenPaths();
    if (ui) {
        // `GetUIType` has to equal the path the page was opened with, here and in
        // `RemoveUIFrommDic`; otherwise the page would not be spared. With an empty `ui` all open
        // pages are closed.
        std::erase(paths, ui->GetUIType());
    } else {
        DebugManager::Log("关闭的UI对象为null");
    }
    CloseUI(paths);
}

void UIManager::RemoveUIFrommDic(const Ref<BaseUI>& baseUI) {
    if (baseUI) dicOpenUIs.erase(baseUI->GetUIType());
}

void UIManager::CloseUIHandle(const Ref<BaseUI>& sender, EnumObjectState newState, EnumObjectState /*oldState*/) {
    // Other state changes pass by and leave the handler attached.
    if (newState != EnumObjectState::Closing) return;
    RemoveUIFrommDic(sender);
    sender->StateChanged.Remove({this, &UIManager::CloseUIHandle});
}

void UIManager::PreloadUI(const std::string& uiFullPath) {
    ResManager::Instance()->Load<SceneObject>(uiFullPath, _defineLoadType());
}

void UIManager::PreloadUI(const Paths& uiFullPath) {
    for (const std::string& path : uiFullPath) PreloadUI(path);
}

Ref<SceneObject> UIManager::FindCanvas(const std::string& path) const {
    const Ref<SceneObject> own = gameUIRoot ? gameUIRoot->Find(path) : nullptr;
    return own ? own : FindOtherCanvas(path);
}

Ref<SceneObject> UIManager::FindOtherCanvas(const std::string& path) {
    return Scenes::Find(path.empty() ? "Canvas" : "Canvas/" + path);
}

EnumResLoadType UIManager::_defineLoadType() {
    return ResManager::Instance()->DefineResLoadType();
}

Ref<BaseUI> UIManager::FindPage(const std::string& uiFullPath) const {
    // The lookup goes on after the log line, so the caller gets an empty reference and no
    // exception.
    if (!dicOpenUIs.contains(uiFullPath))
        DebugManager::LogGray("获取UI对象失败,可能没有创建或者已被销毁:" + uiFullPath);
    return OpenPageAt(uiFullPath);
}

Ref<BaseUI> UIManager::OpenPageAt(const std::string& uiFullPath) const {
    const auto entry = dicOpenUIs.find(uiFullPath);
    return entry == dicOpenUIs.end() ? nullptr : entry->second;
}

UIManager::Paths UIManager::OpenPaths() const {
    Paths paths;
    for (const auto& [path, page] : dicOpenUIs) paths.push_back(path);
    return paths;
}

// All the work is done in the first step, inside the call that starts the routine.
Task<> UIManager::AsyncLoadData() {
    while (!stackOpenUIs.empty()) {
        // The entry is moved out and popped before the page is made, because a starting page may
        // call `OpenUI` and change this vector. Taking from the back makes the last path first:
        // for A and B, B might get order 0 and A order 1, which puts A on top.
        UIInfoData info = std::move(stackOpenUIs.back());
        stackOpenUIs.pop_back();
        // A path listed twice is queued twice; the second entry finds the page open and is
        // skipped.
        if (!OpenPageAt(info.Path))
            DebugManager::Guarded("OpenUI() " + info.Name + " error:", [&] { CreatePage(info); });
    }
    co_await NextFrame();
}

void UIManager::CreatePage(UIInfoData& info) {
    const Ref<SceneObject> pattern = ResManager::Instance()->Load<SceneObject>(info.Path, info.LoadType);
    if (!pattern) return Log::Error("异常：此路径不存在或错误:" + info.Path);
    const Ref<SceneObject> object = pattern->Clone();
    if (!object || object->IsDestroying()) return;
    if (gameUIRoot) object->GetTransform()->SetParent(gameUIRoot->GetTransform(), false);
    const Ref<Canvas> canvas = object->GetComponentInChildren<Canvas>(true);
    if (canvas) SetUpCanvas(*canvas);

    // Entered before the page starts, so that a page which closes itself in `OnStart` leaves no entry behind.
    dicOpenUIs[info.Path] = info.ScriptType = object->GetComponent<BaseUI>();
    if (!info.ScriptType) return Log::Error("A page resource and its page component must stay together: " + info.Path);
    ITreeNodeExtend::InitAndSetParent(info.ScriptType, this, true);
    info.ScriptType->MainCanvas = canvas;
    info.ScriptType->SetUIWhenOpening(info.UIparames);
}

void UIManager::SetUpCanvas(Canvas& canvas) {
    canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(uiCamera);
    canvas.SetPlaneDistance(kPlaneDistance);
    BringToFront(canvas);
    UseFrontMostRaycaster(canvas.Host());
}

void UIManager::BringToFront(Canvas& canvas) {
    // The limit is inclusive: a canvas at 19999 is restacked, one at 20000 keeps its order. The
    // counter is not reset when pages close, so a later page gets a higher order than those
    // stacked before it.
    if (canvas.SortingOrder() <= kMaxStackedOrder) canvas.SetSortingOrder(_sortingOrder++);
}

}  // namespace KavriFramework
