/*
 * Checks a pool of text labels that prefers to hand back an idle label already showing the wanted
 * text. The tests follow labels through Get and Release: reuse, the choice of which label to
 * repaint when the pool is full, texts changed by the user, refused objects and the end of the
 * game. Since Get lets a frame pass, the order of the calls is also the order in time that the
 * pool sees.
 */
#include "framework/pools/TextLabelPool.h"

#include "framework/FrameworkTest.h"

namespace KavriFramework {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using Label = TextLabelPool::Label;

class TextLabels : public FrameworkTest {
protected:
    void OnStart() override {
        FrameworkTest::OnStart();
        pool = TextLabelPool::Instance();
        pattern = SceneObject::CreateTemplate("Glyph")->AddComponent<TextRenderer>();
    }

    /// A frame passes, so that no two labels are handed out at the same time.
    Label Get(const std::string& text) {
        const Label label = pool->GetTextLabelFromPool(pattern, text);
        EXPECT_EQ(label->GetText(), text);
        EXPECT_TRUE(label->IsActiveAndEnabled());
        Frame();
        return label;
    }

    void Release(std::initializer_list<Label> labels) {
        for (const Label& label : labels) pool->ReleaseToPool(label);
    }

    Ref<TextLabelPool> pool;
    Label pattern;
};

TEST_F(TextLabels, AnIdleLabelComesBackForItsOwnTextOnlyOnce) {
    const Label a = Get("A");
    // Moved away from the pool first, so that "Child:1" in the log shows that the release brought
    // it back. "FreeCount:1" shows that the second release of the same label did not count.
    a->GetTransform()->SetParent(nullptr);
    Release({a, a});
    EXPECT_FALSE(a->IsActiveAndEnabled());
    EXPECT_THAT(TakeLog(), Contains(HasSubstr("Release Glyph maxSize:500 FreeCount:1 UsedCount:0 Child:1\n")));
    // The idle label shows "A", and the pool is far from its limit of 500, so another text gets a
    // label of its own.
    EXPECT_FALSE(Get("B") == a);
    EXPECT_TRUE(Get("A") == a);
    EXPECT_FALSE(Get("A") == a);
}

TEST_F(TextLabels, AFullPoolRepaintsTheLeastUsedAndThenTheLongestIdleButOnlyForAKnownText) {
    pool->InitPool(pattern, 4);
    Get("A");
    const Label often = Get("B");
    Release({often});
    Get("B");
    const Label older = Get("C");
    const Label newer = Get("D");
    // `often` has been handed out twice, the other two once. `newer` is released first, yet
    // `older` is repainted before it, because it was handed out earlier.
    Release({newer, older, often});

    // All four places are taken, but "E" is unknown to the pool, so a new label is made and no
    // idle one is repainted.
    const Label fresh = Get("E");
    EXPECT_FALSE(fresh == often || fresh == older || fresh == newer);
    // "A" is known and its own label is in use, so idle labels are repainted: fewest uses first,
    // then the one handed out longest ago.
    for (const Label& expected : {older, newer, often}) EXPECT_TRUE(Get("A") == expected);
}

TEST_F(TextLabels, ALabelWhoseTextWasChangedIsFreedAndShowsTheRightTextAgain) {
    const Label a = Get("A");
    const Label b = Get("B");
    a->SetText("B");
    b->SetText("unknown");
    // Both labels are freed although a single error is logged, and each comes back for the text it
    // was first fetched with.
    Release({a, b});
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("TextLabelPool ReleaseToPool() text is changed")));
    EXPECT_TRUE(Get("A") == a);
    EXPECT_TRUE(Get("B") == b);
}

TEST_F(TextLabels, StrangersAreRefusedAndDestroyedLabelsForgotten) {
    DestroyNow(Get("A")->GetSceneObject());
    // Get checks that the label is active, so a destroyed one handed out again would fail here.
    Get("A");
    Release({nullptr, pattern});
    EXPECT_FALSE(pool->GetTextLabelFromPool(nullptr, "A"));
    EXPECT_THAT(TakeErrors(),
                ElementsAre(HasSubstr("obj is null"), HasSubstr("obj is not in pool"), HasSubstr("template is null")));
}

TEST_F(TextLabels, LeavingTheGameDestroysLabelsWhereverTheyWerePlaced) {
    const auto board = SceneObject::Create("Board");
    // The board is made persistent so that the label's end is the pool's doing and does not follow
    // from its parent being destroyed.
    board->MakePersistent();
    const Label placed = Get("A");
    placed->GetTransform()->SetParent(board->GetTransform());
    LeaveGame();
    Frame();
    EXPECT_FALSE(placed);
}

}  // namespace
}  // namespace KavriFramework
