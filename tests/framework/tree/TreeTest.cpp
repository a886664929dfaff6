/*
 * Tests the life of tree nodes and singletons: creation under a parent, the one Ready call on the
 * next frame, disposal in order, and what remains after leaving a game, replacing a scene or
 * restarting. Small node types carry hooks that record when they run, and the tests step time by
 * hand with Frame, so nothing deferred happens until they ask for it. Ref handles turn empty once
 * their object is gone, which is how most tests see destruction. Work posted from other threads is
 * also covered, both for its order and for the tables it shares with the tree.
 */
#include <thread>

#include "framework/FrameworkTest.h"
#include "framework/messaging/MessageCenter.h"
#include "framework/scheduling/ServerTime.h"
#include "framework/scheduling/TimerManager.h"
#include "framework/tree/BaseController.h"
#include "framework/tree/PersistentSingleton.h"
#include "framework/tree/Singleton.h"
#include "framework/tree/SingletonComponent.h"

namespace KavriFramework {
namespace {

using namespace ITreeNodeExtend;
using testing::ElementsAre;
using testing::HasSubstr;

struct Plain : TreeNode<Plain> {
    // Any parameter makes Init fail, which lets a test create a refused node by passing one.
    bool Init(const std::any& parameter) override { return TreeNode::Init(parameter) && !parameter.has_value(); }
    bool Ready() override {
        onReady();
        return true;
    }
    bool Dispose(bool isForceClearAll) override {
        // The hook runs before the base class disposes the node, so a throw from it leaves the
        // base call undone.
        onDispose();
        return TreeNode::Dispose(isForceClearAll);
    }

    Action onReady;
    Action onDispose;
};
// Inherits the node base of Plain, yet creating one does not make it Plain::Instance().
struct SubPlain : Plain {};
struct Mono : TreeNodeMonoSingleton<Mono> {};

using Tree = FrameworkTest;

TEST_F(Tree, ChildrenGoInAscendingOrderAndOnlyCoreManagersStayWithoutForce) {
    std::vector<int> disposed;
    // Created out of order on purpose: disposal must follow DisposeOrder, giving -200, 0, 450, not
    // the order of creation.
    for (const int order : {450, -200, 0}) {
        const auto node = Create<Plain>(root);
        node->DisposeOrder = order;
        node->onDispose = [&disposed, order] { disposed.push_back(order); };
    }
    const auto center = MessageCenter::Instance();
    const auto serverTime = ServerTime::Instance();

    LeaveGame();
    Frame();

    EXPECT_THAT(disposed, ElementsAre(-200, 0, 450));
    EXPECT_FALSE(Plain::Instance());
    EXPECT_FALSE(serverTime);
    // ServerTime went with the game and is made anew on request, whereas MessageCenter stays the
    // same object.
    EXPECT_TRUE(ServerTime::Instance());
    EXPECT_EQ(MessageCenter::Instance(), center);

    // Force takes MessageCenter as well, and after that Instance() gives nothing instead of a new
    // one.
    root->Dispose(true);
    Frames(2);
    EXPECT_FALSE(center);
    EXPECT_FALSE(MessageCenter::Instance());
    EXPECT_EQ(GetCount(), 0);
    EXPECT_EQ(GetAllNodesTip(), "all nodes 0:\n");
}

TEST_F(Tree, ADisposeThatThrowsOrTakesASiblingLeavesTheRestToGoOnce) {
    const auto parent = Create<Plain>(root);
    std::vector<Ref<Plain>> children;
    std::vector<int> disposed;
    for (int order = 0; order < 4; ++order) {
        children.push_back(Create<Plain>(parent));
        children.back()->DisposeOrder = order;
        children.back()->onDispose = [&, order] {
            disposed.push_back(order);
            // Child 0 disposes child 2 from within its own hook, so 2 comes before 1 and must not
            // be visited again. Child 1 then throws, which is logged, and 3 still goes: 0, 2, 1,
            // 3.
            if (order == 0) children[2]->Dispose(false);
            if (order == 1) throw std::runtime_error("stuck");
        };
    }
    parent->Dispose(false);

    EXPECT_THAT(disposed, ElementsAre(0, 2, 1, 3));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("dispose error:stuck\n")));
}

TEST_F(Tree, ANodeRunsOnceOnTheNextFrameUnlessItsInitFailed) {
    std::vector<std::string> ran;
    // The hook can be set after Create because Ready waits for the next frame.
    Create<Plain>(root)->onReady = [&] {
        ran.push_back("first");
        // A node made while the frame runs its new nodes still gets its turn in that frame, even
        // though its maker throws right after.
        Create<Plain>(root)->onReady = [&] { ran.push_back("made meanwhile"); };
        throw std::runtime_error("boom");
    };
    EXPECT_FALSE(Create<Plain>(root, "refuse"));
    // Create returns nothing for a failed Init, but the node remains the instance and a child of
    // root; it just never becomes ready.
    const auto refused = Plain::Instance();
    refused->onReady = [&] { ran.push_back("refused"); };

    Frame();
    EXPECT_THAT(ran, ElementsAre("first", "made meanwhile"));
    Frames(2);
    EXPECT_EQ(ran.size(), 2U);
    EXPECT_EQ(refused->Parent().Get(), root.Get());
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr(".Run() error:boom\n")));
}

