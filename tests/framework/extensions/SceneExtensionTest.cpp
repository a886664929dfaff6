/*
 * Drives the scene helpers on live scene objects and checks positions, names, layers and files
 * afterwards. Helpers that walk a tree or look for a child log their failures, and the tests take
 * those errors with TakeErrors. Where a result depends on time or on frames, the test moves them
 * on itself with RunFor or Frames.
 */
#include "framework/FrameworkTest.h"
#include "framework/extensions/AnimatorExtension.h"
#include "framework/extensions/BuildPath.h"
#include "framework/extensions/GizmosCircle.h"
#include "framework/extensions/MethodExtension.h"
#include "framework/extensions/QualityOptions.h"
#include "framework/extensions/SavedScreenTool.h"
#include "framework/extensions/TransformExtension.h"
#include "platform/engine/input/KeyCode.h"
#include "platform/engine/render/Bitmap.h"
#include "platform/engine/scene/HostInput.h"

namespace KavriFramework {
namespace {

using namespace TransformExtension;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

class SceneExtensions : public FrameworkTest {
protected:
    static Ref<Transform> Make(std::string name, const Ref<Transform>& parent = nullptr) {
        return SceneObject::Create(std::move(name), parent)->GetTransform();
    }

    /// With one state, "Wave", a second long.
    static Ref<Animator> MakeAnimator() {
        const auto animator = SceneObject::Create("Head")->AddComponent<Animator>();
        animator->SetController(
            std::make_shared<AnimatorController>(AnimatorController{.layers = {{"Base", {{"Wave"}}}}}));
        return animator;
    }
};

TEST_F(SceneExtensions, AxisSettersWorkInTheirOwnSpaceAndKeepTheOtherAxes) {
    const auto parent = Make("Parent");
    const auto child = Make("Child", parent);
    // The parent's height and its scale of 4 on Y make world and local values differ, so a setter
    // that worked in the wrong space would be caught.
    SetAllLocal(parent, {10, 20, 30}, Vec3(0), {1, 4, 1});

    SetPosXZ(child, Vec2(3, 5));
    // Setting X and Z leaves the world height at the parent's 20. One local unit is then 4 world
    // units under the parent's scale, which gives 24.
    MoveLocalPosY(child, 1);
    EXPECT_EQ(child->Position(), Vec3(3, 24, 5));
    // The scale is set in world space: 2 divided by the parent's 4 is a local 0.5.
    SetScaleY(child, 2);
    EXPECT_EQ(child->LocalScale(), Vec3(1, 0.5f, 1));
    // Beyond 90 degrees, angles worked out from a rotation can come back as a different but equal
    // triple. The setters must give back 120 as it was set, even after Y has changed.
    SetLocalAngleX(child, 120);
    SetLocalAngleY(child, 30);
    EXPECT_EQ(child->LocalEulerAngles(), Vec3(120, 30, 0));

    const auto copy = MethodExtension::CopyTargetComponent(child);
    EXPECT_EQ(copy->Position(), Vec3(3, 24, 5));
    // A null transform is tolerated: the call just has to return.
    SetPosX(nullptr, 1);
}

TEST_F(SceneExtensions, SearchesAndWalksReachTheChildren) {
    const auto panel = Make("Panel");
    Make("First", panel);
    const auto button = Make(" OK Button ", panel);

    // The child's name has a blank at each end, which the default search overlooks. With false the
    // same search finds nothing and logs one error that quotes the wanted name in lower case.
    EXPECT_EQ(FindIgnoreCase(panel, "ok BUTTON"), button);
    EXPECT_FALSE(FindIgnoreCase(panel, "ok BUTTON", false));
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("Panel find child transform ok button (Ignore Case) failed")));
    // The number is the place among the siblings counted from 0, so the second child has 1. One of
    // the two blanks after it belongs to the name.
    EXPECT_THAT(GetScenePathStr(button, true), testing::EndsWith(" Panel\\1  OK Button "));

