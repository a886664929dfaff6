/*
 * Runs groups of downloads against a sandbox server and checks how they end: the state and
 * connection count of the items, their error texts, the paths requested and the time taken. A test
 * fills `items`, hands them to a sequential or parallel run and waits in Hear until the finish
 * handler has put the group into `finished` and a line into `heard`. The group works on the same
 * shared items that the fixture holds, so their states can be read while it runs and after it. A
 * test that runs several groups replaces or clears `items` between them.
 */
#include "framework/http/DownloadCollection.h"

#include "HttpClientTest.h"

namespace KavriFramework {
namespace {

using Group = DownloadCollection;
using Kind = Group::EFileType;
using Via = Group::EConnectType;

class GroupedDownloads : public HttpClientTest {
protected:
    void TearDown() override {
        // Takes the errors that the provoked failures have logged before the base teardown runs,
        // so that it does not find them.
        TakeErrors();
        HttpClientTest::TearDown();
    }

    /// Adds an item whose content is its path; one at a path that begins with "/bad" is not served.
    void Add(const std::string& path, Kind kind = Kind::Text, Via via = Via::KilnWebRequest) {
        // A Texture2D item gets a picture five pixels wide instead of its path, so the widths of
        // two such items add up to 10.
        if (!path.starts_with("/bad")) Serve(path, kind == Kind::Texture2D ? Picture(5) : path);
        items.push_back(std::make_shared<Group::DownloadData>(Https(path), kind, path, via));
    }

    Group::FinishHandler OnFinish() {
        return [this](const Group::CollectionPtr& group) {
            finished = group;
            heard.push_back("finished");
        };
    }

    // One text for each item, in the order of `items`: "Fail 3" is an item that has failed after
    // connecting three times, "Free 0" one that was not started.
    Texts States() const {
        Texts states;
        for (const auto& item : items)
            states.push_back(fmt::format("{} {}", EnumName(item->State), item->ConnectCount()));
        return states;
    }