TEST_F(Tree, DisposingAnOlderNodeKeepsTheNewerAsTheInstance) {
    const auto older = Create<Plain>(root);
    const auto newer = Create<Plain>(root);
    // The newest node is the instance, so disposing an older one must not clear it.
    older->Dispose(false);
    EXPECT_EQ(Plain::Instance(), newer);
    newer->Dispose(false);
    EXPECT_FALSE(Plain::Instance());
}

TEST_F(Tree, OnlyTheDirectChildAndAncestorLookUpsAcceptSubclasses) {
    const auto top = Create<Mono>(root);
    const Ref<Plain> sub = Create<SubPlain>(top);
    // The tree is top, then sub, then leaf. Sub is a SubPlain, so no Plain instance exists until
    // leaf is made.
    EXPECT_FALSE(Plain::Instance());
    const auto leaf = Create<Plain>(sub);

    EXPECT_EQ(FindDirectChild<Plain>(top), sub);
    EXPECT_EQ(FindNodeFromParent<Plain>(leaf), sub);
    // Searching all descendants wants the exact type, so it passes over sub and finds leaf.
    EXPECT_EQ(FindNodeFromAllChild<Plain>(top), leaf);
    EXPECT_THAT(ToSelfAndAllChildString(top), top->NodeName() + " child 1:" + sub->NodeName() + " \n" +
                                                  sub->NodeName() + " child 1:" + leaf->NodeName() + " ");

    // A node can't take its ancestor or itself as a child, as either would close a loop.
    EXPECT_FALSE(leaf->AddChildNode(top));
    EXPECT_FALSE(leaf->AddChildNode(leaf));
    // Adding a node that has a parent moves it: leaf leaves the list of sub and hangs under top.
    EXPECT_TRUE(top->AddChildNode(sub->ChildList().front()));
    EXPECT_TRUE(sub->ChildList().empty());
    EXPECT_EQ(leaf->Parent().Get(), top.Get());
}

TEST_F(Tree, ADisposedNodeThatIsStillHeldShowsInTheDump) {
    const int before = GetCount();
    // A shared pointer keeps the object in memory after Dispose, unlike a Ref. The dump must name
    // it until the pointer is reset.
    auto held = Create<Plain>(root)->shared_from_this();
    const std::string name = held->NodeName();
    held->Dispose(false);
    Frame();
    EXPECT_THAT(GetAllNodesTip(), HasSubstr("\n" + name + "\n"));

    held.reset();
    EXPECT_THAT(GetAllNodesTip(), Not(HasSubstr(name)));
    EXPECT_EQ(GetCount(), before);
}

TEST_F(Tree, WiredChildrenJoinWithTheirParentAndADoubleDisposeCountsOnce) {
    const int before = GetCount();
    const auto parent = SceneObject::Create("Parent")->AddComponent<Mono>();
    const auto wired = SceneObject::Create("Wired")->AddComponent<Mono>();
    // Has to be filled before InitAndSetParent, which brings the listed children in along with
    // their parent.
    parent->DragMonoChildList().push_back(wired);
    ASSERT_TRUE(InitAndSetParent(parent, root, false));
    EXPECT_TRUE(wired->IsInit);
    // Joining the node tree leaves the transform hierarchy alone.
    EXPECT_FALSE(wired->GetTransform()->Parent());

    parent->Dispose(false);
    // The second call must not lower the count again, or it would end below its starting value.
    parent->Dispose(false);
    Frame();
    EXPECT_FALSE(parent);
    EXPECT_FALSE(wired);
    EXPECT_EQ(GetCount(), before);
}

TEST_F(Tree, TheChildrenOfANodeLostWithItsSceneAreStillDisposed) {
    const int before = GetCount();
    const auto inScene = SceneObject::Create("InScene")->AddComponent<Mono>();
    InitAndSetParent(inScene, root, false);
    bool disposed = false;
    Create<Plain>(inScene)->onDispose = [&] { disposed = true; };

    // Destroys the component with its scene, while its Plain child is no scene object and stays
    // behind. LeaveGame must still find that child.
    Scenes::Replace("Next", nullptr);
    Frames(2);
    ASSERT_FALSE(inScene);
    LeaveGame();
    Frames(2);

    EXPECT_TRUE(disposed);
    EXPECT_EQ(GetCount(), before);
}