    SetAllChildLayer(panel, 31, [&](const Ref<Transform>& place) {
        // Throws for the panel and accepts everything else. The comma expression gives the
        // throwing branch a value of type bool. The error is logged, the panel keeps its layer and
        // the walk still reaches the children.
        return place != panel || (throw std::runtime_error("boom"), false);
    });
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("SetAllChildLayer() error:boom\n")));
    EXPECT_FALSE(MethodExtension::IsLayer(panel->GetSceneObject(), 1U << 31));
    EXPECT_TRUE(MethodExtension::IsLayer(button->GetSceneObject(), 1U << 31));

    // The children are switched off but not the panel itself.
    SetAllChildIsActive(panel, false);
    EXPECT_TRUE(IsAllChildIsInvisible(panel) && panel->Host().IsActiveSelf());
    ClearChild(panel);
    EXPECT_EQ(panel->ChildCount(), 0);
}

TEST_F(SceneExtensions, AFinishEventFiresOnceWhenTheStateEndsOrTheAnimatorIsGone) {
    std::vector<std::string> finished;
    const auto note = [&](const std::string& state) { finished.push_back(state); };
    const auto animator = MakeAnimator();
    // The second handler for the same state replaces this one, which would fail the test if it
    // ran.
    AnimatorExtension::AddFinishEvent(animator, "Wave", [](const std::string&) { FAIL(); });
    AnimatorExtension::AddFinishEvent(animator, "Wave", note);
    // The controller has no state of this name, so this handler can be called only because the
    // animator goes away.
    AnimatorExtension::AddFinishEvent(animator, "Never", note);

    RunFor(0.9);
    EXPECT_THAT(finished, IsEmpty());
    // The state lasts a second: nothing may be reported after 0.9 s, and one call must have come
    // by 1.4 s. Destroying the animator later must not report Wave again.
    RunFor(0.5);
    EXPECT_THAT(finished, ElementsAre("Wave"));
    Destroy(animator->GetSceneObject());
    RunFor(0.5);
    EXPECT_THAT(finished, ElementsAre("Wave", "Never"));
}

TEST_F(SceneExtensions, F1SavesTheScreenTwice) {
    SceneObject::Create("Tool")->AddComponent<SavedScreenTool>();
    HostInput::Push({.kind = HostInputEvent::Kind::KeyDown, .key = static_cast<int>(KeyCode::F1)});
    Frames(2);
    const std::string png = Files::Read(BuildPath::PersistentFolder() + "/onMobileSavedScreen.png");
    // Decoding shows that the file holds a whole picture and not just some bytes.
    EXPECT_EQ(DecodeImage(png).Height(), 1624);
    // Comparing inside EXPECT_TRUE keeps the bytes of two pictures out of a failure message.
    EXPECT_TRUE(png == Files::Read(BuildPath::DataFolder() + "/onPcSavedScreen.png"));
}

TEST_F(SceneExtensions, ACircleOutlineIsClosed) {
    const auto circle = SceneObject::Create("Circle")->AddComponent<GizmosCircle>();
    // Steps of 2 radians put points at 0, 2, 4 and 6 within a turn of about 6.28. Three lines join
    // them and a fourth leads back to the start at (1, 0, 0).
    circle->Theta = 2;
    std::vector<Vec3> ends;
    circle->DrawGizmos([&](Vec3 /*from*/, Vec3 to, Color) { ends.push_back(to); });
    // Stops the test on a wrong count, since back() on an empty list is undefined.
    ASSERT_EQ(ends.size(), 4U);
    EXPECT_EQ(ends.back(), Vec3(1, 0, 0));
}

TEST(QualityLevels, NeedEveryThresholdOfTheirTier) {
    // One value below its threshold lowers the level however high the others are: 2099 in place of
    // 2100 costs one level, and 799 in the second place leads to 0.
    EXPECT_EQ(QualityOptions::LevelFor(8, 3800, 2100), 3);
    EXPECT_EQ(QualityOptions::LevelFor(8, 3800, 2099), 2);
    EXPECT_EQ(QualityOptions::LevelFor(6, 8000, 3000), 1);
    EXPECT_EQ(QualityOptions::LevelFor(8, 799, 3000), 0);
}

}  // namespace
}  // namespace KavriFramework
