#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>

#include "framework/tree/TreeNode.h"
#include "platform/engine/audio/AudioSource.h"

namespace KavriFramework {

/// The framework's player: four looping background tracks, an intro-then-loop sequence, eight effects at a time and
/// one exclusive effect. Clips come from `ResManager` by path. A `delay` counts sample frames, 44,100 to the second.
class AudioManager : public TreeNode<AudioManager> {
public:
    static constexpr int BACKGROUND_NUMBER = 4;
    static constexpr int SOUNDTRACK_NUMBER = 8;
    static constexpr int SOUNDSEQUENCE_NUMBER = 2;

    enum class EnumBackGroundAudioTrack { MainAudioTrack = 0, SecondAudioTrack, ThreeAudioTrack, FinalAudioTrack };
    using enum EnumBackGroundAudioTrack;

    static Ref<AudioManager> Instance() { return RootManager<AudioManager>(); }

    bool Init(const std::any& parameter) override;
    bool Dispose(bool isForceClearAll) override;

    /// Ends the sequence and fades the clip in. Nothing happens to a track that is playing that clip already.
    void PlayBackgroundAudio(const std::string& fileName, EnumBackGroundAudioTrack audioTrack, std::uint64_t delay = 0);

    /// The same, after fading the track's old clip out.
    void PlayBackgroundAudioDoFade(const std::string& fileName, EnumBackGroundAudioTrack audioTrack,
                                   std::uint64_t delay = 0);

    /// Resumes the track.
    void PlayBackgroundAudio(EnumBackGroundAudioTrack audioTrack);

    /// These two also pause or stop the sequence.
    void PauseBackgroundAudio(EnumBackGroundAudioTrack audioTrack);
    void StopBackGroundAudio(EnumBackGroundAudioTrack audioTrack);

    /// The sequence, in place of the main track: the intro once, then the loop without end.
    void PlayBackgroundAudio(const std::string& introFileName, const std::string& loopFileName);
    void StopBackGroundAudioSourceSequence();
    void PauseBackGroundAudioSourceSequence();  ///< Nothing resumes it.

    /// Dropped when all eight sources are busy.
    void PlayEffectAudio(const std::string& fileName);

    /// Every idle effect source plays its last clip: on from a pause, or else again.
    void PlayEffectAudio();
    void PauseEffectAudio();
    void StopEffectAudio();

    /// The exclusive effect: a new clip stops the old one.
    void PlayMutexAudio(const std::string& fileName, std::uint64_t delay = 0);
    void PlayMutexAudio();
    void PauseMutexAudio();
    void StopMutexAudio();

    /// Of the background tracks these touch only the main one; `isClearRef` lets go of every clip.
    void PauseAll();
    void PlayAll();
    void StopAll(bool isClearRef = false);

    bool MuteBgm() const { return muteBgm; }
    void SetMuteBgm(bool value);
    bool MuteSe() const { return muteSe; }
    void SetMuteSe(bool value);
    void SetMuteBgmAudio(bool isOpen) { SetMuteBgm(!isOpen); }
    void SetMuteEffectAudio(bool isOpen) { SetMuteSe(!isOpen); }

    /// Both fade to the new volume.
    void SetBackgroundAudioVolume(float volume);
    void SetSeAudioVolume(float volume);
    float CurrentSetVolume() const { return currentSetVolume; }

    static void SetAudioSourceProperty(const Ref<AudioSource>& audio, bool isBackground);

private:
    using Source = Ref<AudioSource>;

    const Source& Track(EnumBackGroundAudioTrack audioTrack) const;
    const Source& LoopSource() const { return audioSourceSequence[1]; }
    std::vector<Source> MusicSources() const;
    std::vector<Source> EffectSources() const;
    Source AddSource(bool isBackground);

    std::array<Source, BACKGROUND_NUMBER> audioSourceBackground;
    Source audioSourceMutexEffect;
    std::array<Source, SOUNDTRACK_NUMBER> audioSourceEffectsList;
    std::array<Source, SOUNDSEQUENCE_NUMBER> audioSourceSequence;
    bool muteBgm = false;
    bool muteSe = false;
    float currentSetVolume = 1;
    float currentSetSeVolume = 1;
    std::unordered_map<std::string, Ref<AudioClip>> _seAudioClipsPool;
    Ref<SceneObject> audioSourceArray;
};

}  // namespace KavriFramework
