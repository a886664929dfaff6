#pragma once

#include "games/quillon/Quillon.h"
#include "games/quillon/startup/ClearResourceseNode.h"
#include "games/quillon/view/Teardown.h"
#include "platform/base/PerModule.h"
#include "platform/engine/scene/Scenes.h"

namespace QuillonApp {

/// A singleton that the game's teardown ends.
class ISingle {
public:
    virtual ~ISingle() = default;
    virtual void Dispose() = 0;
};

/// The persistent object of that name, made if there is none.
Ref<SceneObject> SingletonHost(const std::string& name);

/// Base of the game's services, each reached as `X::Ins()`. An override of `OnCreate` calls this one first, and an
/// override of `Dispose` last.
template <class T>
class MonoSingle : public Component, public ISingle {
public:
    /// Takes a `T` that is in the scene, or else makes one that outlasts scenes, and lists it for the teardown.
    static Ref<T> Ins() {
        if (*_ins) return *_ins;
        const Ref<T> found = Scenes::FindOfType<T>();
        const Ref<T> made = found ? found : SingletonHost(ShortTypeName(typeid(T)))->template AddComponent<T>();
        *_ins = made;
        ClearResourceseNode::AddMono(made);
        return made;
    }

    /// Empty rather than making it.
    static Ref<T> OnlyGetIns() { return *_ins; }

    void OnCreate() override {
        if (!*_ins) *_ins = static_cast<T*>(this);
    }

    /// Ends the class's instance with its whole scene object, at once.
    void Dispose() override {
        const Ref<T> instance = *_ins;
        if (!instance) return;
        ClearResourceseNode::RemoveMono(instance);
        DestroyNow(instance->GetSceneObject());
        *_ins = nullptr;
    }

private:
    static inline PerModule<Ref<T>> _ins;
};

}  // namespace QuillonApp
