/*
 * Checks what the callers of the frame client hear for the ways in which a request can end, and
 * what the client sends, logs and saves. The fixture's Get hooks up callbacks that write their
 * arguments into `heard`, so a test compares outcomes and their order as plain texts, and Hear
 * empties the list for the next step. Failures are also logged as errors; a test that provokes
 * them takes and counts them with TakeErrors. The check for silence after a dispose is shared by
 * two fixtures that differ in their time source.
 */
#include "framework/http/HttpManager.h"

#include "HttpClientTest.h"
#include "framework/http/HttpTaskManager.h"
#include "framework/http/QueuedHttpManager.h"
#include "framework/resources/ResManager.h"
#include "platform/engine/audio/AudioClip.h"

namespace KavriFramework {
namespace {

class FrameClient : public HttpClientTest {
protected:
    static Ref<HttpManager> Client() { return HttpManager::Instance(); }

    // Returns the id that CancelRequest takes. A reply brings two lines, first from the success or
    // the error callback and then from the full one, which is why tests wait for Hear(2).
    std::string Get(const std::string& url, bool isCheckTimeout = true) {
        const auto onFull = [this](const HttpResponse& reply) {
            heard.push_back(fmt::format("full|{}|{}", reply.errno_, reply.data.text));
        };
        return Client()->GetRequest(url, {},
                                    {.onSuccess = Note("success"),
                                     .onError = Note("error"),
                                     .onFullResponse = onFull,
                                     .isCheckTimeout = isCheckTimeout});
    }

