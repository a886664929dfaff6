/*
 * Steps tweens through simulated frames and checks the values they write and the callbacks they
 * raise. The fixture's own tweens share one float, read and written through lambdas, and a list of
 * notes that keeps callbacks in the order they fire. Expected values follow from a linear ease at
 * 60 frames a second: 30 frames are half a second.
 */
#include "platform/engine/tween/Tween.h"

#include "platform/base/Scope.h"
#include "support/EngineTest.h"

namespace Kiln {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Tweens : public Testing::EngineTest {
protected:
    Tween ValueTo(float end, Seconds duration, const TweenTarget& target = nullptr) {
        return Tween::To(
                   target, [this] { return value; }, [this](float now) { value = now; }, end, duration)
            .SetEase(Ease::Linear);
    }
    Action Note(std::string what) {
        return [this, what] { notes.push_back(what); };
    }
    // Taking the tween by value keeps it in the coroutine's frame while suspended. The note is
    // added on resumption, so a routine that is ended while waiting leaves none.
    Task<> Await(Tween tween) {
        co_await tween;
        notes.push_back("resumed");
    }

    float value = 0;
    std::vector<std::string> notes;
};

TEST(Eases, FollowTheStandardCurves) {
    const std::tuple<Ease, float, float> cases[] = {
        {Ease::OutQuad, 0.5f, 0.75f},        {Ease::OutSine, 0.5f, 0.70711f},      {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutQuart, 0.75f, 0.96875f}, {Ease::InOutQuint, 0.25f, 0.015625f}, {Ease::InBack, 0.5f, -0.0877f},
        {Ease::OutBack, 0.5f, 1.0877f}};
    for (const auto& [ease, at, expected] : cases)
        EXPECT_NEAR(Eased(ease, at), expected, 1e-4) << static_cast<int>(ease);
}

TEST(TweenPaths, AreTravelledAtConstantSpeedThroughTheirPoints) {
    const TweenPath corner({{0, 0, 0}, {30, 0, 0}, {30, 10, 0}}, PathKind::Linear);
    // The path is 30 + 10 = 40 long, so its middle lies 20 along the first leg, not at the corner.
    EXPECT_NEAR(corner.At(0.5f).x, 20, 1e-3);
    const TweenPath arch({{0, 0, 0}, {10, 10, 0}, {20, 0, 0}}, PathKind::CatmullRom);
    EXPECT_NEAR(arch.At(0.5f).y, 10, 1e-3);
    EXPECT_GT(arch.At(0.25f).y, arch.At(0.25f).x);
    EXPECT_EQ(TweenPath({{1, 1, 1}, {1, 1, 1}}, PathKind::CatmullRom).At(0.5f), Vec3(1));
}

TEST_F(Tweens, ReadTheirStartAfterTheDelayAndCallBackInOrder) {
    ValueTo(10, 0).OnUpdate(Note("update")).OnComplete(Note("complete")).OnKill(Note("kill"));
    EXPECT_EQ(value, 0);
    Frame();
    EXPECT_THAT(notes, ElementsAre("update", "complete", "kill"));

    ValueTo(40, 1).SetDelay(1);
    Frames(30);
    // Set during the delay, so it is the start: half a second after the delay the tween is halfway
    // from 20 to 40, at 30. A start read at creation, 10, would give 25.
    value = 20;
    Frames(60);
    EXPECT_NEAR(value, 30, 0.01);
}

TEST_F(Tweens, SequencesRunTheirPartsInTurnAndLoop) {
    Frame();
    Tween::Sequence()
        .Append(ValueTo(10, 0.5).OnComplete(Note("first")))
        .AppendInterval(0.5)
        .AppendCallback(Note("pause"))
        .Append(ValueTo(20, 1))
        .SetLoops(2)
        .OnComplete(Note("all"));
    // At 1.5 s the second tween is halfway from 10 to 20. At 2.25 s the second loop is 0.25 s old
    // and has started from 0 again, which gives 5.
    Frames(90);
    EXPECT_NEAR(value, 15, 0.01);
    Frames(45);
    EXPECT_NEAR(value, 5, 0.01);
    RunFor(2);
    EXPECT_EQ(value, 20);
    EXPECT_THAT(notes, ElementsAre("first", "pause", "first", "pause", "all"));
}

TEST_F(Tweens, EndlessYoyoPausesAndIsKilledById) {
    ValueTo(10, 1).SetLoops(-1, LoopKind::Yoyo).SetSnapping().SetId("bob").OnKill(Note("kill"));
    // 77 frames are about 1.28 s, so the way back has reached about 7.2, snapped to 7.
    Frames(77);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(Tween::PauseAll(), 1);
    Frames(30);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(Tween::KillById("other"), 0);
    EXPECT_EQ(Tween::KillById("bob"), 1);
    EXPECT_THAT(notes, ElementsAre("kill"));
}

TEST_F(Tweens, AKeptTweenCanRewindItselfOnCompletionAndPlayAgain) {
    Tween fade = ValueTo(10, 1).SetAutoKill(false);
    fade.OnComplete([&] {
        notes.push_back("done");
        // Rewinding inside its own completion must also leave the tween stopped, or the value
        // would move in the next 2 s.
        fade.Rewind();
    });
    fade.Complete();
    RunFor(2);
    EXPECT_EQ(value, 0);
    fade.Restart();
    RunFor(2);
    EXPECT_THAT(notes, ElementsAre("done", "done"));
}

TEST_F(Tweens, DieSilentlyWithTheirTargetAndEndTheRoutinesThatWait) {
    Scope target;
    const Routine orphaned = Routine::Start(Await(ValueTo(1, 1, &target).OnComplete(Note("complete"))));
    const Tween doomed = ValueTo(1, 1);
    const Routine cut = Routine::Start(Await(doomed));
    target.End();
    doomed.Kill();
    RunFor(2);
    EXPECT_FALSE(orphaned.IsRunning() || cut.IsRunning());
    EXPECT_THAT(notes, IsEmpty());
    EXPECT_EQ(value, 0);

    Routine::Start(Await(ValueTo(1, 1)));
    RunFor(2);
    EXPECT_THAT(notes, ElementsAre("resumed"));
}

TEST_F(Tweens, APunchSwingsBothWaysAndComesHome) {
    Frame();
    const Ref<Transform> transform = SceneObject::Create("Target")->GetTransform();
    transform->SetLocalPosition({100, 0, 0});
    Tween::Punch(transform, {5, 0, 0}, 0.5);
    Frames(6);
    EXPECT_NEAR(transform->LocalPosition().x, 105, 0.01);
    Frames(6);
    EXPECT_LT(transform->LocalPosition().x, 100);
    // The swing lasts 0.5 s, so it is over by now and must end at exactly 100, without a rounding
    // rest.
    RunFor(1);
    EXPECT_EQ(transform->LocalPosition().x, 100);
}

}  // namespace
}  // namespace Kiln
