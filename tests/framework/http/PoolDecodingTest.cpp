#include <atomic>

#include "framework/http/HttpManager.h"
#include "framework/http/HttpNetWorkRequest.h"
#include "framework/http/HttpTaskManager.h"
#include "framework/http/PoolDecode.h"
#include "framework/http/QueuedHttpManager.h"
#include "platform/base/Threads.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/render/Sprite.h"

#include "HttpClientTest.h"

namespace KavriFramework {
namespace {

/// The size of the test's picture, which nothing else makes.
constexpr PictureSize kPictureSize{31, 3};

/// The frames of the test's sound (`Wave`), which nothing else has.
constexpr size_t kSoundFrames = 4;

/// Holds the decode of the test's picture as soon as its bitmap is made, or of its sound once decoded, until it is
/// released: on the clock, which goes on meanwhile as it does for any pool job that waits. A decode on the main thread
/// is noted and not held, since that would hold the frames as well.
class HeldDecodes {
public:
    HeldDecodes() {
        SetPictureHook([this](PictureEvent event, PictureSize size) {
            if (event == PictureEvent::Made && size == kPictureSize) Hold();
        });
        SetSoundHook([this](const SoundData& sound) {
            if (sound.Frames() == kSoundFrames) Hold();
        });
    }
    ~HeldDecodes() {
        Release();
        SetPictureHook(nullptr);
        SetSoundHook(nullptr);
    }

    bool IsHeld() const { return held; }
    bool WasOnMainThread() const { return onMainThread; }
    void Release() const { release.Cancel(); }

private:
    /// Longer than any test runs.
    static constexpr Seconds kLongestHold = 3600;

    void Hold() {
        if (Kiln::MainThread::IsCurrent()) {
            onMainThread = true;
            return;
        }
        held = true;
        Kiln::ThreadPool::Sleep(kLongestHold, release);
    }

    std::atomic<bool> held = false;
    std::atomic<bool> onMainThread = false;
    Kiln::Cancellation release;
};

class PoolDecoding : public HttpClientTest {
protected:
    struct Client {
        const char* name;
        /// Downloads the picture at the address, and notes its width when it comes.
        void (PoolDecoding::*download)(const std::string& url);
        /// Lets go of whatever is to receive the picture.
        void (PoolDecoding::*leave)();
        /// What a large picture is decoded for when it is not said where it is drawn.
        PictureSize undrawn;
    };

    void OnStart() override {
        HttpClientTest::OnStart();
        url = Serve("/picture", EncodePng(Bitmap(kPictureSize.width, kPictureSize.height, {255, 0, 0, 255})));
    }

    void Queued(const std::string& address) {
        QueuedHttpManager::Instance()->DownloadImage(
            address, [this](bool, const Ref<Texture>& texture, const std::string&, const std::any&) {
                Note("width")(texture ? texture->Width() : 0);
            });
    }
    void FrameDriven(const std::string& address) {
        HttpManager::Instance()->DownloadImage(
            address, [this](const Ref<Texture>& texture) { Note("width")(texture->Width()); });
    }
    void TaskOnFrames(const std::string& address) { Task(address, false); }
    void TaskOnWorker(const std::string& address) { Task(address, true); }
    std::string Task(const std::string& address, bool isUseTask, DownloadTag tag = {}) {
        return HttpTaskManager::Instance()->DownloadTexture2D(
            address,
            [this](const HttpTaskRecord& record) {
                Note("width")(record.GetTexture2D() ? record.GetTexture2D()->Width() : 0);
            },
            {.isUseTask = isUseTask, .downloadUniqueTag = std::move(tag)});
    }
    void Component(const std::string& address) {
        if (!requests) requests = Kiln::SceneObject::Create("Screen")->AddComponent<HttpNetWorkRequest>();
        requests->DownaloadSprite(address, folder / "saved",
                                  {{}, [this](const Ref<Kiln::Sprite>& sprite, const std::string&) {
                                       Note("width")(sprite->GetTexture()->Width());
                                   }});
    }
    void CloseScreen() { Kiln::DestroyNow(requests->GetSceneObject()); }

    static constexpr Client kClients[] = {
        {"queued", &PoolDecoding::Queued, &PoolDecoding::LeaveGame, kListPictureSize},
        {"frame-driven", &PoolDecoding::FrameDriven, &PoolDecoding::LeaveGame, kScreenPictureSize},
        {"task queue on frames", &PoolDecoding::TaskOnFrames, &PoolDecoding::LeaveGame, kListPictureSize},
        {"task queue on a worker", &PoolDecoding::TaskOnWorker, &PoolDecoding::LeaveGame, kListPictureSize},
        {"request component", &PoolDecoding::Component, &PoolDecoding::CloseScreen, kScreenPictureSize},
    };

    void SoundFrameDriven(const std::string& address) {
        HttpManager::Instance()->DownloadAudio(
            address, [this](const Ref<AudioClip>& clip) { Note("frames")(clip->Sound().Frames()); });
    }
    void SoundComponent(const std::string& address) {
        if (!requests) requests = Kiln::SceneObject::Create("Screen")->AddComponent<HttpNetWorkRequest>();
        requests->DownloadAudioClip(
            address, {{}, [this](const Ref<AudioClip>& clip) { Note("frames")(clip->Sound().Frames()); }});
    }

