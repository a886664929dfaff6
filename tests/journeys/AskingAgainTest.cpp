#include <algorithm>

#include "games/quillon/postcards/PostcardJourney.h"
#include "support/Hearing.h"

namespace QuillonApp::Testing {
namespace {

using namespace testing;

/// The files that the start page fetches ahead for level 4 of the 90s: its song and song text, the picture of the
/// postcard that it rewards, and that card's snippet.
constexpr const char* kSong = "/quillon/audio/bicycle.mp3";
constexpr const char* kSongText = "/quillon/songs/2004.json";
constexpr const char* kCardPicture = "/quillon/postcards/101.jpg";
constexpr const char* kSnippet = "/quillon/postcards/101_snippet.mp3";

/// A server that fails one of those files, as a server in trouble does or as one in the wrong hands does, while the
/// player stays on the start page.
class AskingAgain : public PostcardJourney {
protected:
    AskingAgain() { options.display = KilnHost::Display::None; }

    std::size_t RequestsOf(const std::string& path) { return std::ranges::count(TakeRequestPaths(path), path); }
};

struct Failing {
    const char* how;
    const char* path;
    FaultKind kind;
    std::optional<double> value;
    /// In the first 20 s: three tries of three attempts after a failure of the network, one try after a refusal.
    std::size_t requests;
};

TEST_F(AskingAgain, AFileThatFailsOnTheStartPageIsAskedForAFewTimesAndAnewWhenItsLevelShowsAgainOrThePlayerTapsStart) {
    const Failing failures[] = {
        {"500", kSong, FaultKind::Status, {}, 9},
        {"404", kSongText, FaultKind::Status, 404, 9},
        {"500", kCardPicture, FaultKind::Status, {}, 9},
        {"404", kSnippet, FaultKind::Status, 404, 9},
        {"huge redirect", kCardPicture, FaultKind::HugeRedirect, {}, 3},
        {"empty redirect", kSongText, FaultKind::EmptyRedirect, {}, 9},
        {"endless redirect", kSnippet, FaultKind::EndlessRedirect, {}, 3},
    };
    for (const Failing& failing : failures) {
        const std::string row = fmt::format("{} {}", failing.path, failing.how);
        SCOPED_TRACE(row);
        Fault(failing.path, failing.kind, failing.value);
        Sandbox().TakeRequests();
        const std::uint64_t madeBefore = Sandbox().RedirectBodyBytes();
        Launch({});
        driver->Wait(20);
        const std::size_t requests = RequestsOf(failing.path);
        RecordProperty("requests " + row, std::to_string(requests));
        RecordProperty("redirectBodyBytes " + row, std::to_string(Sandbox().RedirectBodyBytes() - madeBefore));
        EXPECT_EQ(requests, failing.requests);
        driver->Wait(40);
        EXPECT_EQ(RequestsOf(failing.path), 0u) << "asked for again in the rest of the minute";
        EXPECT_EQ(driver->Scene(), "Start");

        // The player turns to another style and back, which shows the start page's level again.
        for (const char* style : {"T_00", "T_90"}) {
            driver->Tap("btn_style_change");
            driver->Wait(1);
            driver->Tap(style);
            driver->Wait(1);
        }
        driver->Wait(20);
        EXPECT_EQ(RequestsOf(failing.path), failing.requests) << "asked for anew when the level shows again";

        // The level's own download, which the player waits for.
        driver->Tap("btn_start");
        driver->Wait(10);
        EXPECT_EQ(RequestsOf(failing.path), 3u) << "asked for by the tap";
        Fault(failing.path, FaultKind::None);
        LeaveGame();
        TakeErrors();
    }
}

/// How a card received from a friend first shows: its picture and snippet fail while it shows, or its snippet comes
/// only after the player has closed it.
struct FirstShowing {
    const char* how;
    std::string path;
    FaultKind kind;
    std::optional<double> value;
    std::size_t requests;
    /// Seconds for which the card shows.
    double shown;
};

TEST_F(AskingAgain, ACardReopenedAsksForItsSnippetAnewAndPlaysIt) {
    const std::string picture = kPictures + "104.jpg";
    const std::string snippet = kPictures + "104_snippet.mp3";
    const FirstShowing showings[] = {
        {"500", kPictures + "104", FaultKind::Status, {}, 3, 15},
        {"huge redirect", kPictures + "104", FaultKind::HugeRedirect, {}, 3, 15},
        {"late", snippet, FaultKind::Delay, 3, 1, 1},
    };
    for (const FirstShowing& showing : showings) {
        SCOPED_TRACE(showing.how);
        Receive({104});
        Fault(showing.path, showing.kind, showing.value);
        OpenAlbum();
        Sandbox().TakeRequests();
        TapCell("receiveList", 0, {}, showing.shown);
        const std::vector<std::string> firstShowing = TakeRequestPaths(kPictures + "104");
        EXPECT_EQ(std::ranges::count(firstShowing, picture), showing.requests);
        EXPECT_EQ(std::ranges::count(firstShowing, snippet), showing.requests);

        Fault(showing.path, FaultKind::None);
        Tap("closeButton");
        driver->Wait(5);
        TapCell("receiveList", 0, {}, 0.5);
        const double loudness = Kiln::Testing::Hear([&] { driver->Wait(2); }).Level();
        RecordProperty(fmt::format("snippet loudness after {}", showing.how), std::to_string(loudness));
        EXPECT_EQ(RequestsOf(snippet), 1u) << "asked for anew";
        EXPECT_GT(loudness, 0.01) << "and played";
        EXPECT_TRUE(Part<UiImage>("ReceivePostcard.card1.LoadSuccess")->IsVisible());

        // Once heard, a card plays its snippet no more.
        Tap("closeButton");
        TapCell("receiveList", 0, {}, 2);
        EXPECT_EQ(RequestsOf(snippet), 0u);
        LeaveGame();
        TakeErrors();
    }
}

}  // namespace
}  // namespace QuillonApp::Testing
