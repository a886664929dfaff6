/*
 * Checks that pictures and sounds are decoded away from the main thread while frames go on, that
 * nothing reaches a receiver that has gone, and that a picture drawn at no known size gets its
 * client's default. The client tests walk one table whose rows join a download method to a way of
 * losing its receiver. HeldDecodes stops a decode part-way, so that frames or a teardown can
 * happen before Release lets it end. Callbacks write notes into the shared `heard`, which Hear
 * returns and empties. The last test calls DecodeOnPool directly, to pin down the order of
 * delivery.
 */
#include "framework/http/HttpManager.h"
#include "framework/http/HttpNetWorkRequest.h"
#include "framework/http/HttpTaskManager.h"
#include "framework/http/PoolDecode.h"
#include "framework/http/QueuedHttpManager.h"
#include "platform/base/Threads.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/render/Sprite.h"

#include "HeldDecodes.h"
#include "HttpClientTest.h"

namespace KavriFramework {
namespace {

class PoolDecoding : public HttpClientTest {
protected:
    enum class Kind { Picture, Sound };

    // One row of the table. The methods are held as member pointers, so that the constant table
    // can name them and each test can run them on its own fixture.
    struct Client {
        const char* name;
        Kind kind;
        /// Downloads the picture or the sound at the address, and notes its width or its frames when it comes.
        void (PoolDecoding::*download)(const std::string& url);
        /// Lets go of whatever is to receive the picture.
        void (PoolDecoding::*leave)();
        /// What a large picture is decoded for when it is not said where it is drawn.
        PictureSize undrawn;
    };

    void OnStart() override {
        HttpClientTest::OnStart();
        url = Serve("/picture", HeldDecodes::Picture());
        sound = Serve("/sound", Wave());
    }

    /// The held picture or sound, and what its client notes of it.
    std::string AddressFor(const Client& client) const { return client.kind == Kind::Picture ? url : sound; }
    // A note reads as its name, a bar and the value: a picture 31 wide gives "width|31", and a
    // sound of 4 frames gives "frames|4".
    static const char* HeardOf(const Client& client) { return client.kind == Kind::Picture ? "width|31" : "frames|4"; }

    void Queued(const std::string& address) {
        QueuedHttpManager::Instance()->DownloadImage(
            address, [this](bool, const Ref<Texture>& texture, const std::string&, const std::any&) {
                // A missing texture is noted as width 0, so a failed download shows up as a wrong
                // note and not as a crash in the callback.
                Note("width")(texture ? texture->Width() : 0);
            });
    }
    void FrameDriven(const std::string& address) {
        HttpManager::Instance()->DownloadImage(
            address, [this](const Ref<Texture>& texture) { Note("width")(texture->Width()); });
    }
    void TaskOnFrames(const std::string& address) { Task(address, false); }
    void TaskOnWorker(const std::string& address) { Task(address, true); }
    void Task(const std::string& address, bool isUseTask) {
        HttpTaskManager::Instance()->DownloadTexture2D(
            address,
            [this](const HttpTaskRecord& record) {
                Note("width")(record.GetTexture2D() ? record.GetTexture2D()->Width() : 0);
            },
            {.isUseTask = isUseTask});
    }
    void Component(const std::string& address) {
        // The component is made on first use and kept for CloseScreen. A Ref to a destroyed object
        // tests false, so a row that runs after CloseScreen gets a new screen.
        if (!requests) requests = Kiln::SceneObject::Create("Screen")->AddComponent<HttpNetWorkRequest>();
        requests->DownaloadSprite(address, folder / "saved",
                                  {{}, [this](const Ref<Kiln::Sprite>& sprite, const std::string&) {
                                       Note("width")(sprite->GetTexture()->Width());
                                   }});
    }
    // Needs a download through Component or SoundComponent first, since those fill `requests`. The
    // object goes at once, before the held decode is released.
    void CloseScreen() { Kiln::DestroyNow(requests->GetSceneObject()); }

    void SoundFrameDriven(const std::string& address) {
        HttpManager::Instance()->DownloadAudio(
            address, [this](const Ref<AudioClip>& clip) { Note("frames")(clip->Sound().Frames()); });
    }
    void SoundComponent(const std::string& address) {
        if (!requests) requests = Kiln::SceneObject::Create("Screen")->AddComponent<HttpNetWorkRequest>();
        requests->DownloadAudioClip(
            address, {{}, [this](const Ref<AudioClip>& clip) { Note("frames")(clip->Sound().Frames()); }});
    }

    // Sound rows leave `undrawn` empty, because the test that reads it skips them.
    static constexpr Client kClients[] = {
        {"queued", Kind::Picture, &PoolDecoding::Queued, &PoolDecoding::LeaveGame, kListPictureSize},
        {"frame-driven", Kind::Picture, &PoolDecoding::FrameDriven, &PoolDecoding::LeaveGame, kScreenPictureSize},
        {"task queue on frames", Kind::Picture, &PoolDecoding::TaskOnFrames, &PoolDecoding::LeaveGame,
         kListPictureSize},
        {"task queue on a worker", Kind::Picture, &PoolDecoding::TaskOnWorker, &PoolDecoding::LeaveGame,
         kListPictureSize},
        {"request component", Kind::Picture, &PoolDecoding::Component, &PoolDecoding::CloseScreen, kScreenPictureSize},
        {"frame-driven sound", Kind::Sound, &PoolDecoding::SoundFrameDriven, &PoolDecoding::LeaveGame, {}},
        {"request component sound", Kind::Sound, &PoolDecoding::SoundComponent, &PoolDecoding::CloseScreen, {}},
    };

