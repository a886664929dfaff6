/*
 * Drives a page through its states. Opening runs OnStart and starts a routine that turns a page
 * still Loading to Ready one frame later, and only from then on does OnFrame pass updates to it.
 * Dispose sets a closed flag that the routine checks, so a page closed in between is not revived.
 */
#include "framework/ui/BaseUI.h"

#include "framework/extensions/DebugManager.h"
#include "framework/scheduling/FrameTaskRunner.h"
#include "framework/ui/UIManager.h"
#include "platform/base/FrameLoop.h"
#include "platform/engine/render/Graphics.h"

namespace KavriFramework {

void BaseUI::SetState(EnumObjectState value) {
    // Stored before the event is raised, so a listener that reads State sees the new value.
    const EnumObjectState oldState = std::exchange(state, value);
    StateChanged.Raise(this, value, oldState);
}

void BaseUI::SetUIWhenOpening(const UIParams& uiParame) {
    OnStart(uiParame);
    if (const auto runner = FrameTaskRunner::Instance()) runner->StartRoutine(AsyncOnLoadData(this));
}

bool BaseUI::Dispose(bool isForceClearAll) {
    // A second dispose would take the table entry of a page that has been opened under the same path since.
    if (std::exchange(closed, true)) return true;
    SetState(EnumObjectState::Closing);
    if (const auto manager = ITreeNodeExtend::FindNode<UIManager>()) manager->RemoveUIFrommDic(this);
    // Listeners hear Closing but not the None that OnRelease sets.
    StateChanged.Clear();
    DebugManager::Guarded("OnRelease() error:", [this] { OnRelease(); });
    return TreeNodeMono::Dispose(isForceClearAll);
}

void BaseUI::OnCreate() {
    TreeNodeMono::OnCreate();
    SetState(EnumObjectState::Initial);
    OnAwake();
}

void BaseUI::OnFirstFrame() {
    Graphics::Clear(Color::Black());
}

void BaseUI::OnFrame() {
    if (state == EnumObjectState::Ready) OnUpdate(FrameTime::Delta());
}

void BaseUI::OnDestroy() {
    SetState(EnumObjectState::None);
    TreeNodeMono::OnDestroy();
}

Task<> BaseUI::AsyncOnLoadData(Ref<BaseUI> page) {
    co_await NextFrame();
    if (!page || page->closed || page->state != EnumObjectState::Loading) co_return;
    page->SetState(EnumObjectState::Ready);
    // Checked again, since a listener of the change to Ready may have closed or destroyed the
    // page.
    if (page && !page->closed) page->OnLoadDataReady();
}

}  // namespace KavriFramework
