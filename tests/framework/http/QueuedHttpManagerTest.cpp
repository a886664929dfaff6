/*
 * Checks the queued client: how many requests run at once and in what order, how failures are
 * worded and sorted into refused or not, and what a teardown from within a callback leaves behind.
 * Most tests lower `maxRequestCount`, so that it is certain which requests run and which wait.
 * Callbacks leave their outcome in `heard` or a local list, whose order is part of what is
 * checked.
 */
#include "framework/http/QueuedHttpManager.h"

#include "HttpClientTest.h"

namespace KavriFramework {
namespace {

class QueuedClient : public HttpClientTest {
protected:
    static Ref<QueuedHttpManager> Client() { return QueuedHttpManager::Instance(); }
};

TEST_F(QueuedClient, TwentyFivePicturesRunTwentyAtATimeInTheOrderAskedFor) {
    // The delay of a second keeps the first twenty running at the half-second mark, when the
    // requested paths are counted.
    sandbox->SetFault({.path = "/", .kind = FaultKind::Delay, .value = 1});
    Texts ids;
    for (int i = 0; i < 25; ++i) {
        // Picture i is i + 1 wide, so the width proves that a callback got its own picture along
        // with its own index.
        const auto onFinish = [this](bool, const Ref<Texture>& texture, const std::string&, const std::any& index) {
            EXPECT_EQ(texture->Width(), std::any_cast<int>(index) + 1);
            heard.push_back(ToLogText(index));
        };
        ids.push_back(Client()->DownloadImage(Serve(fmt::format("/{}", i), Picture(i + 1)), onFinish, {.withObj = i}));
    }
    RunFor(0.5);
    EXPECT_THAT(TakeRequestedPaths(), SizeIs(20));

    // By now 0 to 19 run and 20 to 24 wait. Moving 22 and 24 forward puts the last named first:
    // 24, 22, 20, 21, 23. Cancelling 0 frees one place, which 24 takes, and cancelling 21 drops it
    // from the queue.
    Client()->ProcessingFirstByUrl({Https("/22"), Https("/24")});
    Client()->CancelRequest(Texts{ids[0], ids[21]});
    EXPECT_FALSE(TreeNodeRoot::IsWebUrlConnect(Https("/0")));
    Frames(2);
    EXPECT_THAT(TakeRequestedPaths(), ElementsAre("/24"));
    const Texts finished = Hear(23);
    ASSERT_THAT(finished, AllOf(SizeIs(23), Not(Contains(AnyOf("0", "21")))));
    // 24 started half a second after the first batch, so it ends after 1 to 19 and before 22, 20
    // and 23, which had to wait for that batch's places.
    EXPECT_THAT(Texts(finished.end() - 4, finished.end()), ElementsAre("24", "22", "20", "23"));
}

TEST_F(QueuedClient, FailuresAreWordedByHowTheyEndedAndFreeTheirPlace) {
    // With one place the outcomes come in the order of the calls, and a failure that kept its
    // place would block all that follow.
    Client()->maxRequestCount = 1;
    const std::string kept = folder / "kept";
    Files::Write(kept, "old");
    Client()->DownloadText(Https("/missing"), Note("a"), {.savePath = kept, .withObj = 7});
    Client()->Get(Stalled("/silent"), Note("b"));
    Client()->Get("no url",
                  [](bool, const std::string&, const std::any&) { throw std::runtime_error("broken handler"); });
    Client()->DownloadImage(Serve("/junk", "junk"), Note("c"), {.savePath = kept});
    Client()->PostForm(
        Route("/form", [](const auto& request) { return KilnSandbox::Response{.body = request.Text("k")}; }), Note("d"),
        {}, {{"k", "v"}}, Note("progress"));
    // The request with the broken handler leaves no note, yet "c" and "d" after it still come.
    EXPECT_THAT(Hear(5), ElementsAre("a|False|url:" + Https("/missing") +
                                         " error: Status Code=404-Not Found Message=not found|7",
                                     "b|False|url:" + Https("/silent") + " error:TimedOut|",
                                     StartsWith("c|False||url:"), "progress|100", "d|True|v|"));
    // Two failed downloads were given this path, and neither touched the older file.
    EXPECT_EQ(Files::Read(kept), "old");

    EXPECT_EQ(Client()->Get("", Note("e"), {}, {{"k", "v"}}), "");
    // Read without running a frame: the refusal is reported within the call itself.
    EXPECT_THAT(heard, ElementsAre("e|False|Get() error: url is empty!|"));
    EXPECT_THAT(TakeErrors(), AllOf(SizeIs(6), Contains(StartsWith("url:…(6 bytes) error:broken handler"))));
}

// A caller asks again for a picture that failed as the network does, but not for one refused for itself.
TEST_F(QueuedClient, APicturesFailureTellsWhetherThePictureItselfWasRefused) {
    Client()->maxRequestCount = 1;
    std::vector<bool> refusals;
    const auto onFinish = [&refusals](bool, const Ref<Texture>&, const DownloadFailure& failure, const std::any&) {
        refusals.push_back(failure.isRefused);
    };
    sandbox->SetFault({.path = "/huge", .kind = FaultKind::Huge});
    for (const std::string& url : {Https("/missing"), Serve("/junk", "junk"), Https("/huge")})
        Client()->DownloadImage(url, onFinish);
    EXPECT_TRUE(RunUntil([&] { return refusals.size() == 3; }));
    // The 404 is not held against the picture, while the body that is no picture and the huge one
    // are.
    EXPECT_THAT(refusals, ElementsAre(false, true, true));
    TakeErrors();
}

TEST_F(QueuedClient, ACallbackMayDisposeTheClientAndNoOtherFollows) {
    const std::string url = Serve("/text", "x");
    // Two places for three requests, so the teardown meets one request that is running and one
    // that still waits.
    Client()->maxRequestCount = 2;
    Client()->Get(url, [this](bool, const std::string&, const std::any&) { LeaveGame(); });
    Client()->Get(url, Note("running"));
    Client()->Get(url, Note("waiting"));
    EXPECT_THAT(Hear(0), IsEmpty());
    EXPECT_FALSE(TreeNodeRoot::IsWebUrlConnect(url));
    // The limit of 2 does not outlive the teardown; the client is back at twenty, which the first
    // test counts on.
    EXPECT_EQ(Client()->maxRequestCount, 20);
}

}  // namespace
}  // namespace KavriFramework
