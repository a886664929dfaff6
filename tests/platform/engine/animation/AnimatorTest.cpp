/*
 * Drives a small two-layer controller and reads the result from the X position of one animated
 * child. The fixture builds the object tree first and then hands the controller to the animator;
 * the tests set parameters or play states, let time run and look at the jaw. The clips and the
 * rest position use different ranges of X, so the number read tells which state is in charge. The
 * last two tests check controllers and key interpolation without a scene.
 */
#include "platform/engine/animation/Animator.h"

#include "support/EngineTest.h"

namespace Kiln::Testing {
namespace {

/// Moves "Jaw" from `from` to `to` along X in one second.
std::shared_ptr<const AnimationClip> Slide(std::string name, float from, float to) {
    const AnimationTrack track{.path = "Jaw", .keys = {{0, {from, 0, 0, 0}}, {1, {to, 0, 0, 0}}}};
    return std::make_shared<AnimationClip>(AnimationClip{std::move(name), {track}});
}

class Animation : public EngineTest {
protected:
    void OnStart() override {
        EngineTest::OnStart();
        const Ref<SceneObject> head = SceneObject::Create("Head");
        jaw = SceneObject::Create("Jaw", head->GetTransform())->GetTransform();
        // Lies outside the range of every clip, so -1 means that no clip holds the jaw.
        jaw->SetLocalPosition({-1, 0, 0});

        // Transitions refer to parameters and states by index, so these enumerators must keep the
        // order of the lists below.
        enum Parameter : std::size_t { kMouth, kWobble, kKick };
        enum BaseState : std::size_t { kRest, kShut, kOpen };
        enum ExtraState : std::size_t { kStill, kWobbling };
        AnimatorController controller;
        controller.parameters = {{"mouth", AnimatorParameterType::Int},
                                 {"wobble", AnimatorParameterType::Bool},
                                 {"kick", AnimatorParameterType::Trigger}};
        // A transition without a source state applies from any state. The 1.0f on the way from
        // shut to open is an exit time: a full pass of the clip must be over as well as the
        // condition met.
        controller.layers = {
            {"Base",
             {{"rest"}, {"shut", Slide("shut", 0, 10)}, {"open", Slide("open", 10, 0)}},
             {{std::nullopt, kShut, {{kMouth, AnimatorComparison::Equals, 1}}},
              {kShut, kOpen, {{kMouth, AnimatorComparison::Greater, 1}}, 1.0f},
              {kOpen, kRest, {{kKick}}}}},
            {"Extra",
             {{"still"}, {"wobbling", Slide("wobble", 100, 200), true}},
             {{kStill, kWobbling, {{kWobble}}}, {kWobbling, kStill, {{kWobble, AnimatorComparison::Equals, 0}}}}}};
        animator = head->AddComponent<Animator>();
        animator->SetController(std::make_shared<AnimatorController>(controller));
    }

    float JawX() const { return jaw->LocalPosition().x; }

    Ref<Transform> jaw;
    Ref<Animator> animator;
};

TEST_F(Animation, TransitionsWaitForTheirConditionsAndExitTime) {
    animator->SetInteger("mouth", 1);
    RunFor(0.5);
    // Half of the way from 0 to 10. The condition for shut still holds in each frame, so this also
    // shows that a state is not entered again from itself.
    EXPECT_NEAR(JawX(), 5, 0.3);
    animator->SetInteger("mouth", 2);
    RunFor(0.4);
    // Only 0.9 s of the one-second clip have played, so the exit time holds the transition back
    // although mouth is already 2.
    EXPECT_TRUE(animator->CurrentState(0).IsName("Base.shut"));
    RunFor(1.5);
    EXPECT_TRUE(animator->CurrentState(0).IsName("open"));
    EXPECT_GT(animator->CurrentState(0).normalizedTime, 1);
    // Open does not loop, so past its end it stays at its last key.
    EXPECT_EQ(JawX(), 0);

    animator->SetTrigger("kick");
    Frame();
    // The transition that a trigger sets off also uses it up.
    EXPECT_FALSE(animator->GetBool("kick"));
    EXPECT_EQ(JawX(), -1);
}

TEST_F(Animation, ALaterLayerCoversAnEarlierOneUntilItLetsGo) {
    EXPECT_FALSE(animator->Play("missing"));
    // The second argument is where in the clip to start: 1 is its end, hence X is 10 after one
    // frame.
    EXPECT_TRUE(animator->Play("shut", 1));
    Frame();
    EXPECT_EQ(JawX(), 10);
    animator->SetBool("wobble", true);
    RunFor(2.25);
    // The looping clip is a quarter into its third pass: 100 + 0.25 * 100 = 125.
    EXPECT_NEAR(JawX(), 125, 3);
    animator->SetBool("wobble", false);
    Frame();
    EXPECT_EQ(JawX(), 10);
}

TEST_F(Animation, ACloneMovesItsOwnChildren) {
    const Ref<Animator> clone = Instantiate(animator);
    clone->Play("shut", 1);
    Frame();
    // Track paths are resolved beneath the animator's own object, so the copy finds its own Jaw.
    EXPECT_EQ(clone->GetTransform()->Find("Jaw")->LocalPosition().x, 10);
    EXPECT_EQ(JawX(), -1);
}

TEST(Animators, RefuseAControllerWhoseTransitionsReferToWhatItLacks) {
    const auto withTransition = [](AnimatorTransition transition) {
        return std::make_shared<AnimatorController>(
            AnimatorController{.parameters = {{"on", AnimatorParameterType::Bool}},
                               .layers = {{"Base", {{"rest"}, {"moving"}}, {std::move(transition)}}}});
    };
    Animator animator;
    EXPECT_NO_THROW(animator.SetController(withTransition({0, 1, {{0}}})));
    // With two states and one parameter the valid indices are 0 and 1 for states and 0 for
    // parameters. The cases break the target, the source and a second condition in turn.
    for (const AnimatorTransition& wrong :
         {AnimatorTransition{0, 2}, AnimatorTransition{2, 1}, AnimatorTransition{std::nullopt, 1, {{0}, {1}}}}) {
        EXPECT_THROW(animator.SetController(withTransition(wrong)), std::invalid_argument);
    }
}

TEST(AnimationTracks, InterpolateAsTheirKindSays) {
    AnimationTrack track{.keys = {{.time = 1, .outTangent = Vec4(4)}, {.time = 3, .value = Vec4(8)}}};
    EXPECT_EQ(track.Sample(0).x, 0);
    EXPECT_EQ(track.Sample(2).x, 4);
    EXPECT_EQ(track.Sample(9).x, 8);
    track.interpolation = KeyInterpolation::Step;
    EXPECT_EQ(track.Sample(2.9f).x, 0);
    track.interpolation = KeyInterpolation::Cubic;
    // The keys are 2 s apart, so halfway the Hermite curve gives 0.5 * 8 from the values plus
    // 0.125 * 2 * 4 from the outgoing tangent, which is 5.
    EXPECT_EQ(track.Sample(2).x, 5);

    // The second key is a quarter turn about Y, written with the opposite sign.
    const AnimationTrack turn{.property = AnimatedProperty::LocalRotation,
                              .keys = {{0, {0, 0, 0, 1}}, {1, {0, -0.70711f, 0, -0.70711f}}}};
    // Half of a quarter turn is 45 degrees, and y is the sine of half that angle. Without flipping
    // the sign of one key the rotation would go the long way round, and y would be near -0.92.
    EXPECT_NEAR(turn.Sample(0.5f).y, 0.38268, 1e-4);
}

}  // namespace
}  // namespace Kiln::Testing
