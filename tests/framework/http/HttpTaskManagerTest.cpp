/*
 * Checks the task client, which queues its requests, runs three at a time and hands a record to
 * the callback at the end. A request runs either by frames on the main thread or on a worker, as
 * `isUseTask` says, and the parameterised fixture puts the same tests through both. Records are
 * noted as status, code and message, so that results compare as texts. Cancels are tried while a
 * request waits, is under way or has its picture decoded; none of them may bring a callback. The
 * last tests cover posts and the object store, where a first reply tells the client where to go
 * next.
 */
#include "framework/http/HttpTaskManager.h"

#include "HeldDecodes.h"
#include "HttpClientTest.h"

namespace KavriFramework {
namespace {

using KilnSandbox::Request;

class TaskClient : public HttpClientTest {
protected:
    static Ref<HttpTaskManager> Client() { return HttpTaskManager::Instance(); }

    auto NoteResult() {
        return [this](const HttpTaskRecord& record) {
            const HttpTaskResultDataBase* result = record.GetResult();
            // A record can come without a result, so the pointer is checked before it is read.
            heard.push_back(result ? fmt::format("{}|{}|{}", result->status, result->code, result->msg) : "no result");
        };
    }
};

/// On the main thread's path and on the worker's.
class TaskClientOnBothPaths : public TaskClient, public WithParamInterface<bool> {
protected:
    static bool IsUseTask() { return GetParam(); }

    std::string Get(const std::string& url, const std::string& savePath = {}, HttpProgressEvent onProgress = {}) {
        return Client()->Get(url, NoteResult(),
                             {.savePath = savePath, .ProgressEvent = std::move(onProgress), .isUseTask = IsUseTask()});
    }

