/*
 * Checks single postcards once they are open: leafing through copies, saving, previewing, sharing,
 * sound and the loading of pictures. Most tests put cards on the server, open one through the
 * album and then follow it with taps. The share tests set faults on sending and on the details
 * that confirm it, to show that the reward comes exactly once whichever answer goes missing. The
 * later tests leave the pages aside and call the image loader directly, or measure the decoded
 * textures.
 */
#include <fstream>

#include "games/quillon/postcards/ImageLoaderHelper.h"
#include "games/quillon/postcards/PostcardDetailPage.h"
#include "games/quillon/postcards/PostcardJourney.h"
#include "games/quillon/server/QuilloHttpHelper.h"
#include "platform/engine/render/Texture.h"
#include "support/Hearing.h"

namespace QuillonApp::Testing {
namespace {

using testing::ElementsAre;
using testing::SizeIs;

class PostcardCards : public PostcardJourney {
protected:
    // Both numbers count from 0 in the order of the lists: series 0, index 1 is card 102. The card
    // must already be owned, since a card without copies has no page to open.
    void OpenCopies(int series, int index, KilnHost::Launch launch = {}) {
        OpenAlbum({}, std::move(launch));
        TapCell("seriesList", series, "cardSeriesButton");
        TapCell("cardList", index);
    }

    // Moves 450 pixels to the left, which brings the next card of the carousel to the front, and
    // gives it time to snap into place.
    void Swipe(double settle = 1) {
        driver->Drag({{650, 700}, {200, 700}}, 0.4);
        driver->Wait(settle);
    }

    std::string Url(const std::string& picture) { return Sandbox().GetAddresses().https + kPictures + picture; }

    // Searches the whole data folder for files that lie directly in a folder named "album", so the
    // result does not depend on where the game puts that folder. It is empty if nothing was saved.
    std::vector<std::filesystem::path> Album() {
        std::vector<std::filesystem::path> pictures;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(options.dataFolder)) {
            if (entry.path().parent_path().filename() == "album") pictures.push_back(entry.path());
        }
        return pictures;
    }