    std::string url;
    std::string sound;
    Ref<HttpNetWorkRequest> requests;
};

TEST_F(PoolDecoding, EveryClientDecodesOnThePoolWhileTheFramesGoOn) {
    for (const Client& client : kClients) {
        // Made before the download starts, so that the decode finds it in place, and made anew for
        // each row, so that releasing one client's decode does not let the next one through.
        HeldDecodes decodes;
        (this->*client.download)(AddressFor(client));
        // Either outcome ends the wait. A client that decodes on the main thread is thus reported
        // by the check below and does not run the wait out.
        ASSERT_TRUE(RunUntil([&] { return decodes.IsHeld() || decodes.WasOnMainThread(); })) << client.name;
        EXPECT_FALSE(decodes.WasOnMainThread()) << client.name;
        // The decode is still held, so these frames must pass without a note. A client that waited
        // for its decode within a frame would get stuck here.
        Frames(5);
        EXPECT_THAT(heard, IsEmpty()) << client.name;
        decodes.Release();
        EXPECT_THAT(Hear(1), ElementsAre(HeardOf(client))) << client.name;
    }
}

TEST_F(PoolDecoding, WhatIsDecodedForAReceiverThatHasGoneMeanwhileFindsNothing) {
    for (const Client& client : kClients) {
        HeldDecodes decodes;
        (this->*client.download)(AddressFor(client));
        // The receiver may go only once the decode is held; leaving earlier would test a cancelled
        // download and not a finished decode with nobody to take it.
        ASSERT_TRUE(RunUntil([&] { return decodes.IsHeld() || decodes.WasOnMainThread(); })) << client.name;
        (this->*client.leave)();
        decodes.Release();
        EXPECT_THAT(Hear(0), IsEmpty()) << client.name;
        HttpManager::Instance()->InitSelf();  // as the lobby re-arms it after a game
    }
    EXPECT_THAT(TakeErrors(), IsEmpty());
    // The request component's picture row is the one that passes this path, so a file here could
    // come from no other client.
    EXPECT_FALSE(Files::Exists(folder / "saved")) << "the closed screen's copy";
}

TEST_F(PoolDecoding, APictureWhoseDrawnSizeIsUnknownIsDecodedForItsClientsUse) {
    // A rectangle not laid out yet is drawn at no size; none of these calls says one.
    url = Serve("/large", EncodePng(Bitmap(2100, 2100, {0, 255, 0, 255})));
    for (const Client& client : kClients) {
        // The address serves a picture, which the sound clients could not use.
        if (client.kind != Kind::Picture) continue;
        (this->*client.download)(url);
        // The expected width comes from the row and not from the picture's 2100, so a client given
        // another default size needs its row changed too.
        EXPECT_THAT(Hear(1), ElementsAre("width|" + std::to_string(client.undrawn.width))) << client.name;
    }
}

/// Decodes that end before one frame come back in request order; one that is slower than a frame holds back no other.
TEST_F(PoolDecoding, OutcomesReadyByOneFrameComeInRequestOrderAndASlowOneHoldsNoneBack) {
    struct Case {
        const char* name;
        /// Whether frames run while the first decode is held.
        bool isFrameBetween;
        // The results in the order they are delivered: 1 is the slow decode, requested first, and
        // 2 the quick one.
        std::vector<int> delivered;
    };
    const Case cases[] = {{"both ready by one frame", false, {1, 2}}, {"the first slower than frames", true, {2, 1}}};
    const auto body = std::make_shared<const std::string>();
    for (const Case& c : cases) {
        std::vector<int> delivered;
        const auto deliver = [&](Decoded<int>& decoded) { delivered.push_back(decoded.value.value_or(0)); };
        // The slow decode captures a copy. Copies share one state, so cancelling this one wakes
        // the sleeper.
        const Kiln::Cancellation release;
        const auto slow = [release](std::string_view) {
            // The length only has to outlast the test; the sleep is meant to end by the
            // cancellation.
            Kiln::ThreadPool::Sleep(3600, release);
            return 1;
        };
        DecodeOnPool<int>(body, slow, deliver);
        DecodeOnPool<int>(body, [](std::string_view) { return 2; }, deliver);
        // With Settle no frame passes, so the finished 2 is still undelivered when 1 is let go,
        // and the next frames bring 1, 2. With Frames(2) the 2 is delivered while 1 still sleeps,
        // which gives 2, 1.
        c.isFrameBetween ? Frames(2) : Settle();
        release.Cancel();
        Frames(2);
        EXPECT_EQ(delivered, c.delivered) << c.name;
    }
}

}  // namespace
}  // namespace KavriFramework