    /// Notes the picture's width when it comes.
    std::string DownloadPicture(const std::string& url, const std::string& savePath, DownloadTag tag = {}) {
        const auto onPicture = [this](const HttpTaskRecord& record) {
            // A width of 0 stands for a record without a picture.
            Note("picture")(record.GetTexture2D() ? record.GetTexture2D()->Width() : 0);
        };
        return Client()->DownloadTexture2D(
            url, onPicture, {.savePath = savePath, .isUseTask = IsUseTask(), .downloadUniqueTag = std::move(tag)});
    }
};
INSTANTIATE_TEST_SUITE_P(, TaskClientOnBothPaths, Bool(),
                         [](const auto& path) { return path.param ? "Worker" : "Frames"; });

TEST_P(TaskClientOnBothPaths, ThreeRunAtATimeAndACancelledWaiterIsNeverSent) {
    // Holds back the replies for 1 s, so that after 0.5 s the first three requests are still open
    // and the others still wait.
    sandbox->SetFault({.path = "/", .kind = FaultKind::Delay, .value = 1});
    Texts ids;
    for (int i = 0; i < 6; ++i) ids.push_back(Get(Serve(fmt::format("/{}", i), "x")));
    EXPECT_THAT(ids[0], MatchesRegex("HttpTaskData [0-9a-f]{16}"));
    // The fifth request is not among the first three, so it is cancelled while it waits.
    Client()->CancelRequest(ids[4]);
    RunFor(0.5);
    EXPECT_THAT(TakeRequestedPaths(), UnorderedElementsAre("/0", "/1", "/2"));
    EXPECT_THAT(Hear(5), AllOf(SizeIs(5), Each("success|200|x")));
    // The earlier take removed the first three paths. Of the rest /4 is absent, so cancelling
    // dropped it from the queue and did not merely silence it.
    EXPECT_THAT(TakeRequestedPaths(), UnorderedElementsAre("/3", "/5"));
}

TEST_P(TaskClientOnBothPaths, TheSavedFileIsReplacedOnlyBySuccess) {
    const std::string saved = folder / "out" / "saved";
    const std::string content(4096 * 4, 'x');
    std::vector<int> percents;
    Get(Serve("/file", content), saved, [&](int percent) { percents.push_back(percent); });
    EXPECT_THAT(Hear(1), ElementsAre("success|200|" + content));
    // By frames, progress comes at each quarter: 4096 of 16384 bytes is 25. The worker reports
    // just the end.
    EXPECT_EQ(percents, (IsUseTask() ? std::vector{100} : std::vector{25, 50, 75, 100}));

    // Drops the connection after 5000 of 9000 bytes, once. The code is 200, yet the record fails
    // and the part that came must not replace the file.
    sandbox->SetFault({.path = "/other", .kind = FaultKind::Drop, .times = 1, .value = 5000});
    Get(Serve("/other", std::string(9000, 'y')), saved);
    EXPECT_THAT(Hear(1), ElementsAre(StartsWith("fail|200|Sendout() error:")));
    Get(Https("/missing"), saved);
    EXPECT_THAT(Hear(1), ElementsAre(StartsWith("fail|404|Sendout() error:")));
    Get(ClosedUrl(), saved);
    EXPECT_THAT(Hear(1), ElementsAre(StartsWith("fail|0|Sendout() error:")));
    // Counts as a success but has no content, and the file saved earlier still stays as it was.
    Get(Route("/nothing", [](const Request&) { return KilnSandbox::Response{.status = 204}; }), saved);
    EXPECT_THAT(Hear(1), ElementsAre("success|204|"));

    const auto onPicture = [this](const HttpTaskRecord& record) {
        Note("picture")(record.IsSuccess(), static_cast<bool>(record.GetTexture2D()));
    };
    // The fault is used up, so the body now arrives whole; it fails because it is not a picture.
    Client()->DownloadTexture2D(Https("/other"), onPicture, {.savePath = saved, .isUseTask = IsUseTask()});
    EXPECT_THAT(Hear(1), ElementsAre("picture|False|False"));
    // The folder holds the saved file alone, so the failed downloads have left no partial files
    // behind.
    EXPECT_THAT(Files::List(folder / "out"), ElementsAre(saved));
    EXPECT_TRUE(Files::Read(saved) == content);

    Client()->DownloadTexture2D(Serve("/picture", Picture(3)), onPicture,
                                {.savePath = saved, .isUseTask = IsUseTask()});
    EXPECT_THAT(Hear(1), ElementsAre("picture|True|True"));
    EXPECT_EQ(Files::Read(saved), Picture(3));
}

TEST_P(TaskClientOnBothPaths, TimeOutsDifferByPathAndACancelledRecordIsNotHeardFrom) {
    // The reply is held back for 9 s, longer than the frames path waits. That path gives up after
    // about 8 s and logs an error; the worker's ends after about 9 s and logs none.
    sandbox->SetFault({.path = "/slow", .kind = FaultKind::Delay, .times = 1, .value = 9});
    const Seconds start = Clock::Now();
    Get(Serve("/slow", "x"));
    EXPECT_THAT(Hear(1), ElementsAre(IsUseTask() ? "fail|200|timeout" : "fail|200|kiln timeout"));
    EXPECT_NEAR(Clock::Now() - start, IsUseTask() ? 9.2 : 8.2, 0.15);
    EXPECT_THAT(TakeErrors(), SizeIs(IsUseTask() ? 0 : 1));

    // The delay applied to one request, so this one would be answered soon if the cancel did not
    // stop it.
    Client()->CancelRequest(Get(Https("/slow")));
    EXPECT_THAT(Hear(0), IsEmpty());

    Get(Stalled("/silent"));
    Get(Https("/slow"));
    // Leaving the game has to silence both a request that hangs and one that is about to be
    // answered.
    LeaveGame();
    EXPECT_THAT(Hear(0), IsEmpty());
    EXPECT_FALSE(TreeNodeRoot::IsWebUrlConnect(Https("/silent")));
}

TEST_P(TaskClientOnBothPaths, ARecordCancelledWhileItsPictureDecodesWritesNoFileAndCallsNobody) {
    const std::string held = Serve("/held", HeldDecodes::Picture());
    const std::string newer = Serve("/newer", Picture(5));
    struct Case {
        const char* name;
        std::function<void(const std::string& unique)> cancel;
        Texts heard;
    };
    const Case cases[] = {
        {"cancelled", [](const std::string& unique) { Client()->CancelRequest(unique); }, {}},
        {"superseded",
         [&](const std::string&) { DownloadPicture(newer, folder / "newer", "portrait"); },
         {"picture|5"}},
    };
    for (const Case& c : cases) {
        // Lives for one round, so its hooks are gone before the next round and before the last
        // download, whose decode must not be held.
        HeldDecodes decodes;
        const std::string unique = DownloadPicture(held, folder / c.name, "portrait");
        // On the worker's path the decode now stands still on the pool. By frames it runs on the
        // main thread, where it is noted but not held, so either sign ends the wait.
        ASSERT_TRUE(RunUntil([&] { return decodes.IsHeld() || decodes.WasOnMainThread(); })) << c.name;
        // The cancel has to come before the release: a held decode then completes for a record
        // that nobody wants any more, and must neither save nor call.
        c.cancel(unique);
        decodes.Release();
        EXPECT_THAT(Hear(c.heard.size()), ElementsAreArray(c.heard)) << c.name;
    }
    // Has the size of the held picture, 31 wide. That it arrives shows that the cancelled records
    // gave back their places in the queue.
    DownloadPicture(held, folder / "landed");
    EXPECT_THAT(Hear(1), ElementsAre("picture|31")) << "only the last lands, and the queue goes on";
    EXPECT_TRUE(Files::Exists(folder / "landed"));
    for (const Case& c : cases) EXPECT_FALSE(Files::Exists(folder / c.name)) << c.name;
    EXPECT_THAT(TakeErrors(), IsEmpty());
}

TEST_F(TaskClient, PostsCarryTheirBodiesAndBothHeaderTables) {
    // Answers with the number of X-Note headers, the content type and the body, so that the reply
    // shows what was sent.
    const std::string url = Route("/echo", [](const Request& request) {
        const auto notes = std::ranges::count(request.headers, "X-Note", &KilnSandbox::Pairs::value_type::first);
        return KilnSandbox::Response{.body =
                                         fmt::format("{} {} {}", notes, *request.Header("Content-Type"), request.body)};
    });
    Client()->SetGlobalHeaderDic({{"X-Note", "global"}});
    // A header in both tables goes out twice, as the own value does not replace the global one.
    // With the global table switched off the count is 0.
    Client()->Post(url, NoteResult(), {{"a", "b"}}, {.headerDic = {{"X-Note", "own"}}});
    Client()->PostJson(url, NoteResult(), std::vector{1, 2}, "list=", {.isUseGlobalHeader = false});
    EXPECT_THAT(Hear(2), ElementsAre("success|200|2 application/x-www-form-urlencoded a=b",
                                     "success|200|0 application/json list=[1,2]"));

    // With no form fields or no value there is nothing to post: the id is empty and the failure is
    // reported inside the call, before a frame runs.
    EXPECT_EQ(Client()->Post(url, NoteResult(), {}), "");
    EXPECT_EQ(Client()->PostJson(url, NoteResult(), std::optional<int>()), "");
    EXPECT_THAT(heard, AllOf(SizeIs(2), Each("fail|200|Sendout() fail:url is null!")));
}

TEST_F(TaskClient, AnObjectStoreDownloadFollowsTheAddressThatItIsGiven) {
    const std::string saved = folder / "saved";
    const auto download = [&](const std::string& reply) {
        // The reply of /where names the address of the object, and the content found there is what
        // gets saved.
        Client()->SendoutAsync(
            HttpTaskData<>::CreateDownloadOssFile(Serve("/where", reply), saved, NoteResult(), {{"key", "k"}}));
        return Hear(1);
    };
    EXPECT_THAT(download(R"({"url":")" + Serve("/object", "content") + "\"}"), ElementsAre("success|200|"));
    EXPECT_THAT(download("{broken"), ElementsAre(StartsWith("fail|")));
    // An address that leads to a local file is refused even though the file exists, and the
    // content saved by the first download remains.
    EXPECT_THAT(download(R"({"url":"file://)" + saved + "\"}"), ElementsAre(StartsWith("fail|")));
    EXPECT_EQ(Files::Read(saved), "content");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("CallGetOssUrlResultEvent(")));
}

TEST_F(TaskClient, AnObjectStoreUploadSendsOnlyWhatTheStoreLacks) {
    const std::string store = Route("/store", [](const Request&) { return KilnSandbox::Response{.status = 204}; });
    // The reply says that the file "known" is in the store already and gives a key and an upload
    // address for the other one.
    const std::string url = Serve("/info", R"({"status":"success","code":200,"uploadFile":[{"md5":"known","isExist":1},
        {"md5":"900150983cd24fb0d6963f7d28e17f72","key":"k","uploadUrl":")" +
                                               store + "\"}]}");
    Client()->SetGlobalHeaderDic({{"authorize-token", "secret"}});
    Client()->SendoutAsync(
        HttpTaskData<>::CreateUploadFilesToOss(url, {{"abc", "", 0, "png"}, {"xyz", "known", 0, "png"}}, NoteResult()));
    EXPECT_THAT(Hear(1), ElementsAre("success|200|"));

    const auto requests = sandbox->TakeRequests();
    ASSERT_THAT(requests, SizeIs(2));
    // The first request asks by md5 and does not carry the content "xyz"; the second goes to the
    // store and uploads "abc" under the key k.
    EXPECT_THAT(requests[0].Text("keys"), AllOf(HasSubstr("known"), Not(HasSubstr("xyz"))));
    EXPECT_EQ(requests[1].Text("key") + requests[1].Text("file"), "kabc");
    // The global headers are meant for the own server and are left out of the request to the
    // store.
    EXPECT_FALSE(requests[1].Header("authorize-token"));

    // A list with no file to upload fails before a request is made, even the one for the upload
    // addresses.
    Client()->SendoutAsync(HttpTaskData<>::CreateUploadFilesToOss(url, {{}}, NoteResult()));
    EXPECT_THAT(Hear(1), ElementsAre("fail|200|InitParamDic() fail:fileList is null or empty!"));
    EXPECT_THAT(sandbox->TakeRequests(), IsEmpty());
}

}  // namespace
}  // namespace KavriFramework
