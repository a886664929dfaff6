/*
 * Pins down the life of scene objects by letting a Probe component write each of its hooks into
 * one shared trace, which the tests compare as text. Order, omissions and repeats thus show up in
 * a single comparison. TakeTrace empties the trace as it reads it, so each check covers only what
 * happened since the one before. Frames run only when a test calls Frame(), which separates
 * immediate effects from those put off to the frame's end.
 */
#include "platform/base/PerModule.h"
#include "support/EngineTest.h"

namespace Kiln {
namespace {

using namespace testing;
using Scene = Testing::EngineTest;

PerModule<std::string> trace;

std::string TakeTrace() {
    return std::exchange(*trace, {});
}

class Probe : public Component {
public:
    Task<> Linger() {
        // A shared_ptr made from nullptr with a deleter still calls that deleter, at the end of
        // its life. It sits in the coroutine's frame, so the note appears as soon as the routine
        // is torn down, long before the wait is over.
        const std::shared_ptr<void> farewell(nullptr, [](void*) { *trace += "unwound "; });
        co_await Wait(100);
    }

    Ref<Probe> partner;
    Ref<SceneObject> outsider;
    int number = 0;
    Action onFrame;

private:
    void Note(const char* hook) { *trace += Name() + "." + hook + " "; }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnFirstFrame() override { Note("first"); }
    void OnFrame() override {
        // Runs before the note: a callback that throws leaves no "frame" in the trace, while one
        // that destroys its object still does.
        onFrame();
        Note("frame");
    }
    void OnLateFrame() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

