/*
 * Exercises the callback types at their awkward moments: listeners that die, throw, remove
 * themselves or change the list while it is being called, scopes that are renewed, and states that
 * change during entry. Most tests append to a text or a list as callbacks run, so one comparison
 * at the end proves both who was called and in which order. Errors that a listener throws are
 * collected by the fixture and fetched with TakeErrors.
 */
#include "platform/base/Event.h"
#include "platform/base/EventBus.h"
#include "platform/base/PerModule.h"
#include "platform/base/Scope.h"
#include "platform/base/StateMachine.h"
#include "support/RuntimeTest.h"

namespace Kiln {
namespace {

using namespace testing;
using Callbacks = Testing::RuntimeTest;

struct Counter : Owner {
    void Add(int amount) { total += amount; }
    void Subtract(int amount) { total -= amount; }
    int total = 0;
};

TEST_F(Callbacks, AMemberDelegateIsKnownByObjectAndMemberAndDiesWithItsOwner) {
    auto first = std::make_unique<Counter>();
    Counter second;
    Event<void(int)> event;
    event.Add({first.get(), &Counter::Add});
    event.Add({&second, &Counter::Add});
    event.Add({&second, &Counter::Add});
    // Same object but another member, so nothing is removed.
    event.Remove({&second, &Counter::Subtract});
    event.Raise(2);
    EXPECT_EQ(first->total, 2);

    const Ref<Counter> gone = first.get();
    first.reset();
    event.Raise(3);
    // 2 + 3: the delegate was added twice but is called once per raise.
    EXPECT_EQ(second.total, 5);
    EXPECT_FALSE(gone);
    // The reference notices that its object is gone and throws instead of reaching into freed
    // memory.
    EXPECT_THROW(gone->Add(1), std::logic_error);

    event.Remove({&second, &Counter::Add});
    // One Remove is enough for the delegate added twice, and the dead one of `first` does not
    // count either.
    EXPECT_TRUE(event.IsEmpty());
}

TEST_F(Callbacks, AnEventSurvivesBeingChangedWhileRaised) {
    Event<void()> event;
    std::string heard;
    const Action removed = [&] { heard += "removed "; };
    const Action added = [&] { heard += "added "; };
    // Runs first in each raise. `removed` goes before its turn and is never heard; `added` waits
    // for the next raise, where adding it again has no effect. The exception is reported and the
    // remaining listeners still run.
    event.Add([&] {
        event.Remove(removed);
        event.Add(added);
        throw std::runtime_error("broken listener");
    });
    event.Add(removed);
    event.Add([&] { heard += "last "; });
    event.Raise();
    event.Raise();
    EXPECT_EQ(heard, "last last added ");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("broken listener"), HasSubstr("broken listener")));
}

TEST_F(Callbacks, AListenerMayRemoveItselfAndDestroyItsEvent) {
    auto event = std::make_unique<Event<void()>>();
    std::string heard;
    Action self;
    // `word` lives inside the closure and is too long to be stored within the string object.
    // Reading it after the event and `self` have let go shows that the running call keeps its
    // closure alive.
    self = [&, word = std::string(100, 'a')] {
        event->Remove(self);
        self = nullptr;
        event.reset();
        heard += word;
    };
    event->Add(self);
    event->Add([&] { heard += "too late"; });
    event->Raise();
    EXPECT_EQ(heard, std::string(100, 'a'));
}

TEST_F(Callbacks, ARenewedScopeKeepsItsOldDelegatesDead) {
    Scope launch;
    std::string heard;
    const Action stale{launch, [&] { heard += "stale "; }};
    launch.OnEnd([&] { heard += "first "; });
    launch.OnEnd([&] { heard += "second "; });
    // Runs the end handlers, last added first, and cuts off delegates made before; the scope
    // itself can be used again at once.
    launch.Renew();
    stale();
    Action(launch, [&] { heard += "fresh"; })();
    EXPECT_EQ(heard, "second first fresh");
}

TEST_F(Callbacks, TheBusDeliversNewestFirstUntilAGroupIsRemoved) {
    struct Ping {
        int value;
    };
    EventGroup older;
    EventGroup newer;
    std::vector<int> heard;
    older.AddListener<Ping>([&](const Ping& ping) { heard.push_back(ping.value); });
    newer.AddListener<Ping>([&](const Ping& ping) { heard.push_back(-ping.value); });
    EventBus::Send(Ping{1});
    newer.RemoveAllListeners();
    EventBus::Send(Ping{2});
    // As the newest listener it hears the third ping first, and clearing the bus keeps that ping
    // from the older one.
    older.AddListener<Ping>([](const Ping&) { EventBus::Clear(); });
    EventBus::Send(Ping{3});
    EXPECT_THAT(heard, ElementsAre(-1, 1, 2));
}

struct Done : StateNode {};
struct Passing : StateNode {
    void OnCreate(StateMachine& given) override { machine = &given; }
    // Changes state while the outer ChangeState is still running. The outer call must not make
    // this node current again when it resumes.
    void OnEnter() override { machine->ChangeState<Done>(); }
    void OnExit() override { machine->SetBlackboardValue("left", true); }
    StateMachine* machine = nullptr;
};

TEST_F(Callbacks, AStateMayMoveOnFromItsEntry) {
    StateMachine machine;
    machine.AddNode<Passing>();
    machine.AddNode<Done>();
    machine.ChangeState<Passing>();
    EXPECT_EQ(machine.CurrentNode(), "Kiln::Done");
    // Set in OnExit, so the node was properly left although its entry had not yet returned.
    EXPECT_TRUE(machine.GetBlackboardValue<bool>("left"));
}

TEST_F(Callbacks, ModuleStateStartsAfresh) {
    static PerModule<int> launches;
    *launches = 7;
    Restart();
    // The variable is static, yet a restart gives it a fresh, zeroed value.
    EXPECT_EQ(*launches, 0);
}

}  // namespace
}  // namespace Kiln
