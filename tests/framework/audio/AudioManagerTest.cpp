/*
 * Checks the audio manager by ear: tests start generated tones through it, let game time run and
 * measure pitch or level in chosen time windows. The two clips sound at 300 and 800 hertz, so
 * pitch tells which clip plays and level tells how far a fade has got. Where the number of voices
 * matters, the playing sources in the scene are counted instead.
 */
#include "framework/audio/AudioManager.h"

#include "framework/FrameworkTest.h"
#include "framework/resources/ResManager.h"
#include "support/Hearing.h"

namespace KavriFramework {
namespace {

using namespace Kiln::Testing;

constexpr double kSilence = 0.001;

class Audio : public FrameworkTest {
protected:
    void OnStart() override {
        FrameworkTest::OnStart();
        for (const auto& [path, pitch] : {std::pair{"low", 300.0}, {"high", 800.0}}) {
            ResManager::Instance()
                ->GetAssetInfo(path, AssetType::Of<Object>(), EnumResLoadType::Default)
                ->ObjectTarget = AudioClip::Create(path, Tones({pitch}, 1));
        }
        audio = AudioManager::Instance();
    }

    // Offsets given to Between count from the start of this call, not of the test, and listening
    // itself moves time on by the duration.
    Heard Listen(Seconds duration = 0.2) {
        return Hear([&] { RunFor(duration); });
    }

    static int PlayingSources() {
        return static_cast<int>(std::ranges::count_if(Scenes::FindAllOfType<AudioSource>(),
                                                      [](const auto& source) { return source->IsPlaying(); }));
    }

    Ref<AudioManager> audio;
};

TEST_F(Audio, MusicFadesInLoopsAndIsNotRestartedByTheSameFile) {
    audio->PlayBackgroundAudio("low", AudioManager::MainAudioTrack);
    const Heard heard = Listen(1.5);
    EXPECT_LT(heard.Between(0, 0.05).Level(), 0.2 * kToneLevel);
    EXPECT_GT(heard.Between(0.3, 0.4).Level(), 0.3 * kToneLevel);
    EXPECT_LT(heard.Between(0.3, 0.4).Level(), 0.8 * kToneLevel);
    EXPECT_NEAR(heard.Between(1.1, 1.5).Level(), kToneLevel, 0.02);

    // A restart would fade in again and be weak 0.1 to 0.2 seconds in; full level there shows that
    // the loop simply went on.
    audio->PlayBackgroundAudio("low", AudioManager::MainAudioTrack);
    EXPECT_NEAR(Listen().Between(0.1, 0.2).Level(), kToneLevel, 0.03);
}

TEST_F(Audio, ASwitchFadesTheOldClipOutFirstAndEndsAtTheSetVolume) {
    audio->SetBackgroundAudioVolume(0.5f);
    audio->PlayBackgroundAudio("low", AudioManager::MainAudioTrack);
    RunFor(1);
    audio->PlayBackgroundAudioDoFade("high", AudioManager::MainAudioTrack);
    const Heard heard = Listen(2);
    EXPECT_NEAR(heard.Between(0.35, 0.45).Pitch(), 300, 5);
    EXPECT_LT(heard.Between(0.35, 0.45).Level(), 0.2 * kToneLevel);
    EXPECT_NEAR(heard.Between(1.5, 2).Pitch(), 800, 5);
    EXPECT_NEAR(heard.Between(1.5, 2).Level(), 0.5 * kToneLevel, 0.02);
}

TEST_F(Audio, AVolumeSetDuringTheFadeInHolds) {
    audio->PlayBackgroundAudio("low", AudioManager::MainAudioTrack);
    audio->SetBackgroundAudioVolume(0.25f);
    EXPECT_NEAR(Listen(1.5).Between(1.1, 1.5).Level(), 0.25 * kToneLevel, 0.02);
}

TEST_F(Audio, TheLoopFollowsTheIntroOfTheLatestSequenceOnly) {
    // The one-second intro of this first sequence would end 0.5 seconds into the listening below.
    // Were its loop still due, 800 hertz would sound between 0.6 and 0.9, where 300 is expected.
    audio->PlayBackgroundAudio("high", "high");
    RunFor(0.5);
    audio->PlayBackgroundAudio("low", "high");
    const Heard heard = Listen(3);
    EXPECT_NEAR(heard.Between(0.6, 0.9).Pitch(), 300, 5);
    EXPECT_NEAR(heard.Between(1.1, 3).Pitch(), 800, 5);

    // The argument false silences the music here, whereas SetMuteSe takes true to silence the
    // effects.
    audio->SetMuteBgmAudio(false);
    EXPECT_LT(Listen().Level(), kSilence);
}

TEST_F(Audio, AMissingIntroIsLoggedAndTheLoopStartsAtOnce) {
    audio->PlayBackgroundAudio("missing", "high");
    EXPECT_THAT(TakeErrors(), testing::Contains("错误的音频文件路径：missing"));
    EXPECT_NEAR(Listen().Pitch(), 800, 5);
}

TEST_F(Audio, ANinthEffectIsDroppedAndTheExclusiveOneReplacesItself) {
    for (int effect = 0; effect < 9; ++effect) audio->PlayEffectAudio("low");
    EXPECT_EQ(PlayingSources(), 8);
    audio->StopEffectAudio();

    audio->PlayMutexAudio("low");
    audio->PlayMutexAudio("high", 22050);
    // Silence shows that the second call stopped the low tone and that its own start is held back
    // past 0.4 seconds; it sounds by 0.6.
    EXPECT_LT(Listen(0.4).Level(), kSilence);
    EXPECT_NEAR(Listen(0.4).Between(0.2, 0.4).Pitch(), 800, 5);
    audio->SetMuteSe(true);
    EXPECT_LT(Listen().Level(), kSilence);
}

TEST_F(Audio, GroupCallsLeaveTheOtherTracksAndLeavingEndsEverything) {
    audio->PlayBackgroundAudio("low", AudioManager::MainAudioTrack);
    audio->PlayBackgroundAudio("high", AudioManager::SecondAudioTrack);
    audio->PlayEffectAudio("low");
    audio->PlayMutexAudio("low");
    audio->PauseAll();
    EXPECT_EQ(PlayingSources(), 1);
    audio->PlayAll();
    EXPECT_EQ(PlayingSources(), 4);
    audio->StopAll();
    EXPECT_EQ(PlayingSources(), 1);

    // The fade is still under way at Dispose, so the listening that follows would catch a clip
    // started late by the pending switch.
    audio->PlayBackgroundAudioDoFade("high", AudioManager::MainAudioTrack);
    audio->Dispose(false);
    EXPECT_LT(Listen(1).Level(), kSilence);
    EXPECT_THAT(Scenes::FindAllOfType<AudioSource>(), testing::IsEmpty());
}

}  // namespace
}  // namespace KavriFramework
