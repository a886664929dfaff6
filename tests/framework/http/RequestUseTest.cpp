#include "framework/http/DownloadCollection.h"
#include "framework/http/HttpManager.h"
#include "framework/http/HttpNetWorkRequest.h"
#include "framework/http/HttpTaskManager.h"
#include "framework/http/PoolDecode.h"
#include "framework/http/QueuedHttpManager.h"
#include "platform/engine/render/Sprite.h"
#include "platform/net/TransferTime.h"

#include "HttpClientTest.h"

namespace KavriFramework {
namespace {

/// Far more than arrives at a byte a second while any request waits.
constexpr std::size_t kDrippedBytes = 64 << 10;
/// A byte every 9 s never trips a stall time-out of 10 s. `HttpManager` also ends what moves no byte for 8 s, so its
/// bodies, and those of groups that it fetches, drip a byte a second.
constexpr Seconds kUnderTheStall = 9;
constexpr Seconds kUnderTheFrameClientsStall = 1;

/// A server that drips its bytes, under every stall time-out, so that only the time for the whole exchange or the
/// floor on the rate ends a request, whichever comes first.
class SlowBodies : public HttpClientTest {
protected:
    struct Client {
        const char* name;
        /// Starts a download of the address, and notes a failure's text as "failed|..." when it comes.
        void (SlowBodies::*download)(const std::string& url);
        /// Of the use that the call names or takes by default.
        Seconds timeout;
        /// What the failure's text says of the time-out.
        const char* says;
        /// Between the dripped bytes.
        Seconds pause;
    };

    void OnStart() override {
        HttpClientTest::OnStart();
        url = Serve("/drip/file", std::string(kDrippedBytes, 'x'));
    }

    void Failed(bool isSuccess, const std::string& error) {
        if (!isSuccess) Note("failed")(error);
    }

    Ref<HttpNetWorkRequest> Component() {
        if (!requests) requests = Kiln::SceneObject::Create("Screen")->AddComponent<HttpNetWorkRequest>();
        return requests;
    }
    auto ResultNote() {
        return [this](WebRequestResult result, const std::string& text, std::int64_t) {
            Failed(result == WebRequestResult::Success, EnumName(result) + " " + text);
        };
    }

    void FrameText(const std::string& address) {
        HttpManager::Instance()->DownloadText(address, [this](bool ok, const std::string& text) { Failed(ok, text); });
    }
    void FrameFile(const std::string& address) {
        HttpManager::Instance()->DownLoadFile(address, {},
                                              [this](const DownloadFailure& error) { Failed(false, error); });
    }
    void FrameRequestWithoutTheCheck(const std::string& address) {
        HttpManager::Instance()->GetRequest(address, {}, {.onError = Note("failed"), .isCheckTimeout = false});
    }
    void QueuedPicture(const std::string& address) {
        QueuedHttpManager::Instance()->DownloadImage(
            address,
            [this](bool ok, const Ref<Texture>&, const std::string& error, const std::any&) { Failed(ok, error); });
    }
    void QueuedText(const std::string& address) {
        QueuedHttpManager::Instance()->DownloadText(
            address, [this](bool ok, const std::string& text, const std::any&) { Failed(ok, text); });
    }
    void TaskPicture(const std::string& address, bool isUseTask) {
        HttpTaskManager::Instance()->DownloadTexture2D(
            address, [this](const HttpTaskRecord& record) { Failed(record.IsSuccess(), record.GetResult()->msg); },
            {.isUseTask = isUseTask});
    }
    void TaskPictureOnFrames(const std::string& address) { TaskPicture(address, false); }
    void TaskPictureOnAWorker(const std::string& address) { TaskPicture(address, true); }
    void TaskFileAsASnippet(const std::string& address) {
        HttpTaskManager::Instance()->DownloadFile(
            address, [this](const HttpTaskRecord& record) { Failed(record.IsSuccess(), record.GetResult()->msg); },
            {.use = RequestUse::kSnippet});
    }
    void ComponentText(const std::string& address) { Component()->DownloadText(address, {{.Result = ResultNote()}}); }
    void ComponentListPicture(const std::string& address) {
        Component()->DownaloadSprite(address, "", {{.Result = ResultNote()}}, "GET", {}, RequestUse::kListPicture);
    }
    void Grouped(const std::string& address, DownloadCollection::EFileType fileType) {
        using Group = DownloadCollection;
        const auto onFinish = [this](const Group::CollectionPtr& group) {
            Failed(group->IsAllSuccess(false), group->GetAllErrorMsg().front());
        };
        Group::Instance()->DownloadParallel(onFinish, {std::make_shared<Group::DownloadData>(address, fileType)}, 1, {},
                                            1);
    }
    void GroupedText(const std::string& address) { Grouped(address, DownloadCollection::EFileType::Text); }
    void GroupedFile(const std::string& address) { Grouped(address, DownloadCollection::EFileType::File); }

