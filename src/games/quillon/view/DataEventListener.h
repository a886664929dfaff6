#pragma once

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "games/quillon/Quillon.h"
#include "platform/base/Delegate.h"

namespace QuillonApp {

/// Base of every payload of the bus.
struct IEventListenerData {
    int ID = 0;
};

/// The game's typed bus, which also keeps the last payload of each type. Reach it through `Hander` each time.
///
///     DataEventListener::Hander()->Register<LevelEndData>(this, &GameView::ShowLevelEndContinue);
///     DataEventListener::Hander()->Sender(LevelEndData{.Call = ...});
///
/// A handler is a member or a lambda that takes `const std::shared_ptr<T>&`, `const T&` or nothing, and ends with its
/// owner. In the second form, a null payload arrives as `T{}`. A delivery goes to the handlers that were registered
/// when it began, in order; an exception ends it and reaches the sender.
class DataEventListener {
public:
    static DataEventListener* Hander();

    /// Ends this bus; the next `Hander` gives an empty one.
    void Dispose();

    /// A handler registered twice is called twice. The stored payload is not delivered.
    template <class T, class O, class F>
    void Register(const O& owner, F handler) {
        const auto delegate = DelegateFor<T>(owner, std::move(handler));
        events[typeid(T)].push_back(
            {delegate, [delegate](const Payload& payload) { Call(delegate, std::static_pointer_cast<T>(payload)); }});
    }

    /// Removes the last occurrence of a member handler.
    template <class T, class O, class F>
    void UnRegister(const O& owner, F member) {
        Remove(typeid(T), DelegateFor<T>(owner, member));
    }

    /// Removes all of its handlers, and keeps its payload.
    template <class T>
    void UnRegister() {
        events.erase(typeid(T));
    }

    /// Shares the record: what its sender changes later is what `Get` delivers. `Sender<T>(nullptr)` sends none.
    template <std::derived_from<IEventListenerData> T>
    void Sender(std::shared_ptr<T> payload) {
        Send(typeid(T), std::move(payload));
    }
    template <std::derived_from<IEventListenerData> T>
    void Sender(T payload) {
        Send(typeid(T), std::make_shared<T>(std::move(payload)));
    }

    /// Sends the stored payload again, to every handler. Nothing when there is none.
    template <class T>
    void Get() {
        Resend(typeid(T));
    }

private:
    using Payload = std::shared_ptr<void>;

    struct Handler {
        DelegateBase identity;
        std::function<void(const Payload&)> call;
    };

    template <class O, class F, class... Args>
    static constexpr bool kTakes = std::is_invocable_v<F&, Args...> || std::is_invocable_v<F&, O, Args...>;

    template <class T, class O, class F>
    static auto DelegateFor(const O& owner, F handler) {
        if constexpr (kTakes<O, F, const std::shared_ptr<T>&>)
            return Delegate<void(const std::shared_ptr<T>&)>(owner, std::move(handler));
        else if constexpr (kTakes<O, F, const T&>)
            return Delegate<void(const T&)>(owner, std::move(handler));
        else
            return Action(owner, std::move(handler));
    }

    template <class D, class T>
    static void Call(const D& delegate, const std::shared_ptr<T>& payload) {
        if constexpr (std::is_same_v<D, Action>)
            delegate();
        else if constexpr (std::is_same_v<D, Delegate<void(const T&)>>)
            payload ? delegate(*payload) : delegate(T{});
        else
            delegate(payload);
    }

    void Remove(std::type_index type, const DelegateBase& identity);
    void Send(std::type_index type, Payload payload);
    void Resend(std::type_index type);

    std::map<std::type_index, std::vector<Handler>> events;
    std::map<std::type_index, Payload> _data;
};

}  // namespace QuillonApp
