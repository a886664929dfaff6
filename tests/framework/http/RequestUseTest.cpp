#include "framework/http/DownloadCollection.h"
#include "framework/http/HttpManager.h"
#include "framework/http/HttpNetWorkRequest.h"
#include "framework/http/HttpTaskManager.h"
#include "framework/http/PoolDecode.h"
#include "framework/http/QueuedHttpManager.h"
#include "platform/engine/render/Sprite.h"

#include "HttpClientTest.h"

namespace KavriFramework {
namespace {

/// Far more than arrives at a byte a second while any request waits.
constexpr std::size_t kDrippedBytes = 64 << 10;

/// A server that sends a byte every second never stalls, so only the time for the whole exchange ends a request.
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
    };

    void OnStart() override {
        HttpClientTest::OnStart();
        sandbox->SetFault({.path = "/drip", .kind = FaultKind::Drip});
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
    void GroupedText(const std::string& address) {
        using Group = DownloadCollection;
        const auto onFinish = [this](const Group::CollectionPtr& group) {
            Failed(group->IsAllSuccess(false), group->GetAllErrorMsg().front());
        };
        Group::Instance()->DownloadParallel(
            onFinish, {std::make_shared<Group::DownloadData>(address, Group::EFileType::Text)}, 1, {}, 1);
    }

    static constexpr Seconds kConfig = RequestUse::kConfigTable.timeout;
    static constexpr Seconds kListPicture = RequestUse::kListPicture.timeout;
    static constexpr Client kClients[] = {
        {"frame-driven text", &SlowBodies::FrameText, kConfig, "error:Request timeout"},
        {"frame-driven request without the check", &SlowBodies::FrameRequestWithoutTheCheck,
         RequestUse::kServerReply.timeout, "error:Request timeout"},
        {"queued picture", &SlowBodies::QueuedPicture, kListPicture, "error:TimedOut"},
        {"queued text", &SlowBodies::QueuedText, kConfig, "error:TimedOut"},
        {"task queue picture on the frames", &SlowBodies::TaskPictureOnFrames, kListPicture, "Request timeout"},
        {"task queue picture on a worker", &SlowBodies::TaskPictureOnAWorker, kListPicture, "Request timeout"},
        {"task queue file named a snippet", &SlowBodies::TaskFileAsASnippet, RequestUse::kSnippet.timeout,
         "Request timeout"},
        {"request component text", &SlowBodies::ComponentText, kConfig, "ConnectionError xxx"},
        {"request component list picture", &SlowBodies::ComponentListPicture, kListPicture,
         "ConnectionError Request timeout"},
        {"grouped text", &SlowBodies::GroupedText, kConfig, "error:Request timeout"},
    };

    std::string url;
    Ref<HttpNetWorkRequest> requests;
};

TEST_F(SlowBodies, EveryClientEndsADrippingBodyAtItsUsesTimeOutAsTheNetworkFails) {
    for (const Client& client : kClients) {
        SCOPED_TRACE(client.name);
        (this->*client.download)(url);
        RunFor(client.timeout - 1);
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
