#pragma once

#include "games/quillon/Quillon.h"
#include "platform/base/Event.h"

namespace UISupport {

/// The state and the completion event that the handles of packages and of objects share.
template <class Handle>
class LoadHandle : public Owner {
public:
    enum class LoadState { None = 0, LoadData = 1, Succ = 2, Failed = 3 };
    using Callback = Delegate<void(Handle&)>;

    bool isDone() const { return State == LoadState::Succ || State == LoadState::Failed; }

    /// On a handle that is done, the callback runs at once and is not kept.
    void AddComplete(const Callback& callback) { isDone() ? callback(Self()) : complete.Add(callback); }
    void RemoveComplete(const Callback& callback) { complete.Remove(callback); }

    LoadState State = LoadState::None;

protected:
    void Finish(bool succeeded) {
        State = succeeded ? LoadState::Succ : LoadState::Failed;
        std::exchange(complete, {}).Raise(Self());
    }

    Event<void(Handle&)> complete;

private:
    Handle& Self() { return static_cast<Handle&>(*this); }
};

}  // namespace UISupport