    KILN_FIELDS(Probe, Component, partner, outsider, number)
};

Ref<Probe> MakeProbe(const std::string& name, const Ref<Transform>& parent = nullptr) {
    return SceneObject::Create(name, parent)->AddComponent<Probe>();
}

TEST_F(Scene, HooksRunInOrderAndDestructionWaitsForTheFrameEnd) {
    const Ref<Probe> probe = MakeProbe("a");
    EXPECT_EQ(TakeTrace(), "a.create a.enable ");
    // Destroy only marks the object, so it still gets its first full frame before the closing
    // hooks run. DestroyNow acts at once.
    Destroy(probe->GetSceneObject());
    EXPECT_TRUE(probe);
    Frame();
    EXPECT_EQ(TakeTrace(), "a.first a.frame a.late a.disable a.destroy ");
    EXPECT_FALSE(probe);
    EXPECT_EQ(Scenes::ObjectCount(), 0);
}

TEST_F(Scene, AHookMayDestroyItsOwnObjectOrThrowAndTheFrameGoesOn) {
    const Ref<Probe> doomed = MakeProbe("a");
    const Ref<Probe> thrower = MakeProbe("b");
    MakeProbe("c");
    Frame();
    // Drops the creation and first frame hooks, so the trace below holds one ordinary frame.
    TakeTrace();
    doomed->onFrame = [&] { DestroyNow(doomed->GetSceneObject()); };
    thrower->onFrame = [] { throw std::runtime_error("broken hook"); };
    Frame();
    // The destroyed object finishes the hook it is in, and its name must still be readable there.
    // The thrower loses only the rest of its own hook: its late hook and the other objects run on.
    EXPECT_EQ(TakeTrace(), "a.disable a.destroy a.frame c.frame b.late c.late ");
    EXPECT_THAT(TakeErrors(), ElementsAre("Probe::OnFrame() error:broken hook"));
}

TEST_F(Scene, ARoutineUnwindsWhenItsHostIsDeactivatedOrDestroyed) {
    const Ref<SceneObject> parent = SceneObject::Create("parent");
    const Ref<Probe> probe = MakeProbe("a", parent->GetTransform());
    probe->StartRoutine(probe->Linger());
    TakeTrace();
    parent->SetActive(false);
    // Reactivating does not revive the routine, so a second one is started for the destruction
    // below.
    parent->SetActive(true);
    probe->StartRoutine(probe->Linger());
    DestroyNow(parent);
    // In both cases the routine unwinds before the disable hook, while its host is still whole.
    EXPECT_EQ(TakeTrace(), "unwound a.disable a.enable unwound a.disable a.destroy ");
}

TEST_F(Scene, ACloneRemapsInnerReferencesAndCreatesInactiveChildrenLater) {
    const Ref<SceneObject> outsider = SceneObject::Create("outsider");
    const Ref<Probe> pattern = SceneObject::CreateTemplate("a")->AddComponent<Probe>();
    pattern->partner = MakeProbe("b", pattern->GetTransform());
    pattern->partner->GetSceneObject()->SetActive(false);
    pattern->outsider = outsider;
    pattern->number = 7;
    // Nothing under a template runs its hooks, not even active components.
    EXPECT_EQ(TakeTrace(), "");

    const Ref<Probe> copy = Instantiate(pattern);
    EXPECT_EQ(TakeTrace(), "a.create a.enable ");
    EXPECT_EQ(copy->number, 7);
    EXPECT_EQ(copy->outsider, outsider);
    // The reference to the child inside the pattern now points to the copy's own child, whereas
    // the outsider above is still the same object.
    EXPECT_EQ(copy->partner->GetTransform()->Parent(), copy->GetTransform());
    // An inactive child is not found by path and gets its create hook only when it is first
    // activated.
    EXPECT_FALSE(Scenes::Find("a/b"));
    copy->partner->GetSceneObject()->SetActive(true);
    EXPECT_EQ(TakeTrace(), "b.create b.enable ");
    EXPECT_EQ(Scenes::Find("a/b"), copy->partner->GetSceneObject());
}

TEST_F(Scene, ASceneChangeWaitsForTheFrameEndAndSparesPersistentObjects) {
    const Ref<SceneObject> passing = SceneObject::Create("passing");
    const Ref<SceneObject> lasting = SceneObject::Create("lasting");
    lasting->MakePersistent();
    const Ref<SceneObject> content = SceneObject::CreateTemplate("content");
    // The right side of an assignment is evaluated first, so b is created before a. The check
    // below finds both by name and does not depend on that.
    MakeProbe("a", content->GetTransform())->partner = MakeProbe("b", content->GetTransform());

    Scenes::Replace("Next", content);
    EXPECT_TRUE(passing);
    Frame();
    EXPECT_EQ(Scenes::CurrentName(), "Next");
    EXPECT_FALSE(passing);
    EXPECT_TRUE(lasting);
    // The children of the content become roots of the new scene, and the reference between them
    // leads to the new b.
    EXPECT_EQ(Scenes::Find("a")->GetComponent<Probe>()->partner->GetSceneObject(), Scenes::Find("b"));
}

TEST_F(Scene, TransformsAreLeftHandedAndKeepTheirWorldPoseOnRequest) {
    const Ref<Transform> parent = SceneObject::Create("parent")->GetTransform();
    const Ref<Transform> child = SceneObject::Create("child", parent)->GetTransform();
    child->SetLocalPosition({0, 0, 1});
    EXPECT_EQ(child->Position(), Vec3(0, 0, 1));
    parent->SetLocalEulerAngles({0, 90, 0});
    parent->SetLocalScale(Vec3(2));
    // The turn by 90 degrees carries the child's z axis onto x, and the scale doubles the
    // distance: (0, 0, 1) becomes (2, 0, 0).
    EXPECT_LT(glm::distance(child->Position(), Vec3(2, 0, 0)), 1e-5);
    // A parent placed under its own child would close a loop, so it is refused.
    EXPECT_THROW(parent->SetParent(child), std::logic_error);

    child->SetParent(nullptr);
    EXPECT_LT(glm::distance(child->LocalPosition(), Vec3(2, 0, 0)), 1e-5);
    EXPECT_EQ(child->LocalScale(), Vec3(2));
    // Angles come back between 0 and 360, so -30 reads as 330.
    EXPECT_LT(glm::distance(ToEuler(FromEuler({20, -30, 40})), Vec3(20, 330, 40)), 1e-3);
}

}  // namespace
}  // namespace Kiln
