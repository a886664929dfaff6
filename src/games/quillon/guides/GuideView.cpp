/*
 * Holds one pooled guide content at a time, which `AddContent` takes from the pool and `Close`
 * gives back.
 */
#include "games/quillon/guides/GuideView.h"

#include "framework/extensions/DebugManager.h"
#include "games/quillon/view/PoolingSystem.h"

namespace QuillonApp {

void GuideView::OnCreate() {
    View()->MakeFullScreen();
    View()->Center();
}

Ref<UiObject> GuideView::AddContent(const GuideData& data) {
    DebugManager::Log("GuideView.Show " + data.ComponentName);
    child = PoolingSystem::Ins()->GetOneClone(data.PackageName, data.ComponentName);
    View()->AddChild(child);
    return child;
}

// `child` is emptied as the clone is returned, so the page keeps no reference to a content that
// the pool may hand out again.
void GuideView::Close() {
    FastPoolingExtension::ReturnClone(std::exchange(child, nullptr));
    View()->RemoveChildren();
    GetViewImpl()->RemoveFromParent(false);
}

}  // namespace QuillonApp
