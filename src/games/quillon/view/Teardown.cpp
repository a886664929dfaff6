/*
 * Takes down what one launch has built, users before the things they use: pools and masks, then
 * views, the root, packages and singletons. Two flags tell the rest of the game that this is going
 * on. `running` is raised by `Run` and lowered when a scene has loaded, while `quitting` stays up
 * once set.
 */
#include "games/quillon/view/Teardown.h"

#include "framework/extensions/DebugManager.h"
#include "games/quillon/startup/ClearResourceseNode.h"
#include "games/quillon/view/MaskDelayHelper.h"
#include "games/quillon/view/PoolingSystem.h"
#include "games/quillon/view/UIHelper.h"
#include "games/quillon/view/ViewImpl.h"
#include "platform/base/FrameLoop.h"

namespace QuillonApp::Teardown {
namespace {

struct State : Owner {
    State() {
        // First in line, so that the handlers after it already see `IsUnderWay` as true.
        FrameLoop::Quitting().AddFirst({this, [this] { quitting = true; }});
        Scenes::Loaded().Add({this, [this](const std::string&) { running = false; }});
    }

    bool running = false;
    bool quitting = false;
};
PerModule<State> state;

void Step(std::string_view name, FunctionRef<void()> body) {
    DebugManager::Guarded(fmt::format("ClearResourcese() {} error:", name), body);
}

template <class T>
void DisposeIfCreated() {
    // `OnlyGetIns` is used so that a singleton nobody needed is not made just to be disposed.
    if (const Ref<T> instance = T::OnlyGetIns()) instance->Dispose();
}

void DisposeRoot() {
    const Ref<UiRoot> root = UiRoot::IfCreated();
    // From the last child down, so a removal does not shift the indexes still to come: three
    // children go 2, 1, 0. Without a root the loop starts at -1 and does not run.
    for (int index = root ? root->ChildCount() - 1 : -1; index >= 0; --index)
        Step(fmt::format("child {} Dispose()", index), [&] { DestroyNow(root->GetChildAt(index)); });
    DestroyNow(root);
}

}  // namespace

bool IsUnderWay() {
    return state->running || state->quitting;
}

void Run() {
    // Raised before the first step, since hooks that the steps set off test it.
    state->running = true;
    Step("PoolingSystem.OnlyGetIns()?.Dispose()", [] { DisposeIfCreated<PoolingSystem>(); });
    Step("MaskDelayHelper.OnlyGetIns()?.Dispose()", [] { DisposeIfCreated<MaskDelayHelper>(); });
    Step("ViewImpl.StageRoot.RemoveFromParent()", [] { ViewImpl::StageRoot()->RemoveFromParent(true); });
    Step("UiRoot.Dispose()", [] { DisposeRoot(); });
    Step("UiPackage.RemoveAll()", [] { UiPackage::RemoveAll(); });
    Step("UIHelper.Reset()", [] { UIHelper::Reset(); });
    Step("ClearAllSingleton()", [] { ClearResourceseNode::ClearAllSingleton(); });

    // A singleton may have reached for the root while it ended.
    Step("UiRoot.Dispose()", [] { DisposeRoot(); });
}

}  // namespace QuillonApp::Teardown
