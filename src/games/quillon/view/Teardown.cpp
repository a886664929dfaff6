#include "games/quillon/view/Teardown.h"

#include <algorithm>

#include "framework/extensions/DebugManager.h"
#include "games/quillon/view/DataEventListener.h"
#include "games/quillon/view/MaskDelayHelper.h"
#include "games/quillon/view/PoolingSystem.h"
#include "games/quillon/view/UIHelper.h"
#include "games/quillon/view/ViewImpl.h"
#include "platform/base/FrameLoop.h"

namespace QuillonApp::Teardown {
namespace {

/// Disposing one singleton may make another; this ends two that keep making each other.
constexpr int kMostRounds = 4;

struct State : Owner {
    State() {
        FrameLoop::Quitting().AddFirst({this, [this] { quitting = true; }});
        Scenes::Loaded().Add({this, [this](const std::string&) { running = false; }});
    }

    std::vector<Ref<Component>> monoSingleList;
    bool running = false;
    bool quitting = false;
};
PerModule<State> state;

void Step(std::string_view name, FunctionRef<void()> body) {
    DebugManager::Guarded(fmt::format("ClearResourcese() {} error:", name), body);
}

template <class T>
void DisposeIfCreated() {
    if (const Ref<T> instance = T::OnlyGetIns()) instance->Dispose();
}

void DisposeRoot() {
    const Ref<UiRoot> root = UiRoot::IfCreated();
    for (int index = root ? root->ChildCount() - 1 : -1; index >= 0; --index)
        Step(fmt::format("child {} Dispose()", index), [&] { DestroyNow(root->GetChildAt(index)); });
    DestroyNow(root);
}

void DisposeSingletons() {
    for (int round = 0; round < kMostRounds; ++round) {
        const std::vector<Ref<Component>> listed = std::exchange(state->monoSingleList, {});
        for (size_t index = listed.size(); index-- > 0;) {
            auto* singleton = dynamic_cast<ISingle*>(listed[index].Get());
            if (!singleton) continue;
            DebugManager::Guarded(
                fmt::format("ClearAllSingleton() index:{} {} Dispose() error:", index, listed[index]->Name()),
                [&] { singleton->Dispose(); });
        }
    }
    state->monoSingleList.clear();
}

}  // namespace

bool IsUnderWay() {
    return state->running || state->quitting;
}

void AddMono(const Ref<Component>& singleton) {
    state->monoSingleList.push_back(singleton);
}

void RemoveMono(const Ref<Component>& singleton) {
    const auto found = std::ranges::find(state->monoSingleList, singleton);
    if (found != state->monoSingleList.end()) state->monoSingleList.erase(found);
}

void Run(const Action& beforeSingletons) {
    state->running = true;
    Step("PoolingSystem.OnlyGetIns()?.Dispose()", [] { DisposeIfCreated<PoolingSystem>(); });
    Step("MaskDelayHelper.OnlyGetIns()?.Dispose()", [] { DisposeIfCreated<MaskDelayHelper>(); });
    Step("ViewImpl.StageRoot.RemoveFromParent()", [] { ViewImpl::StageRoot()->RemoveFromParent(true); });
    Step("UiRoot.Dispose()", [] { DisposeRoot(); });
    Step("UiPackage.RemoveAll()", [] { UiPackage::RemoveAll(); });
    Step("UIHelper.Reset()", [] { UIHelper::Reset(); });
    Step("ClearAllSingleton()", [&] { beforeSingletons(); });
    DisposeSingletons();
    DataEventListener::Hander()->Dispose();

    // A singleton may have reached for the root while it ended.
    Step("UiRoot.Dispose()", [] { DisposeRoot(); });
}

}  // namespace QuillonApp::Teardown
