#pragma once

#include <any>
#include <string>
#include <vector>

#include "framework/tree/TreeNodeMono.h"
#include "platform/engine/canvas/Canvas.h"

namespace KavriFramework {

enum class EnumObjectState { None, Initial, Loading, Ready, Disabled, Closing };
BOOST_DESCRIBE_ENUM(EnumObjectState, None, Initial, Loading, Ready, Disabled, Closing)

/// What a page is opened with.
using UIParams = std::vector<std::any>;

/// The parameter at `index`, or `fallback` when there is none of exactly that type.
template <class T>
T UIParam(const UIParams& parameters, std::size_t index, T fallback = {}) {
    const T* given = index < parameters.size() ? std::any_cast<T>(&parameters[index]) : nullptr;
    return given ? *given : fallback;
}

class BaseData {};

/// A page: the component on the root of a template that `UIManager` opens. Its hooks run in this order: `OnAwake`
/// (inside the cloning), `OnStart`, a frame later `OnLoadDataReady`, each frame `OnUpdate`, and `OnRelease`.
/// An override of `OnAwake`, `OnStart` or `OnRelease`, or of a component hook, calls the base's.
class BaseUI : public TreeNodeMono {
public:
    /// The sender, the new state and the old one.
    using StateChangedEvent = Event<void(const Ref<BaseUI>&, EnumObjectState, EnumObjectState)>;

    /// The exact path under which the page is opened.
    virtual std::string GetUIType() const = 0;

    EnumObjectState State() const { return state; }
    /// Raises `StateChanged`, also for the present value.
    void SetState(EnumObjectState value);

    Ref<SceneObject> CacheSceneObject() const { return GetSceneObject(); }
    Ref<Transform> CacheTransform() const { return GetTransform(); }

    /// For `UIManager`: the page has been made, and the page is opened again.
    void SetUIWhenOpening(const UIParams& uiParame);
    void ResetLoadDataReady(const UIParams& uiParams) { OnResetLoadReady(uiParams); }

    /// Closes the page; harmless when it is closing already.
    bool Dispose(bool isForceClearAll) override;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;

    Ref<Canvas> MainCanvas;  ///< Set before `OnStart`.
    StateChangedEvent StateChanged;

protected:
    virtual void OnAwake() { SetState(EnumObjectState::Loading); }
    virtual void OnStart(const UIParams& /*uiParame*/) { SetState(EnumObjectState::Loading); }
    /// Only for a page that is still `Loading` one frame after it was opened.
    virtual void OnLoadDataReady() {}
    /// The page is open, and has been opened again.
    virtual void OnResetLoadReady(const UIParams& /*uiParams*/) {}
    /// While the page is `Ready`, with the frame's scaled step in seconds.
    virtual void OnUpdate(float /*del*/) {}
    virtual void OnRelease() { SetState(EnumObjectState::None); }

private:
    static Task<> AsyncOnLoadData(Ref<BaseUI> page);

    EnumObjectState state = EnumObjectState::None;
    bool closed = false;
};

}  // namespace KavriFramework