TEST_F(Tree, PostsFromSeveralThreadsRunAHundredAFrameInArrivalOrder) {
    std::mutex turn;
    int posted = 0;
    std::vector<int> ran;
    {
        std::vector<std::jthread> threads;
        for (int thread = 0; thread < 5; ++thread) {
            threads.emplace_back([&] {
                for (int i = 0; i < 50; ++i) {
                    // Empty posts must not use up the hundred per frame; 250 of them are mixed in,
                    // and the first frame still runs 100 real ones.
                    TreeNodeRoot::AddCallRunOnceEventInMainThread(nullptr);
                    // Numbering and posting happen under one lock, so the numbers rise in the
                    // order of arrival. Without it a thread could take 5 and post after another's
                    // 6.
                    const std::lock_guard held(turn);
                    TreeNodeRoot::AddCallRunOnceEventInMainThread([&ran, number = posted++] {
                        ran.push_back(number);
                        // Throws after recording, so the total still reaches 100 in that frame if
                        // the queue goes on past the error.
                        if (number == 42) throw std::runtime_error("boom");
                    });
                }
            });
        }
    }
    // The threads were joined at the end of the block, so all 250 posts are queued by now.
    for (const std::size_t total : {100U, 200U, 250U}) {
        Frame();
        EXPECT_EQ(ran.size(), total);
    }
    EXPECT_TRUE(std::ranges::is_sorted(ran));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr(" CallRunOnceQueue() error:boom\n")));
}

TEST_F(Tree, ChangesToThePerFrameListCountFromTheNextFrame) {
    std::string calls;
    const Action second = [&] { calls += "b"; };
    const Action first = [&] {
        calls += "a";
        root->RemoveUpdateEvent(second);
    };
    // Adding second again moves it behind first instead of listing it twice. Frame one runs a and
    // b, since the removal counts from the next frame, and frame two runs a: "aba".
    for (const Action& callback : {second, first, second}) root->AddUpdateEvent(callback);
    Frames(2);
    EXPECT_EQ(calls, "aba");
}

TEST_F(Tree, WorkersKeepTheConnectionTableWhileTheTreeChanges) {
    std::jthread worker([] {
        for (int i = 0; i < 200; ++i) {
            const std::string unique = std::to_string(i);
            MessageCenter::Instance()->SendMessage("NetworkConnectionAdd", unique, "https://old/");
            // The same key again replaces the address, so the old one must not be found
            // afterwards. Key 7 is never removed and remains as the single entry.
            MessageCenter::Instance()->SendMessage("NetworkConnectionAdd", unique, "https://new/" + unique);
            if (i != 7) MessageCenter::Instance()->SendMessage("NetworkConnectionRemove", unique);
        }
    });
    for (int i = 0; i < 20; ++i) {
        Create<Plain>(root);
        MessageCenter::Instance()->AddListener("Other", [](const Message&) {});
        LeaveGame();
        Frame();
    }
    // The table is compared only after the worker has finished; before that its contents depend on
    // timing.
    worker.join();

    EXPECT_EQ(TreeNodeRoot::GetAllNetworkConnectionTip(), "AllNetworkConnection 1:\n7 https://new/7\n");
    EXPECT_TRUE(TreeNodeRoot::IsWebUrlConnect("https://new/7"));
    EXPECT_FALSE(TreeNodeRoot::IsWebUrlConnect("https://old/"));
}

struct Table : Singleton<Table> {
    void Init() override { ++inits; }
    int inits = 0;
};
struct Window : PersistentSingleton<Window> {};
struct Cover : PersistentSingleton<Cover> {};
struct Board : SingletonComponent<Board> {};
struct Controller : BaseController<Controller> {};

using Singletons = FrameworkTest;

TEST_F(Singletons, APlainOneLastsUntilItIsDisposedOrTheModuleEnds) {
    const auto first = Table::Instance();
    EXPECT_EQ(Table::Instance()->inits, 1);
    // Direct construction is refused while an instance exists.
    EXPECT_THROW(Table(), SingletonException);
    first->Dispose();
    const auto second = Table::Instance();
    EXPECT_NE(second, first);
    Restart();
    EXPECT_FALSE(second);
}

TEST_F(Singletons, PersistentOnesShareAHolderThatOutlivesTheScene) {
    const auto window = Window::Instance();
    Scenes::Replace("Next", nullptr);
    Frames(2);
    // Cover is first asked for after the scene change and still lands on the object that holds
    // Window.
    EXPECT_EQ(Cover::Instance()->GetSceneObject(), window->GetSceneObject());
    EXPECT_EQ(window->Name(), "游戏核心单例框架");
}

TEST_F(Singletons, ASecondComponentTakesOverOnlyOnceTheFirstIsGone) {
    const auto first = SceneObject::Create("First")->AddComponent<Board>();
    const auto second = SceneObject::Create("Second")->AddComponent<Board>();
    EXPECT_EQ(Board::Instance(), first);
    // Takes effect at once, without a frame in between, so the next line already sees the second
    // component.
    DestroyNow(first->GetSceneObject());
    EXPECT_EQ(Board::Instance(), second);
}

TEST_F(Singletons, AControllerIsMadeAnewAfterLeavingAGame) {
    const auto first = Controller::Instance();
    EXPECT_EQ(Controller::Instance(), first);
    LeaveGame();
    EXPECT_NE(Controller::Instance(), first);
}

}  // namespace
}  // namespace KavriFramework