    void ExpectSilenceAfterADispose() {
        const std::string url = Serve("/reply", R"({"errno":0})");
        const std::string picture = Serve("/picture", Picture(600));
        // At every stage of a request: unsent, under way, answered, being decoded.
        for (int frames = 0; frames < 6; ++frames) {
            Get(url);
            // This request gets no answer, so one is under way in whichever frame the game is
            // left.
            Get(Stalled("/silent"));
            Client()->DownloadImage(picture, Note("picture"), Note("error"));
            Frames(frames);
            // Lines that came before the leave are legitimate; what counts is that none follows
            // it.
            heard.clear();
            LeaveGame();
            // Brings the client back up after the leave, so that the next round and the request
            // after the loop can use it.
            Client()->InitSelf();
            Frames(20);
            EXPECT_THAT(heard, IsEmpty()) << "after " << frames << " frames";
            EXPECT_FALSE(TreeNodeRoot::IsWebUrlConnect(Https("/silent")));
        }
        // Shows that six rounds of leaving and starting have left a client that still answers.
        Get(url);
        EXPECT_THAT(Hear(2), SizeIs(2));
    }
};

class ThreadedFrameClient : public FrameClient {
protected:
    // Set in the constructor because googletest calls SetUp after it, by which time the options
    // have to be complete.
    ThreadedFrameClient() { options.timeSource = nullptr; }
};

TEST_F(FrameClient, EachOutcomeReachesTheRightCallbacksOnce) {
    // With errno 0 the success callback gets the whole body and the full one just the text of
    // `data`. Any other number goes to the error callback together with the server's own `error`
    // text.
    Get(Serve("/good", R"({"errno":0,"data":{"a":1}})"));
    EXPECT_THAT(Hear(2), ElementsAre(R"(success|{"errno":0,"data":{"a":1}})", R"(full|0|{"a":1})"));
    Get(Serve("/declined", R"({"errno":3,"error":"no"})"));
    EXPECT_THAT(Hear(2), ElementsAre("error|3|no", "full|3|"));
    // A reply that the server declines in good form is not logged as an error.
    EXPECT_THAT(TakeErrors(), IsEmpty());

    Get(Https("/missing"));
    EXPECT_THAT(Hear(2), ElementsAre("error|404|SendRawRequest() url=" + Https("/missing") +
                                         " error:HTTP/1.1 404 Not Found\nnot found",
                                     "full|404|"));
    // The connection drops after five bytes, which are the `{"err` at the end of the error text.
    // The code is 200 because the status line had come before that.
    sandbox->SetFault({.path = "/good", .kind = FaultKind::Drop, .value = 5});
    Get(Https("/good"));
    EXPECT_THAT(Hear(2), ElementsAre(AllOf(StartsWith("error|200|"), EndsWith("\n{\"err")), "full|200|"));
    // A closed port, an empty address, and bodies that are empty or not a JSON object all give the
    // code -1, whatever the HTTP status was.
    for (const std::string& url : {ClosedUrl(), std::string(), Serve("/empty", ""), Serve("/list", "[]"),
                                   Serve("/null", "null"), Serve("/page", "<html>")}) {
        Get(url);
        EXPECT_THAT(Hear(2), ElementsAre(StartsWith("error|-1|SendRawRequest() url=" + url), "full|-1|"));
    }
    // One for the missing page, one for the dropped reply and six from the loop.
    EXPECT_THAT(TakeErrors(), SizeIs(8));
}

// What the callers get is cut as the line is: both are error texts, which the collections keep and report.
TEST_F(FrameClient, EveryClientLogsALongBodyAsItsStartAndLength) {
    // Long, yet within the longest reply that a request takes.
    const std::string page(256 << 10, 'p');
    const std::string missing =
        Route("/page", [&](const KilnSandbox::Request&) { return KilnSandbox::Response{.status = 404, .body = page}; });
    // The page has 256 × 1024 = 262144 bytes, of which the first 2048 are kept, followed by the
    // full length.
    const std::string cut = std::string(2048, 'p') + "…(262144 bytes)";
    Client()->DownloadText(missing, Note("frame"));
    QueuedHttpManager::Instance()->Get(missing, Note("queued"));
    // A successful reply is cut in the log alone: the caller still gets all 262144 bytes.
    HttpTaskManager::Instance()->Get(Serve("/long", page), [this](const HttpTaskRecord& record) {
        heard.push_back("task|" + ToLogText(record.IsSuccess()) + "|" + ToLogText(record.GetResult()->msg.size()));
    });
    EXPECT_THAT(Hear(3),
                UnorderedElementsAre(
                    "frame|False|DownloadFileIEnumerator() url=" + missing + " error:HTTP/1.1 404 Not Found\n" + cut,
                    "queued|False|url:" + missing + " error: Status Code=404-Not Found Message=" + cut + "|",
                    "task|True|262144"));
    EXPECT_THAT(TakeErrors(), SizeIs(2));
    EXPECT_THAT(TakeLog(), AllOf(Each(SizeIs(Le(8192))), Contains(HasSubstr("ResultMsg=" + cut))));
}

TEST_F(FrameClient, EightSecondsOfSilenceTimeOutWithOrWithoutTheCheck) {
    const std::string url = Stalled("/silent");
    // The caller hears the same in both cases. The flag shows just in the first logged line, which
    // ends its address with " timeout" or " timeout2".
    for (const auto& [isCheckTimeout, line] : {std::pair(true, " timeout"), std::pair(false, " timeout2")}) {
        Get(url, isCheckTimeout);
        // 7.9 s and then 0.3 s more enclose the limit of 8 s: still silent and connected before
        // it, reported and disconnected after it.
        RunFor(7.9);
        EXPECT_THAT(heard, IsEmpty());
        EXPECT_TRUE(TreeNodeRoot::IsWebUrlConnect(url));
        RunFor(0.3);
        EXPECT_THAT(Hear(0), ElementsAre(StartsWith("error|-1|SendRawRequest() url=" + url + " error:kiln timeout\n"),
                                         "full|-1|"));
        EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith(url + line), HasSubstr("kiln timeout")));
        EXPECT_FALSE(TreeNodeRoot::IsWebUrlConnect(url));
    }
}

