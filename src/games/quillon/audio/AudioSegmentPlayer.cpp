/*
 * Plays a clip from one time to another on its own source, with two routines: fadingIn raises the
 * volume, while playing waits, fades out and runs the completion. Both must be stopped before a
 * new stretch begins, which PlayClip does through StopPlay.
 */
#include "games/quillon/audio/AudioSegmentPlayer.h"

#include <algorithm>
#include <cmath>

#include "framework/extensions/DebugManager.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/Log.h"
#include "platform/engine/scene/SceneObject.h"

namespace QuillonApp {

Ref<AudioSegmentPlayer> AudioSegmentPlayer::CreateSegmentPlayer(const Ref<Transform>& parent) {
    return SceneObject::Create("AudioSegmentPlayer", parent)->AddComponent<AudioSegmentPlayer>();
}

void AudioSegmentPlayer::OnCreate() {
    source = Host().AddComponent<AudioSource>();
}

void AudioSegmentPlayer::OnDisable() {
    playing.Stop();
    fadingIn.Stop();
    if (source) source->SetEnabled(false);
}

void AudioSegmentPlayer::PlayClip(const Ref<AudioClip>& clip, int startMs, int endMs, Action completion) {
    DebugManager::Log(fmt::format("{} PlayClip() clip:{}", InstanceId(), ToLogText(clip)));
    // Returns before StopPlay, so a null clip leaves the running stretch alone.
    if (!clip) return DebugManager::LogError("clip is null\n" + Log::StackTrace());

    StopPlay();
    source->SetClip(clip);
    source->SetTime(startMs / 1000.0);
    fadingIn = StartRoutine(Fade(0, 1));
    source->Play();
    // The fade-out ends at endMs: from 1000 to 5000 the wait is 5 - 0.2 - 1 = 3.8 seconds, and the
    // fade takes the last 0.2.
    playing = StartRoutine(Play(endMs / 1000.0 - kFadeTime - source->Time(), std::move(completion)));
}

void AudioSegmentPlayer::StopPlay() {
    DebugManager::Log(fmt::format("{} StopPlay()", InstanceId()));
    // Stopping this routine is what keeps the completion of a stopped stretch from running.
    playing.Stop();
    fadingIn.Stop();
    source->Stop();
    source->SetClip(nullptr);
}

Task<> AudioSegmentPlayer::Play(Seconds untilFadeOut, Action completion) {
    co_await Wait(untilFadeOut);
    // In a short stretch the fade-in may still run, and both would set the volume. The fade-out
    // starts from the volume reached so far.
    fadingIn.Stop();
    co_await Fade(source->Volume(), 0);

    // The completion comes last, so that it may start the next stretch.
    DebugManager::Log(fmt::format("{} AudioSource OnComplete()", InstanceId()));
    source->Stop();
    source->SetClip(nullptr);
    completion();
}

Task<> AudioSegmentPlayer::Fade(float from, float to) {
    for (Seconds elapsed = 0; elapsed < kFadeTime; elapsed += FrameTime::Delta()) {
        source->SetVolume(std::lerp(from, to, static_cast<float>(elapsed / kFadeTime)));
        co_await NextFrame();
    }
    // The loop ends without having set the exact target, so it is set here.
    source->SetVolume(to);
}

}  // namespace QuillonApp
