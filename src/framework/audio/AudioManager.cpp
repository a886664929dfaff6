/*
 * Plays music and sound effects through a fixed set of sources that Init adds to one scene object.
 * Music runs either as a looping clip on a background track or as an intro that hands over to a
 * loop by timer; starting a track's clip stops that sequence, and starting the sequence stops the
 * main track. Effects take an idle effect source, while the mutex source holds one sound at a
 * time. The volumes set last are kept for clips that start later. Init has to succeed before
 * anything plays, since it creates the sources.
 */
#include "framework/audio/AudioManager.h"

#include "framework/resources/ResManager.h"
#include "framework/scheduling/FrameTaskRunner.h"
#include "framework/scheduling/TimerManager.h"
#include "platform/base/Log.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/tween/Tween.h"

namespace KavriFramework {
namespace {

// Callers give a delay in frames at this rate, whatever the clip's own rate: 22050 waits half a
// second.
constexpr double kDelayFramesPerSecond = 44100;
// Where a switch's fade-out ends and the next clip's fade-in begins, so that the level does not
// jump between them.
constexpr float kQuietVolume = 0.1f;
constexpr Seconds kNewClipFade = 0.9;
constexpr Seconds kSameClipFade = 0.6;
constexpr Seconds kSwitchFadeOut = 0.5;
constexpr Seconds kSwitchFadeIn = 0.3;
constexpr Seconds kVolumeFade = 0.6;
// The loop starts this much before the intro's end: after an intro of 10 s the timer runs for
// 9.9975 s.
constexpr Seconds kLoopLead = 0.0025;

Ref<AudioClip> LoadClip(const std::string& path) {
    return ResManager::Instance()->Load(path).As<AudioClip>();
}

void LogWrongPath(const std::string& path) {
    Log::Error("错误的音频文件路径：" + path);
}

Tween Fade(const Ref<AudioSource>& source, float volume, Seconds duration) {
    return Tween::To(source, &AudioSource::Volume, &AudioSource::SetVolume, volume, duration);
}

// Tags the fade with its source, which is how FadeToNewVolume finds it; a plain Fade sets no such
// id.
void FadeIn(const Ref<AudioSource>& source, float volume, Seconds duration) {
    Fade(source, volume, duration).SetId(TweenTarget(source));
}

/// Ends the fades to an earlier volume, which may last longer than this one and would have the last word.
void FadeToNewVolume(const Ref<AudioSource>& source, float volume) {
    // For example, a new clip fades in for 0.9 s and the volume changes after 0.1 s: the new fade
    // ends at 0.7 s, and the old one would go on writing its own volume until 0.9 s.
    Tween::KillById(TweenTarget(source));
    FadeIn(source, volume, kVolumeFade);
}

void PlayFromStart(const Ref<AudioSource>& source, const Ref<AudioClip>& clip, std::uint64_t delay = 0) {
    source->Stop();
    source->SetClip(clip);
    source->Play(static_cast<double>(delay) / kDelayFramesPerSecond);
}

// At shutdown the sources may be gone before the manager.
bool IsPlaying(const Ref<AudioSource>& source) {
    return source && source->IsPlaying();
}

void PlayIfIdle(const Ref<AudioSource>& source) {
    if (source && !source->IsPlaying()) source->Play();
}

void PauseIfPlaying(const Ref<AudioSource>& source) {
    if (IsPlaying(source)) source->Pause();
}

void StopIfPlaying(const Ref<AudioSource>& source) {
    if (IsPlaying(source)) source->Stop();
}

}  // namespace

bool AudioManager::Init(const std::any& parameter) {
    if (!TreeNode::Init(parameter)) return false;
    DisposeOrder = EITreeNodeDisposeOrder::AudioManager;
    audioSourceArray = SceneObject::Create("┣AudioSource音频列表", FrameTaskRunner::Instance()->GetTransform());
    for (Source& source : audioSourceBackground) source = AddSource(true);
    for (Source& source : audioSourceSequence) source = AddSource(false);
    for (Source& source : audioSourceEffectsList) source = AddSource(false);
    audioSourceMutexEffect = AddSource(false);
    return true;
}

bool AudioManager::Dispose(bool isForceClearAll) {
    Destroy(audioSourceArray);
    StopAll(true);
    return TreeNode::Dispose(isForceClearAll);
}

AudioManager::Source AudioManager::AddSource(bool isBackground) {
    const Source source = audioSourceArray->AddComponent<AudioSource>();
    SetAudioSourceProperty(source, isBackground);
    return source;
}

void AudioManager::SetAudioSourceProperty(const Ref<AudioSource>& audio, bool isBackground) {
    // Only background tracks loop from the start. An intro has to end by itself, and the loop
    // source is switched to looping when a sequence starts.
    audio->SetLoop(isBackground);
    audio->SetPlayOnEnable(false);
    audio->SetVolume(1);
}

const AudioManager::Source& AudioManager::Track(EnumBackGroundAudioTrack audioTrack) const {
    // `at` throws for a track value that has no source.
    return audioSourceBackground.at(static_cast<std::size_t>(audioTrack));
}

// Null sources are left out, so callers may use each entry without a check.
std::vector<AudioManager::Source> AudioManager::MusicSources() const {
    std::vector<Source> sources(audioSourceBackground.begin(), audioSourceBackground.end());
    sources.insert(sources.end(), audioSourceSequence.begin(), audioSourceSequence.end());
    std::erase(sources, nullptr);
    return sources;
}

std::vector<AudioManager::Source> AudioManager::EffectSources() const {
    std::vector<Source> sources(audioSourceEffectsList.begin(), audioSourceEffectsList.end());
    sources.push_back(audioSourceMutexEffect);
    std::erase(sources, nullptr);
    return sources;
}

void AudioManager::PlayBackgroundAudio(const std::string& fileName, EnumBackGroundAudioTrack audioTrack,
                                       std::uint64_t delay) {
    // Comes before the early return below, so asking for the clip that already plays still ends an
    // intro and loop.
    StopBackGroundAudioSourceSequence();
    const Ref<AudioClip> clip = LoadClip(fileName);
    const Source& track = Track(audioTrack);
    // A clip that failed to load never counts as the same, even when the track has none either.
    const bool isSameClip = clip && track->Clip() == clip;
    if (isSameClip && track->IsPlaying()) return;

    // Set before playback starts, so that the clip is not heard at the track's previous volume
    // before the fade-in takes hold.
    track->SetVolume(kQuietVolume);
    PlayFromStart(track, clip, delay);
    FadeIn(track, currentSetVolume, isSameClip ? kSameClipFade : kNewClipFade);
}

void AudioManager::PlayBackgroundAudioDoFade(const std::string& fileName, EnumBackGroundAudioTrack audioTrack,
                                             std::uint64_t delay) {
    const Source& track = Track(audioTrack);
    if (track->Clip() && track->Clip()->Name() == fileName) return;
    // The old clip plays on for the 0.5 s of the fade-out, and the new one is loaded only after
    // that. The callback runs when this call has long returned, so it copies the file name instead
    // of keeping the reference.
    Fade(track, kQuietVolume, kSwitchFadeOut).OnComplete({this, [this, fileName, audioTrack, delay] {
                                                              PlayBackgroundAudio(fileName, audioTrack, delay);
                                                              FadeIn(Track(audioTrack), currentSetVolume,
                                                                     kSwitchFadeIn);
                                                          }});
}

void AudioManager::PlayBackgroundAudio(EnumBackGroundAudioTrack audioTrack) {
    PlayIfIdle(Track(audioTrack));
}

void AudioManager::PauseBackgroundAudio(EnumBackGroundAudioTrack audioTrack) {
    PauseIfPlaying(Track(audioTrack));
    // The intro and loop are paused whichever track was named.
    PauseBackGroundAudioSourceSequence();
}

void AudioManager::StopBackGroundAudio(EnumBackGroundAudioTrack audioTrack) {
    StopIfPlaying(Track(audioTrack));
    StopBackGroundAudioSourceSequence();
}

void AudioManager::PlayBackgroundAudio(const std::string& introFileName, const std::string& loopFileName) {
    // Also cancels the timer of an earlier sequence, which would otherwise start the loop source
    // in the middle of the new intro.
    StopBackGroundAudio(MainAudioTrack);
    const Ref<AudioClip> intro = LoadClip(introFileName);
    PlayFromStart(audioSourceSequence[0], intro);

    // The loop is loaded and set up while the intro plays, which leaves the timer nothing to do
    // but start it.
    const Source loop = LoopSource();
    loop->Stop();
    loop->SetClip(LoadClip(loopFileName));
    loop->SetLoop(true);
    if (intro) {
        // The timer is registered under the loop source, the key by which stopping or pausing the
        // sequence cancels it.
        TimerManager::Register(loop, intro->Length() - kLoopLead, {loop, [loop] { loop->Play(); }}, true);
    } else {
        // Without an intro there is no length to wait for, so the loop starts at once.
        LogWrongPath(introFileName);
        loop->Play();
    }
}

void AudioManager::StopBackGroundAudioSourceSequence() {
    // Stopping the sources is not enough: a timer still pending would start the loop after the
    // stop.
    TimerManager::UnRegister(LoopSource());
    std::ranges::for_each(audioSourceSequence, StopIfPlaying);
}

void AudioManager::PauseBackGroundAudioSourceSequence() {
    // Cancelled for a pause as well, or the loop would begin while the music is meant to be
    // silent.
    TimerManager::UnRegister(LoopSource());
    std::ranges::for_each(audioSourceSequence, PauseIfPlaying);
}

void AudioManager::PlayEffectAudio(const std::string& fileName) {
    // The entry is made even when loading fails, but it stays null, so the next request for that
    // file tries to load it again. A clip that did load is reused until StopAll clears the pool.
    Ref<AudioClip>& clip = _seAudioClipsPool[fileName];
    if (!clip) clip = LoadClip(fileName);
    if (!clip) return LogWrongPath(fileName);

    const auto idle = std::ranges::find_if(audioSourceEffectsList,
                                           [](const Source& source) { return source && !source->IsPlaying(); });
    // With every effect source busy the new sound is dropped; none that plays is cut off for it.
    if (idle == audioSourceEffectsList.end()) return;
    (*idle)->SetVolume(currentSetSeVolume);
    PlayFromStart(*idle, clip);
}

void AudioManager::PlayEffectAudio() {
    std::ranges::for_each(audioSourceEffectsList, PlayIfIdle);
}

void AudioManager::PauseEffectAudio() {
    std::ranges::for_each(audioSourceEffectsList, PauseIfPlaying);
}

void AudioManager::StopEffectAudio() {
    std::ranges::for_each(audioSourceEffectsList, StopIfPlaying);
}

// There is a single source for these sounds, so a new one cuts off the one before it, even when
// the new one is delayed.
void AudioManager::PlayMutexAudio(const std::string& fileName, std::uint64_t delay) {
    audioSourceMutexEffect->SetVolume(currentSetSeVolume);
    PlayFromStart(audioSourceMutexEffect, LoadClip(fileName), delay);
}

void AudioManager::PlayMutexAudio() {
    PlayIfIdle(audioSourceMutexEffect);
}

void AudioManager::PauseMutexAudio() {
    PauseIfPlaying(audioSourceMutexEffect);
}

void AudioManager::StopMutexAudio() {
    StopIfPlaying(audioSourceMutexEffect);
}

void AudioManager::PauseAll() {
    PauseBackgroundAudio(MainAudioTrack);
    PauseMutexAudio();
    PauseEffectAudio();
}

void AudioManager::PlayAll() {
    PlayEffectAudio();
    PlayMutexAudio();
    PlayBackgroundAudio(MainAudioTrack);
}

// With `isClearRef` the sources and the pool also let go of their clips, so the next effect is
// loaded anew. Playback is stopped first, so that no clip is taken from a source that still plays
// it.
void AudioManager::StopAll(bool isClearRef) {
    StopBackGroundAudio(MainAudioTrack);
    StopMutexAudio();
    StopEffectAudio();
    if (!isClearRef) return;
    for (const Source& source : MusicSources()) source->SetClip(nullptr);
    for (const Source& source : EffectSources()) source->SetClip(nullptr);
    _seAudioClipsPool.clear();
}

void AudioManager::SetMuteBgm(bool value) {
    // Muting leaves playback and volumes as they are, so unmuted music is heard from where it has
    // got to by then.
    for (const Source& source : MusicSources()) source->SetMute(value);
    muteBgm = value;
}

void AudioManager::SetMuteSe(bool value) {
    for (const Source& source : EffectSources()) source->SetMute(value);
    muteSe = value;
}

void AudioManager::SetBackgroundAudioVolume(float volume) {
    // Kept because a track's next clip fades in to this value. The fades below reach idle sources
    // too, which matters for the intro and loop: starting them sets no volume, so they play at the
    // level their sources already have.
    currentSetVolume = volume;
    for (const Source& source : MusicSources()) FadeToNewVolume(source, volume);
}

void AudioManager::SetSeAudioVolume(float volume) {
    // PlayEffectAudio and PlayMutexAudio set this on their source for each new sound; the fades
    // carry sounds already playing over to it.
    currentSetSeVolume = volume;
    for (const Source& source : EffectSources()) FadeToNewVolume(source, volume);
}

}  // namespace KavriFramework
