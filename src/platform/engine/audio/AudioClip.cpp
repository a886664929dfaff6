/*
 * Makes clips from decoded or encoded sound, and has the mixer forget a clip when it is torn down.
 */
#include "platform/engine/audio/AudioClip.h"

#include "platform/engine/audio/Mixer.h"

namespace Kiln {

Ref<AudioClip> AudioClip::Create(std::string name, SoundData sound) {
    return New<AudioClip>(std::move(name), std::move(sound));
}

Ref<AudioClip> AudioClip::Decode(std::string name, std::string_view encoded) {
    return Create(std::move(name), DecodeSound(encoded));
}

void AudioClip::OnTearDown() {
    Mixer::Instance().Forget(*this);
}

}  // namespace Kiln
