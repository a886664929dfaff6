#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/base/FunctionRef.h"
#include "platform/engine/audio/Mixer.h"
#include "platform/engine/audio/SoundData.h"

namespace Kiln::Testing {

/// A stretch of the module's mix.
struct Heard {
    static constexpr int kFrequency = SoundDevice::kLoopbackFrequency;

    /// The part between two moments, counted from its start.
    Heard Between(Seconds from, Seconds to) const {
        const auto at = [&](Seconds time) {
            return samples.begin() + std::min<std::ptrdiff_t>(std::lround(time * kFrequency), std::ssize(samples));
        };
        return {{at(from), at(to)}};
    }

    /// The amplitude of a sine wave that is as loud: 0 for silence, 1 at full scale.
    double Level() const {
        double energy = 0;
        for (const float sample : samples) energy += sample * sample;
        return samples.empty() ? 0 : std::sqrt(2 * energy / static_cast<double>(samples.size()));
    }

    /// In hertz, for a single tone whose fundamental is its strongest partial; 0 for silence.
    double Pitch() const {
        const double threshold = std::max(Level() / 2, 1e-4);
        std::vector<double> rises;
        bool isLow = false;
        for (std::size_t index = 0; index < samples.size(); ++index) {
            if (samples[index] < -threshold) isLow = true;
            if (samples[index] > threshold && std::exchange(isLow, false)) rises.push_back(static_cast<double>(index));
        }
        return rises.size() < 2 ? 0
                                : static_cast<double>(rises.size() - 1) * kFrequency / (rises.back() - rises.front());
    }

    std::vector<float> samples;
};

/// What sounds while `pass` lets time go by: `Hear([&] { RunFor(0.5); }).Pitch()`. Nothing is mixed outside it.
inline Heard Hear(FunctionRef<void()> pass) {
    Mixer::Instance().StartRecording();
    pass();
    return {Mixer::Instance().StopRecording()};
}

inline constexpr double kToneLevel = 0.5;

/// Sine tones of `kToneLevel`, one after the other, each lasting `each`.
inline SoundData Tones(const std::vector<double>& pitches, Seconds each) {
    SoundData sound{.frequency = 22050};
    for (const double pitch : pitches) {
        for (int frame = 0; frame < each * sound.frequency; ++frame) {
            const double wave = std::sin(2 * std::numbers::pi * pitch * frame / sound.frequency);
            sound.samples.push_back(static_cast<std::int16_t>(wave * kToneLevel * INT16_MAX));
        }
    }
    return sound;
}

}  // namespace Kiln::Testing