    static constexpr Client kSoundClients[] = {
        {"frame-driven", &PoolDecoding::SoundFrameDriven, &PoolDecoding::LeaveGame, {}},
        {"request component", &PoolDecoding::SoundComponent, &PoolDecoding::CloseScreen, {}},
    };

    std::string url;
    Ref<HttpNetWorkRequest> requests;
};

TEST_F(PoolDecoding, EveryClientDecodesAPictureOnThePoolWhileTheFramesGoOn) {
    for (const Client& client : kClients) {
        HeldDecodes decodes;
        (this->*client.download)(url);
        ASSERT_TRUE(RunUntil([&] { return decodes.IsHeld() || decodes.WasOnMainThread(); })) << client.name;
        EXPECT_FALSE(decodes.WasOnMainThread()) << client.name;
        Frames(5);
        EXPECT_THAT(heard, IsEmpty()) << client.name;
        decodes.Release();
        EXPECT_THAT(Hear(1), ElementsAre("width|31")) << client.name;
    }
}

TEST_F(PoolDecoding, APictureWhoseReceiverHasGoneWhileItDecodesFindsNothing) {
    for (const Client& client : kClients) {
        HeldDecodes decodes;
        (this->*client.download)(url);
        ASSERT_TRUE(RunUntil([&] { return decodes.IsHeld() || decodes.WasOnMainThread(); })) << client.name;
        (this->*client.leave)();
        decodes.Release();
        EXPECT_THAT(Hear(0), IsEmpty()) << client.name;
        HttpManager::Instance()->InitSelf();  // as the lobby re-arms it after a game
    }
    EXPECT_THAT(TakeErrors(), IsEmpty());
    EXPECT_FALSE(Files::Exists(folder / "saved")) << "the closed screen's copy";
}

TEST_F(PoolDecoding, EveryClientDecodesASoundOnThePoolAndOneWhoseReceiverHasGoneMeanwhileFindsNothing) {
    const std::string sound = Serve("/sound", Wave());
    for (const Client& client : kSoundClients) {
        HeldDecodes decodes;
        (this->*client.download)(sound);
        ASSERT_TRUE(RunUntil([&] { return decodes.IsHeld() || decodes.WasOnMainThread(); })) << client.name;
        EXPECT_FALSE(decodes.WasOnMainThread()) << client.name;
        Frames(5);
        EXPECT_THAT(heard, IsEmpty()) << client.name;
        decodes.Release();
        EXPECT_THAT(Hear(1), ElementsAre("frames|4")) << client.name;
    }
    for (const Client& client : kSoundClients) {
        HeldDecodes decodes;
        (this->*client.download)(sound);
        ASSERT_TRUE(RunUntil([&] { return decodes.IsHeld() || decodes.WasOnMainThread(); })) << client.name;
        (this->*client.leave)();
        decodes.Release();
        EXPECT_THAT(Hear(0), IsEmpty()) << client.name;
        HttpManager::Instance()->InitSelf();
    }
    EXPECT_THAT(TakeErrors(), IsEmpty());
}

TEST_F(PoolDecoding, APictureWhoseDrawnSizeIsUnknownIsDecodedForItsClientsUse) {
    // A rectangle not laid out yet is drawn at no size; none of these calls says one.
    url = Serve("/large", EncodePng(Bitmap(2100, 2100, {0, 255, 0, 255})));
    for (const Client& client : kClients) {
        (this->*client.download)(url);
        EXPECT_THAT(Hear(1), ElementsAre("width|" + std::to_string(client.undrawn.width))) << client.name;
    }
}

TEST_F(PoolDecoding, ATaskOnTheFramesCancelledOrSupersededWhileItsPictureDecodesEndsWithoutACallback) {
    const std::string newer = Serve("/newer", EncodePng(Bitmap(5, 5, {0, 0, 255, 255})));
    struct Case {
        const char* name;
        std::function<void(const std::string& unique)> cancel;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"cancelled", [](const std::string& unique) { HttpTaskManager::Instance()->CancelRequest(unique); }, {}},
        {"superseded by its tag", [&](const std::string&) { Task(newer, false, "portrait"); }, {"width|5"}},
    };
    for (const Case& c : cases) {
        HeldDecodes decodes;
        const std::string unique = Task(url, false, "portrait");
        ASSERT_TRUE(RunUntil([&] { return decodes.IsHeld() || decodes.WasOnMainThread(); })) << c.name;
        c.cancel(unique);
        decodes.Release();
        EXPECT_THAT(Hear(c.heard.size()), ElementsAreArray(c.heard)) << c.name;
    }
    Task(url, false);
    EXPECT_THAT(Hear(1), ElementsAre("width|31")) << "the queue goes on";
    EXPECT_THAT(TakeErrors(), IsEmpty());
}

}  // namespace
}  // namespace KavriFramework