    static constexpr Seconds kConfig = RequestUse::kConfigTable.timeout;
    static constexpr Seconds kListPicture = RequestUse::kListPicture.timeout;
    static constexpr Seconds kFrames = kUnderTheFrameClientsStall;
    static constexpr Seconds kDrip = kUnderTheStall;
    static constexpr Client kClients[] = {
        {"frame-driven text", &SlowBodies::FrameText, kConfig, "error:Request timeout", kFrames},
        {"frame-driven file", &SlowBodies::FrameFile, RequestUse::kFile.timeout, "error:Request timeout", kFrames},
        {"frame-driven request without the check", &SlowBodies::FrameRequestWithoutTheCheck,
         RequestUse::kServerReply.timeout, "error:Request timeout", kFrames},
        {"queued picture", &SlowBodies::QueuedPicture, kListPicture, "error:TimedOut", kDrip},
        {"queued text", &SlowBodies::QueuedText, kConfig, "error:TimedOut", kDrip},
        {"task queue picture on the frames", &SlowBodies::TaskPictureOnFrames, kListPicture, "Request timeout", kDrip},
        {"task queue picture on a worker", &SlowBodies::TaskPictureOnAWorker, kListPicture, "Request timeout", kDrip},
        {"task queue file named a snippet", &SlowBodies::TaskFileAsASnippet, RequestUse::kSnippet.timeout,
         "Request timeout", kDrip},
        {"request component text", &SlowBodies::ComponentText, kConfig, "ConnectionError x", kDrip},
        {"request component list picture", &SlowBodies::ComponentListPicture, kListPicture,
         "ConnectionError Request timeout", kDrip},
        {"grouped text", &SlowBodies::GroupedText, kConfig, "error:Request timeout", kFrames},
        {"grouped file", &SlowBodies::GroupedFile, RequestUse::kFile.timeout, "error:Request timeout", kFrames},
    };

    std::string url;
    Ref<HttpNetWorkRequest> requests;
};

// A use that gives a body more than the floor's window has that window: an attempt of a song or a file then fails
// within 20 s, not its 266 s or 522 s.
TEST_F(SlowBodies, EveryClientEndsADrippingBodyAtItsUsesTimeOutOrTheFloorOnTheRateAsTheNetworkFails) {
    for (const Client& client : kClients) {
        SCOPED_TRACE(client.name);
        sandbox->SetFault({.path = "/drip", .kind = FaultKind::Drip, .value = client.pause});
        (this->*client.download)(url);
        const Seconds end = std::min(client.timeout, Kiln::TransferTime::kFloorWindow);
        RunFor(end - 1);
        EXPECT_THAT(heard, IsEmpty()) << "ended before its time-out";
        RunFor(1.5);
        EXPECT_THAT(std::exchange(heard, {}), ElementsAre(AllOf(StartsWith("failed|"), HasSubstr(client.says))));
        TakeErrors();
    }
}

// The decode size follows from the use alone: a larger body limit leaves it as it was.
TEST(RequestUses, APictureWhoseDrawnSizeIsUnknownIsDecodedForItsUseWhateverItsBodyLimit) {
    const PictureSize drawn{40, 30};
    const RequestUse largeListPicture =
        RequestUse::Of(BodyLimit::kCardPicture, RequestUse::kShortStall, kListPictureSize);
    EXPECT_EQ(DrawnForUse(drawn, RequestUse::kScreenPicture), drawn);
    EXPECT_EQ(DrawnForUse({}, RequestUse::kListPicture), kListPictureSize);
    EXPECT_EQ(DrawnForUse({}, largeListPicture), kListPictureSize);
    EXPECT_EQ(DrawnForUse({}, RequestUse::kScreenPicture), kScreenPictureSize);
    EXPECT_EQ(DrawnForUse({}, RequestUse::kFile), kScreenPictureSize) << "a use that names no size";
}

}  // namespace
}  // namespace KavriFramework
