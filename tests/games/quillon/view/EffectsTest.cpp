/*
 * Follows flying objects from start to landing and checks how the freeze effect places its
 * particles. A flight hands back its object at once and reports the landing through a callback, so
 * the tests look at the object in between and wait for the callback with RunUntil. Much of the
 * checking is conversion between coordinate systems, in which y points down for the UI and up for
 * display objects.
 */
#include "games/quillon/QuillonTest.h"
#include "games/quillon/props/BoardProps.h"
#include "games/quillon/server/RequestStruct.h"
#include "games/quillon/view/UIFlyEfiice.h"
#include "games/quillon/view/UIHelper.h"

namespace QuillonApp {
namespace {

using Flights = QuillonTest;
using Particles = QuillonTest;

Vec2 ToDisplay(Vec2 point) {
    // The stage point (100, 300) is (100, -300) on display.
    return {point.x, -point.y};
}

TEST_F(Flights, APostcardStartsWithItsCornerOnTheStartSwellsInPlaceAndKeepsTheScreenStillUntilItArrives) {
    UIHelper::CreateGObject("postcard", "cardStyle1", 0)->Release();
    const Vec3 star{100, 300, 0};
    const Vec3 end{600, 1400, 0};
    bool arrived = false;
    const TweenObject flight = UIFlyEfiice::Ins()->FlyPostcard(
        RequestStruct::HttpDetailsData{.templateId = 1}, star, end, [&](Ref<UiObject>) { arrived = true; }, 1, 0, 1);
    const Ref<UiObject> card = flight.gObject;
    ASSERT_TRUE(card);
    const Vec2 size = card->Size();
    EXPECT_EQ(Vec2(card->DisplayPosition()), Vec2(100, -300));

    RunFor(0.25);
    EXPECT_NEAR(card->DisplayScale().x, 1.1f, 1e-4);
    // Scale works from the corner, so growing to 1.1 in place means that the corner moves back by
    // 0.05 of the size. The middle of the scaled card must still match the middle of the unscaled
    // one at the start.
    const Vec2 middle = Vec2(card->DisplayPosition()) + ToDisplay(size * card->DisplayScale() / 2.0f);
    EXPECT_NEAR(glm::distance(middle, ToDisplay(Vec2(star) + size / 2.0f)), 0, 0.01);
    // The point (5, 5) lies away from the card's path, so what is hit there is the mask.
    EXPECT_TRUE(UiRoot::Get()->ObjectAt({5, 5})) << "the mask is up";

    ASSERT_TRUE(RunUntil([&] { return arrived; }));
    EXPECT_FALSE(UiRoot::Get()->ObjectAt({5, 5}));
    // The reference turns false once its object is disposed, so the card does not outlive its
    // flight.
    EXPECT_FALSE(card);
    TakeErrors();  // The card has no picture to show.
}

TEST_F(Flights, ParticlesFlyOnTheCornerOfAGraphAsLargeAsTheScreen) {
    const Ref<SceneObject> particles = SceneObject::Create("particles");
    const Ref<UiRoot> root = UiRoot::Get();
    const Vec2 star{200, 1400};
    const Vec2 end = root->Size() / 2.0f;
    Ref<UiObject> landed;
    // The start is passed in stage coordinates and the end in those of the root, hence the one
    // conversion.
    const TweenObject flight = UIFlyEfiice::Ins()->Fly(particles, Vec3(root->LocalToStage(star), 0), Vec3(end, 0),
                                                       [&](Ref<UiObject> graph) { landed = graph; });
    const Ref<UiObject> graph = flight.gObject;
    EXPECT_EQ(graph->Size(), root->Size());
    EXPECT_EQ(graph->LocalToRoot(), star);

    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(landed); }));
    EXPECT_EQ(graph->LocalToRoot(), end);
    // A further frame would show a tween that still moves the graph after its callback.
    Frames(1);
    EXPECT_EQ(graph->LocalToRoot(), end) << "it stays where it has landed";
}

TEST_F(Particles, TheFreezeMakesOnlyItsOwnEffectsEachUntiltedAtItsParentsOrigin) {
    FrozenAction freeze;
    EXPECT_FALSE(freeze.CreatParticle("FX_Explode"));
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::StartsWith("未找到匹配的预制体名称: FX_Explode")));

    const Ref<SceneObject> pattern = Packages::LoadAssetSync<SceneObject>("xuehua")->Asset<SceneObject>();
    // The prefab gets an offset and a tilt first. With zeros in it, the checks below would pass
    // even if the effect kept the prefab's own placement.
    pattern->GetTransform()->SetLocalPosition({3, 4, 5});
    pattern->GetTransform()->SetLocalEulerAngles({0, 0, 30});
    const Ref<Transform> snow = freeze.CreatParticle("xuehua")->GetTransform();
    EXPECT_EQ(snow->LocalPosition(), Vec3(0));
    EXPECT_EQ(snow->LocalRotation(), kNoRotation);
    EXPECT_EQ(snow->LocalScale(), Vec3(150));
}

}  // namespace
}  // namespace QuillonApp
