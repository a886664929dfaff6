#pragma once

#include <deque>

#include "games/quillon/audio/AudioSegmentPlayer.h"
#include "games/quillon/view/MonoSingle.h"

namespace QuillonApp {

/// The effect clips of the game's content package.
namespace Sounds {
inline constexpr const char* kRefill = "Audio_2体力或代币补充";
inline constexpr const char* kMarkPen = "Audio_4道具马克笔";
inline constexpr const char* kMagnifier = "Audio_5道具放大镜";
inline constexpr const char* kFrozen = "Audio_6道具冰冻";
inline constexpr const char* kBroom = "Audio_7道具扫帚";
inline constexpr const char* kGramophone = "Audio_8道具留声机消失";
inline constexpr const char* kChangeMusic = "Audio_9道具换歌";
inline constexpr const char* kTimeOver = "Audio_10闯关失败";
inline constexpr const char* kSwitchStyle = "Audio_11背景切换";
inline constexpr const char* kTouchTile = "Audio_BtnMoveAudio";
inline constexpr const char* kFlyArrive = "Audio_FlyArriveAudio";
}  // namespace Sounds

/// The game's effects and its song. It follows the player's mute setting, and pauses with the app.
class AudioManager final : public MonoSingle<AudioManager> {
public:
    /// Plays a stretch of the song in place of the last one, whose completion then never runs.
    void PlaySegmentClip(const Ref<AudioClip>& clip, int startMs, int endMs, Action completion = nullptr);
    /// Plays a stretch over whatever else sounds.
    void PlaySegment(const Ref<AudioClip>& clip, int startMs, int endMs, Action completion = nullptr);

    /// Loads the clip from the content package first.
    void PlaySound(const std::string& assetName);
    void PlaySound(const Ref<AudioClip>& clip);
    void PlayFlyArriveSound();

    /// Effects and all stretches.
    void StopSound();
    void StopMusic();
    /// The song's stretch.
    void StopGameMusic();
    void StopAll();

    bool SoundMute() const { return soundSource->IsMuted(); }
    void SetSoundMute(bool mute);
    bool MusicMute() const { return musicSource->IsMuted(); }
    void SetMusicMute(bool mute) { musicSource->SetMute(mute); }
    float SoundVolume() const { return soundSource->Volume(); }
    void SetSoundVolume(float volume);
    float MusicVolume() const { return musicSource->Volume(); }
    void SetMusicVolume(float volume) { musicSource->SetVolume(volume); }

    void OnCreate() override;
    void OnAppPause(bool paused) override;
    void Dispose() override;

private:
    Ref<AudioSegmentPlayer> GetSegmentPlayer();
    void ReturnSegmentPlayer(const Ref<AudioSegmentPlayer>& player);
    Task<> LoadFlyArrive();
    Task<> LoadAndPlay(std::string assetName);

    Ref<AudioClip> flyArriveAudio;
    Ref<AudioSource> soundSource;
    Ref<AudioSource> musicSource;
    Ref<AudioSegmentPlayer> gameSource;
    std::deque<Ref<AudioSegmentPlayer>> idlePlayers;
    std::vector<Ref<AudioSegmentPlayer>> activePlayers;
};

}  // namespace QuillonApp