    // The game has to keep running while it is being heard, so the wait itself is what gets
    // recorded: a call takes `seconds` of the test's time.
    double Loudness(double seconds) {
        return Kiln::Testing::Hear([&] { driver->Wait(seconds); }).Level();
    }
};

/// The server sends every postcard picture 4096 pixels on a side.
class LargePostcardPictures : public PostcardCards {
protected:
    // Set in the constructor because that runs before the fixture's SetUp, while options can still
    // take effect.
    LargePostcardPictures() { options.largePictures = true; }
};

// The cases fit cards 660 pixels apart: the position is divided by 660, rounded, and wrapped by
// the count. 330 gives 0.5, which goes to 0, and 990 gives 1.5, which goes to 2. 1320 gives 2,
// which wraps to 0 of 2 cards. -660 gives -1, which must wrap to 2 and not stay negative.
TEST(PostcardCarousel, TheNearestCardIsInFrontWithTiesToEven) {
    EXPECT_EQ(PostcardDetailPage::CenterIndex(330, 3), 0);
    EXPECT_EQ(PostcardDetailPage::CenterIndex(990, 3), 2);
    EXPECT_EQ(PostcardDetailPage::CenterIndex(1320, 2), 0);
    EXPECT_EQ(PostcardDetailPage::CenterIndex(-660, 3), 2);
}

TEST_F(PostcardCards, TheCarouselLoopsAndOffersOnlyUnsentCopies) {
    Own({102, 102});
    // Wins a third copy and sends it straight to user 3, so the carousel holds two copies that can
    // be sent and one that is gone. The sent one is expected last.
    WithPostcards([](auto& server) { server.Send(1, server.Win(1, 102), 3); });
    OpenCopies(0, 1);
    Shot("postcard-carousel");
    EXPECT_EQ(TextOf("multiCardNum"), "1/3");
    Swipe();
    Swipe();
    Shot("postcard-carousel-sent");
    EXPECT_EQ(TextOf("multiCardNum"), "3/3");
    EXPECT_FALSE(IsVisible("sendButton") || IsVisible("previewButton"));
    Swipe();
    EXPECT_EQ(TextOf("multiCardNum"), "1/3");
    EXPECT_TRUE(IsVisible("sendButton"));

    // Closed in mid-scroll, it must not take itself for scrolling when it opens again.
    driver->Pointer(KILN_POINTER_DOWN, {650, 700});
    // The finger is left down on purpose, so that the view goes away while the carousel still
    // believes it is being dragged.
    for (const float x : {600, 550, 500}) driver->Pointer(KILN_POINTER_MOVE, {x, 700});
    Part("PostcardList")->Parent()->GetBehaviour<PostcardDetailPage>()->GetViewImpl()->RemoveFromParent();
    PostcardManager::Ins()->OpenPostcardDetailBoard(
        {.isSeries = true, .detailsData = {{{.templateId = 9, .postcardPic = Url("102.jpg")}}}});
    // The release arrives when another card is already on show. The enlarge button below must
    // respond all the same.
    driver->Pointer(KILN_POINTER_UP, {500, 700});
    driver->Wait(0.2);
    Tap("enlargeButton");
    EXPECT_TRUE(IsVisible("enlargeComp/card1"));
}

TEST_F(PostcardCards, TheNoteAfterSavingIsInThePlayersLanguage) {
    Own({103});
    OpenCopies(0, 2, {.language = kEnglish});
    Shot("postcard-single-en");
    EXPECT_EQ(Part<UiText>("SeriesPostcard.card3.city")->Text(), "City sent from");
    Tap("downloadButton", 0.3);
    EXPECT_TRUE(IsVisible("Saved to your photos"));
}

TEST_F(PostcardCards, SavingWritesTheCardWithoutItsPlaceholders) {
    Own({103});
    OpenCopies(0, 2);
    Shot("postcard-single");
    Tap("downloadButton", 0.3);
    EXPECT_TRUE(IsVisible("保存成功"));
    // The placeholders are left out of the saved picture alone; on the screen they must be back
    // afterwards.
    EXPECT_TRUE(IsVisible("card3/portrait"));

    ASSERT_THAT(Album(), SizeIs(1));
    std::ifstream file(Album()[0], std::ios::binary);
    const Bitmap saved = DecodeImage(std::string(std::istreambuf_iterator<char>(file), {}));
    ASSERT_EQ(std::pair(saved.Width(), saved.Height()), std::pair(600, 860));
    EXPECT_GT(saved.At(300, 280).r, 240) << "the picture's sun";
    // The first four points lie three pixels inside the middle of each edge of the 600 by 860
    // picture, so a card that was cut off or shifted when drawn would show there.
    for (const auto& [x, y] : {std::pair(3, 430), {596, 430}, {300, 3}, {300, 856}, {70, 794}})
        EXPECT_GT(saved.At(x, y).b, saved.At(x, y).r) << "the card's own blue at " << x << ", " << y;

    Tap("previewButton");
    EXPECT_FALSE(IsVisible("card3/portrait"));
    Shot("postcard-preview");
    Tap("previewButton", 2);
    Tap("enlargeButton");
    Shot("postcard-enlarged");
    Tap("enlargeCloseButton");
    EXPECT_TRUE(IsVisible("sendButton"));
}

TEST_F(PostcardCards, OnlyASuccessfulShareIsRewardedAndThatBeforeTheDetails) {
    Own({101});
    OpenCopies(0, 0);
    Tap("sendButton", 0.1);
    // The player backs out of the share, so nothing may be sent or credited.
    driver->Answer(false);
    driver->Wait(0.3);
    // Now the share succeeds but the server refuses the card. This must earn nothing either, which
    // the check after both attempts covers.
    Fault(kApi + "send", FaultKind::Status);
    Tap("sendButton", 0.1);
    driver->Answer(true, 3);
    driver->Wait(0.3);
    EXPECT_EQ(Player().BaseData.AcornN, 0);

    Fault(kApi + "send", FaultKind::None);
    // The sending works but the details that follow fail. The 5 acorns must not depend on them, so
    // they are expected while the card's page has closed without its usual ending.
    Fault(kApi + "details", FaultKind::Status);
    Tap("sendButton", 0.1);
    driver->Answer(true, 3);
    driver->Wait(2.5);
    EXPECT_EQ(Player().BaseData.AcornN, 5);
    EXPECT_FALSE(IsVisible("SeriesPostcard") || IsVisible("row1List") || IsVisible("sendSignCN"));

    // A single card gets its friend's portrait although no list redraws it.
    Fault(kApi + "details", FaultKind::None);
    TapCell("cardList", 0);
    EXPECT_TRUE(IsVisible("card1/portrait/portraitImage"));
}

TEST_F(PostcardCards, AnUnseenCardPlaysItsSnippetButNotAfterClosing) {
    Receive({104, 202});
    OpenAlbum();
    // The newest card comes first, so index 0 is 202 and index 1 is 104.
    TapCell("receiveList", 0, {}, 0.4);
    Shot("postcard-unwrapping");
    driver->Wait(2.2);
    EXPECT_GT(Loudness(0.5), 0.01);
    Tap("closeButton");
    EXPECT_LT(Loudness(0.5), 0.001);

    // The snippet is still on its way when the card is closed. Listening for 2 seconds afterwards
    // covers the moment of its arrival, at which it must stay silent.
    Fault(kPictures + "104_snippet", FaultKind::Delay, 2);
    TapCell("receiveList", 1);
    EXPECT_FALSE(IsVisible("downloadButton"));
    Tap("closeButton");
    EXPECT_LT(Loudness(2), 0.001);
}

TEST_F(PostcardCards, AShareWhoseAnswerIsLostIsRewardedOnce) {
    Own({101});
    OpenCopies(0, 0);
    // The card goes, and the answer is cut off.
    Sandbox().SetFault({.path = kApi + "send", .kind = FaultKind::Drop, .times = 1, .value = 0});
    Tap("sendButton", 0.1);
    driver->Answer(true, 3);
    driver->Wait(3);
    TakeErrors();
    EXPECT_EQ(Player().BaseData.AcornN, 5);
    EXPECT_FALSE(IsVisible("sendButton"));

    LeaveGame();
    // A new entry settles whatever was left open. The share was already rewarded, so the balance
    // must stay at 5.
    Relaunch();
    EXPECT_EQ(Player().BaseData.AcornN, 5);
}

TEST_F(PostcardCards, AShareThatTheGameLeavesUnansweredIsRewardedAtTheNextEntry) {
    Own({101});
    OpenCopies(0, 0);
    Sandbox().SetFault({.path = kApi + "send", .kind = FaultKind::Stall, .times = 1, .value = 0});
    Tap("sendButton", 0.1);
    driver->Answer(true, 3);
    // Half a second after the share the answer is still outstanding, so the game is left with the
    // reward undecided. The first entry below settles it and the second must add nothing.
    driver->Wait(0.5);
    LeaveGame();
    for (int entry = 0; entry < 2; ++entry) {
        Relaunch();
        driver->Wait(1);
        EXPECT_EQ(Player().BaseData.AcornN, 5);
        LeaveGame();
    }
    TakeErrors();
}

TEST_F(PostcardCards, AShareWhoseAnswersStayLostLetsThePlayerGoAndIsRewardedOnceAtTheNextEntry) {
    Own({101});
    OpenCopies(0, 0, {.language = LevelJourney::kEnglish});
    Sandbox().SetFault({.path = kApi + "send", .kind = FaultKind::Drop, .times = 1, .value = 0});
    // The details would tell the game that the card has gone. With them failing too it cannot
    // decide, so it must credit nothing yet, say so once and release the player.
    Fault(kApi + "details", FaultKind::Drop);
    TakeToasts();
    Tap("sendButton", 0.1);
    driver->Answer(true, 3);
    driver->Wait(QuilloHttpHelper::kAskingTime + QuilloHttpHelper::kAskAgainTime);
    EXPECT_THAT(TakeToasts(), ElementsAre("Loading failed. Please try again."));
    EXPECT_EQ(Player().BaseData.AcornN, 0);
    // The loading page has come down.
    Tap("closeButton");
    EXPECT_FALSE(IsVisible("sendButton"));
    TakeErrors();

    Fault(kApi + "details", FaultKind::None);
    for (int entry = 0; entry < 2; ++entry) {
        LeaveGame();
        Relaunch();
        driver->Wait(1);
        EXPECT_EQ(Player().BaseData.AcornN, 5);
    }
}

TEST_F(PostcardCards, CallersShareOneDownloadAndAnImageShowsWhatWasAskedLast) {
    Launch({});
    const Ref<ImageLoaderHelper> loader = ImageLoaderHelper::Ins();
    const Ref<UiImage> reused = New<UiImage>(), other = New<UiImage>();
    for (const Ref<UiImage>& image : {reused, other}) UiRoot::Get()->AddChild(image);
    std::vector<std::string> ends;
    const auto note = [&](std::string name) {
        // The name is copied because the callback runs long after `note` has returned, whereas
        // `ends` outlives the waits and is shared to record the order.
        return [&ends, name](bool isSuccess) { ends.push_back(name + (isSuccess ? " ok" : " failed")); };
    };

    Fault(kPictures + "201.jpg", FaultKind::Delay, 1);
    loader->LoadPicture(reused, Url("201.jpg"), note("first"));
    loader->LoadPicture(other, Url("201.jpg"), note("second"));
    // Asked for while the first picture is still loading. The late arrival of 201.jpg must not
    // replace this one, though its caller is still told of success. Without a callback, this
    // request leaves no entry in `ends`.
    loader->LoadPicture(reused, Url("201_small.jpg"));
    driver->Wait(1.5);
    EXPECT_THAT(TakeRequestPaths("201.jpg"), SizeIs(1));
    // The widths tell the two pictures apart: 330 for the small one, 720 for the full one.
    EXPECT_EQ(reused->GetTexture()->Width(), 330);
    EXPECT_EQ(other->GetTexture()->Width(), 720);

    // A picture that does not exist is tried three times, but its caller hears of the failure
    // once, and the image is hidden rather than left with its old picture.
    loader->LoadPicture(other, Url("missing.jpg"), note("third"));
    driver->Wait(3);
    EXPECT_FALSE(other->IsVisible());
    EXPECT_THAT(ends, ElementsAre("first ok", "second ok", "third failed"));
    EXPECT_THAT(TakeErrors(), SizeIs(3)) << "one for each attempt";
}

TEST_F(LargePostcardPictures, AreDecodedNoLargerThanTheyAreDrawn) {
    Receive({104});
    OpenAlbum();
    driver->Wait(1);
    Shot("postcard-large-picture-list");
    const Ref<UiComponent> cell = Part<UiList>("receiveList")->ItemAt(0);
    // A thumbnail as that server sends it is longer than a thumbnail may be, and is refused as a damaged file is.
    EXPECT_FALSE(cell->GetChild<UiImage>("LoadSuccess.Abbrev")->GetTexture());
    // Each is satisfied by an empty list, so the list must also be shown not to be empty.
    EXPECT_THAT(TakeErrors(),
                testing::AllOf(testing::Not(testing::IsEmpty()),
                               testing::Each(testing::HasSubstr("longer than the 1048576 bytes allowed"))));
    EXPECT_EQ(cell->GetChild<UiImage>("portrait.portraitImage")->GetTexture()->Size(), Vec2(68, 68));

    TapCell("receiveList", 0, {}, 4);
    EXPECT_EQ(Part<UiImage>("ReceivePostcard.card1.LoadSuccess")->GetTexture()->Size(), Vec2(544, 544));
    Tap("enlargeButton", 2);
    Shot("postcard-large-picture-enlarged");
    EXPECT_EQ(Part<UiImage>("enlargeComp.card1.LoadSuccess")->GetTexture()->Size(), Vec2(651, 651));
    // The textures checked above add up to 68 * 68 + 544 * 544 + 651 * 651 = 724,361 pixels, which
    // leaves some room below the limit.
    EXPECT_LT(Counter("downloadedPixels"), 1'000'000) << "one picture as the server sent it has 16.7 million";
}

TEST_F(PostcardCards, ANicknameIsDrawnAtThreeTimesItsSizeAndEndsWithItsImage) {
    Launch({});
    const Ref<UiText> name = New<UiText>();
    name->SetText("<b>囍</b>");
    name->SetColor({1, 0, 0, 1});
    const Ref<UiImage> image = New<UiImage>();
    image->SetSize({100, 40});
    ImageLoaderHelper::GetNicknameScreenshot(image, name);

    const Ref<Texture> texture = image->GetTexture();
    EXPECT_EQ(texture->Size(), Vec2(300, 120));
    const auto pixels = texture->Pixels().Pixels();
    // Counts pure, opaque red alone; blended pixels at the edges of the strokes do not match. This
    // shows that the text's colour reached the texture, while the transparent first pixel shows
    // that no background did.
    EXPECT_GT(std::ranges::count(pixels, Color32{255, 0, 0, 255}), 500);
    EXPECT_EQ(pixels.front().a, 0);
    image->Dispose();
    name->Dispose();
    // Holding a reference does not keep the texture alive. It belongs to the image, and the
    // reference turns false once the image has been disposed of.
    EXPECT_FALSE(texture);
}

}  // namespace
}  // namespace QuillonApp::Testing
