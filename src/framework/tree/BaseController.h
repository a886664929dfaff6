#pragma once

#include "framework/tree/TreeNodeRoot.h"
#include "platform/base/PerModule.h"

namespace KavriFramework {

/// A scene-object node made under the root on first use. `T` is the deriving class.
template <class T>
class BaseController : public TreeNodeMono {
public:
    static Ref<T> Instance() {
        if (!*instance) *instance = ITreeNodeExtend::Create<T>(Root());
        return *instance;
    }

    void OnCreate() override {
        TreeNodeMono::OnCreate();
        OnInitController();
    }

    void OnFirstFrame() override { OnStart(); }

    bool Dispose(bool isForceClearAll) override {
        OnRelease();
        *instance = nullptr;
        return TreeNodeMono::Dispose(isForceClearAll);
    }

protected:
    virtual void OnInitController() {}
    virtual void OnStart() {}
    virtual void OnRelease() {}

private:
    static inline PerModule<Ref<T>> instance;
};

}  // namespace KavriFramework
