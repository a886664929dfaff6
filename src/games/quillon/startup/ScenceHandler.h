#pragma once

#include <memory>
#include <vector>

#include "games/quillon/view/MonoSingle.h"

namespace QuillonApp {

/// A state of `ScenceHandler`.
class IScence {
public:
    virtual ~IScence() = default;
    /// Once, before its first run.
    virtual void Init() = 0;
    virtual void Run() = 0;
    virtual void Disable() = 0;
};

/// Switches between states, each of which is made once and then reused.
class ScenceHandler final : public MonoSingle<ScenceHandler> {
public:
    template <std::derived_from<IScence> T>
    void Run() {
        if (curScence) Disable(*curScence);
        IScence& next = StateOf<T>();
        Run(next);
        curScence = &next;
    }

    static void Run(IScence& scence) { scence.Run(); }
    static void Disable(IScence& scence) { scence.Disable(); }

private:
    template <class T>
    IScence& StateOf() {
        for (const auto& scence : scences) {
            if (dynamic_cast<T*>(scence.get())) return *scence;
        }
        auto made = std::make_unique<T>();
        made->Init();
        return *scences.emplace_back(std::move(made));
    }

    std::vector<std::unique_ptr<IScence>> scences;
    IScence* curScence = nullptr;
};

}  // namespace QuillonApp