    Group::DownloadItems items;
    Group::CollectionPtr finished;
};

TEST_F(GroupedDownloads, ASequenceRetriesOnceASecondAndEndsAtAFinalFailure) {
    for (const char* path : {"/a", "/bad", "/c"}) Add(path);
    const Seconds start = Clock::Now();
    Group::Instance()->DownloadSequence(OnFinish(), items, {}, 3);
    EXPECT_THAT(Hear(1), SizeIs(1));
    // Three attempts at /bad have two pauses of 1 s between them; what is left goes to the
    // requests and to the ten frames that Hear adds at its end.
    EXPECT_NEAR(Clock::Now() - start, 2.3, 0.2);
    // Hear has emptied `heard`, so a line found after these 3 s would be a second finish.
    RunFor(3);
    EXPECT_THAT(heard, IsEmpty());
    // /c stays free because the sequence ends at the item before it.
    EXPECT_THAT(States(), ElementsAre("Success 1", "Fail 3", "Free 0"));
    EXPECT_THAT(TakeRequestedPaths(), ElementsAre("/a", "/bad", "/bad", "/bad"));
    EXPECT_THAT(finished->GetAllErrorMsg(), ElementsAre("", HasSubstr("404"), ""));

    EXPECT_FALSE(finished->IsAllSuccess(false));
    // The order of these checks matters. After IsAllSuccess(false) the text of the first item can
    // still be read, while IsAllSuccess(true) on a group with a failure lets go of the files, and
    // the same item then returns null.
    EXPECT_THAT(finished->GetFile<std::string>(0), Pointee(Eq("/a")));
    EXPECT_FALSE(finished->IsAllSuccess(true));
    EXPECT_EQ(items[0]->GetFile<std::string>(), nullptr);
}

TEST_F(GroupedDownloads, AFileThatArrivesUnusableIsAskedForAgainAfterGrowingPausesAndThenFails) {
    Serve("/picture.mp3", Picture(5));
    Serve("/junk.png", "junk");
    // The server answers all three with a success status, and it is the content that does not fit
    // the kind: a picture asked for as a sound, and plain text asked for as a picture through
    // either client.
    for (const auto& [path, kind, via] : {std::tuple("/picture.mp3", Kind::AudioClip, Via::KilnWebRequest),
                                          std::tuple("/junk.png", Kind::Texture2D, Via::KilnWebRequest),
                                          std::tuple("/junk.png", Kind::Texture2D, Via::HttpTask)}) {
        items = {std::make_shared<Group::DownloadData>(Https(path), kind, path, via)};
        const Seconds start = Clock::Now();
        Group::Instance()->DownloadParallel(OnFinish(), items, 1, {}, 3);
        EXPECT_THAT(Hear(1), ElementsAre("finished")) << path;
        // Two pauses of 2 s and 4 s, where a failure of the network waits 1 s each time.
        EXPECT_NEAR(Clock::Now() - start, 6.2, 0.3) << path;
        EXPECT_THAT(States(), ElementsAre("Fail 3")) << path;
        // Marks the failure as one of a file that did arrive, as opposed to a connection that
        // failed.
        EXPECT_TRUE(items[0]->IsRefused()) << path;
        EXPECT_THAT(TakeRequestedPaths(), ElementsAre(path, path, path));
    }
}

// With a success status, a body over its limit is a file that arrived unusable.
TEST_F(GroupedDownloads, EachItemIsCutPastTheBodyLimitOfItsKindAndRetriedAsAFileThatArrivedUnusable) {
    Serve("/longest.txt", std::string(BodyLimit::kText, 'x'));
    Serve("/longer.txt", std::string(BodyLimit::kText + 1, 'x'));
    // The picture itself comes on top of a padding as long as the limit, so the body is over the
    // limit by the size of the picture.
    Serve("/large.png", Picture(5) + std::string(BodyLimit::kSmallPicture, '\0'));
    items = {std::make_shared<Group::DownloadData>(Https("/longest.txt"), Kind::Text),
             std::make_shared<Group::DownloadData>(Https("/longer.txt"), Kind::Text),
             std::make_shared<Group::DownloadData>(Https("/longer.txt"), Kind::Text, "", Via::HttpTask),
             std::make_shared<Group::DownloadData>(Https("/large.png"), Kind::Texture2D)};
    // Has to be set before the group starts. As a list picture the item is held to the smaller
    // picture limit, which its error text gives as 1048576 bytes.
    items.back()->Use = RequestUse::kListPicture;
    Group::Instance()->DownloadParallel(OnFinish(), items, 4, {}, 2);
    EXPECT_THAT(Hear(1), ElementsAre("finished"));
    EXPECT_THAT(States(), ElementsAre("Success 1", "Fail 2", "Fail 2", "Fail 2"));
    EXPECT_THAT(finished->GetAllErrorMsg(), ElementsAre("", HasSubstr("longer than the 524288 bytes allowed"),
                                                        HasSubstr("longer than the 524288 bytes allowed"),
                                                        HasSubstr("longer than the 1048576 bytes allowed")));
    for (const auto& item : {items[1], items[2], items[3]}) EXPECT_TRUE(item->IsRefused()) << item->Url;
}

TEST_F(GroupedDownloads, AParallelGroupKeepsItsLimitAndDeliversEveryKindThroughBothClients) {
    for (const Via via : {Via::KilnWebRequest, Via::HttpTask}) {
        // The path is the size of `items` before the item is added, so path and index agree: 0 to
        // 2 are file, text and picture through the first client, 3 to 5 the same through the
        // second.
        for (const Kind kind : {Kind::File, Kind::Text, Kind::Texture2D})
            Add(fmt::format("/{}", items.size()), kind, via);
    }
    // The fault is used up by the first request for /1, so the second attempt succeeds and the
    // item ends as "Success 2".
    sandbox->SetFault({.path = "/1", .kind = FaultKind::Status, .times = 1});
    std::vector<int> percents;
    Group::Instance()->DownloadParallel(OnFinish(), items, 2,
                                        [&](const Group::ProgressData& data) { percents.push_back(data.progress); });
    ASSERT_TRUE(RunUntil([&] {
        // Looked at whenever RunUntil asks, not just at the end. An item that pauses before a
        // retry counts towards the limit of two, as it keeps its place.
        EXPECT_THAT(States(), Contains(AnyOf(StartsWith("Download"), StartsWith("Wait"))).Times(Le(2)));
        return finished != nullptr;
    }));

    EXPECT_THAT(States(), ElementsAre("Success 1", "Success 2", "Success 1", "Success 1", "Success 1", "Success 1"));
    EXPECT_EQ(percents.back(), 100);
    // No two neighbouring reports are equal, so progress is reported when the percentage changes
    // and not at every frame.
    EXPECT_EQ(std::ranges::adjacent_find(percents), percents.end());
    for (const int index : {0, 1, 3, 4})
        EXPECT_THAT(finished->GetFile<std::string>(index), Pointee(fmt::format("/{}", index)));
    // Index 1 holds a text and index 6 is past the last item; asking either for a texture gives
    // null.
    EXPECT_FALSE(finished->GetFile<Texture>(1) || finished->GetFile<Texture>(6));
    const Ref<Texture> first = finished->GetFile<Texture>(2), second = finished->GetFile<Texture>(5);
    EXPECT_EQ(first->Width() + second->Width(), 10);
    // The two references do not keep the textures alive: once the group is cleared and a frame has
    // passed, both test false.
    finished->Clear();
    Frame();
    EXPECT_FALSE(first || second);
}

TEST_F(GroupedDownloads, ItemsThatCannotBeRequestedFailWithoutARequest) {
    Add("/sound", Kind::AudioClip, Via::HttpTask);
    items.push_back(std::make_shared<Group::DownloadData>("", Kind::File));
    Group::Instance()->DownloadParallel(OnFinish(), items, 2, {}, 1);
    // No frame has run since the call, so the group finishes inside DownloadParallel when none of
    // its items can be requested.
    EXPECT_THAT(heard, SizeIs(1));
    EXPECT_THAT(finished->GetAllErrorMsg(),
                ElementsAre(EndsWith("error:ConnectType or FileType Undefined"), EndsWith("url is empty!")));

    // A list with a null item makes no group: the handler is still called, with null. The count is
    // 2 because `heard` has not been emptied since the first run.
    Group::Instance()->DownloadSequence(OnFinish(), {nullptr});
    EXPECT_THAT(heard, SizeIs(2));
    EXPECT_EQ(finished, nullptr);
}

TEST_F(GroupedDownloads, AnItemCancelledWhileItWaitsFreesItsPlaceAndIsNotTriedAgain) {
    for (const char* path : {"/bad", "/b"}) Add(path);
    Group::Instance()->DownloadParallel(OnFinish(), items, 1);
    // Waits for the pause after the first failed attempt. With a limit of one, /b can start only
    // once the cancelled item gives up its place.
    ASSERT_TRUE(RunUntil([&] { return items[0]->State == Group::EDownloadState::Wait; }));
    Group::Instance()->CancelDownload({items[0]});
    // Long enough for the retry to have come if the cancel had not stopped it, which would show as
    // a second connection.
    RunFor(4);
    EXPECT_THAT(heard, SizeIs(1));
    EXPECT_THAT(States(), ElementsAre("Fail 1", "Success 1"));
    EXPECT_EQ(items[0]->ErrorMsg(), "Cancel " + Https("/bad"));
}

TEST_F(GroupedDownloads, ACancelAtAnyFrameFinishesTheGroupAtMostOnce) {
    for (int frames = 0; frames < 4; ++frames) {
        for (const bool cancelsAll : {false, true}) {
            items.clear();
            Add("/a", Kind::Texture2D);
            Add("/b");
            Group::Instance()->DownloadSequence(OnFinish(), items);
            Frames(frames);
            // Cancelling the first item fails the sequence, which then finishes once; cancelling
            // all its items ends it without a call. Hear empties `heard`, so one round does not
            // count into the next.
            Group::Instance()->CancelDownload(cancelsAll ? items : Group::DownloadItems{items[0]});
            EXPECT_THAT(Hear(0), SizeIs(cancelsAll ? 0 : 1)) << "after " << frames << " frames";
            EXPECT_FALSE(items[0]->IsSuccess());
        }
    }
}

}  // namespace
}  // namespace KavriFramework