TEST_F(FrameClient, BodiesAndHeadersGoOutAsGiven) {
    const std::string url = Serve("/post", "{}");
    // A null body and an empty form go out with no content type, while an empty string still
    // counts as JSON. A header with an empty value is left out, and a content type given by the
    // caller replaces the default whatever its letter case.
    Client()->PostRequest(url, std::nullopt);
    Client()->PostFormRequest(url, {});
    Client()->PostRequest(url, "", {{"X-Empty", ""}});
    Client()->PostFormRequest(url, {{"a", "1 2"}});
    Client()->PutRequest(url, "[1]", {{"content-type", "text/own"}});
    Frames(5);
    Texts sent;
    for (const auto& request : sandbox->TakeRequests()) {
        sent.push_back(request.method + "|" + request.Header("Content-Type").value_or("none") + "|" + request.body);
        EXPECT_FALSE(request.Header("X-Empty"));
    }
    EXPECT_THAT(sent, UnorderedElementsAre("POST|none|", "POST|none|", "POST|application/json|",
                                           "POST|application/x-www-form-urlencoded|a=1%202", "PUT|text/own|[1]"));
}

TEST_F(FrameClient, CancelledAndSupersededRequestsEndSilently) {
    // Cancelled before a frame has run; a line from it would turn up in the Hear below.
    Client()->CancelRequest(Get(Serve("/reply", "{}")));
    const auto cache = std::make_shared<HttpManager::TextureCache::element_type>();
    const Ref<SceneObject> place = SceneObject::Create("Portrait");
    for (const int width : {3, 4}) {
        const auto onPicture = [this](const Ref<Texture>& texture) { Note("width")(texture->Width()); };
        // Both downloads carry the same object as their tag, so the second takes the place of the
        // first. The first then calls neither callback and puts nothing into the cache.
        Client()->DownloadImage(Serve(fmt::format("/{}.png", width), Picture(width)), onPicture, Note("error"),
                                {.downloadUniqueTag = place, .cacheDic = cache});
    }
    EXPECT_THAT(Hear(1), ElementsAre("width|4"));
    EXPECT_THAT(*cache, ElementsAre(Key(Https("/4.png"))));
    EXPECT_THAT(ResManager::Instance()->GetAllDownloadAssetTip(), HasSubstr("/4.png"));
}

TEST_F(FrameClient, DownloadsAreCleanedOrDecodedAndSavedOnlyWhenGood) {
    // The folder "new" is not made by the test; saving has to create it.
    const std::string saved = folder / "new" / "saved";
    Client()->DownloadText(Serve("/text", "\uFEFFa\u200Bb\uFEFF"), Note("text"), {.savePath = saved});
    EXPECT_THAT(Hear(1), ElementsAre("text|True|ab"));

    // This download and the next aim at the file saved above with content that cannot be decoded.
    // Neither may touch it, which the read further down confirms.
    Client()->DownloadImage(Serve("/junk", "junk"), Note("picture"), Note("error"), {.savePath = saved});
    EXPECT_THAT(Hear(1), ElementsAre(StartsWith("error|DownloadImageRequest() url=")));
    Client()->DownloadAudio(Https("/junk"), Note("clip"), Note("error"), {.savePath = saved});
    EXPECT_THAT(Hear(1), ElementsAre(StartsWith("error|DownloadAudioIEnumerator() url=")));
    Client()->DownloadText("", Note("text"));
    // An empty address is answered inside the call, so the line is there without a frame being
    // run.
    EXPECT_THAT(std::exchange(heard, {}), ElementsAre("text|False|DownloadText() error: url is empty!"));
    // The caller's text has lost its byte order marks and the zero-width space, but the file keeps
    // the bytes as they arrived.
    EXPECT_EQ(Files::Read(saved), "\uFEFFa\u200Bb\uFEFF");
    EXPECT_THAT(TakeErrors(), SizeIs(3));

    Client()->DownloadAudio(Serve("/wave", Wave()),
                            [this](const Ref<AudioClip>& clip) { Note("clip")(clip->Frequency()); });
    EXPECT_THAT(Hear(1), ElementsAre("clip|8000"));
}

TEST_F(FrameClient, ANonForcedDisposeBringsNoCallback) {
    ExpectSilenceAfterADispose();
}

TEST_F(ThreadedFrameClient, ANonForcedDisposeBringsNoCallback) {
    ExpectSilenceAfterADispose();
}

}  // namespace
}  // namespace KavriFramework
