#pragma once

#include "games/quillon/Quillon.h"
#include "platform/engine/audio/AudioSource.h"

namespace QuillonApp {

/// Plays one stretch of a clip at a time, faded in and out.
class AudioSegmentPlayer final : public Component {
public:
    static constexpr Seconds kFadeTime = 0.2;

    static Ref<AudioSegmentPlayer> CreateSegmentPlayer(const Ref<Transform>& parent);

    /// `completion` runs once the stretch has faded out; never when it is stopped or replaced, or there is no clip.
    void PlayClip(const Ref<AudioClip>& clip, int startMs, int endMs, Action completion);
    void StopPlay();

    bool IsMute() const { return source && source->IsMuted(); }
    void SetMute(bool mute) { source->SetMute(mute); }
    const Ref<AudioSource>& GetAudioSource() const { return source; }

    void OnCreate() override;
    void OnEnable() override { source->SetEnabled(true); }
    void OnDisable() override;

private:
    Task<> Play(Seconds untilFadeOut, Action completion);
    Task<> Fade(float from, float to);

    Ref<AudioSource> source;
    Routine playing;
    Routine fadingIn;
};

}  // namespace QuillonApp
