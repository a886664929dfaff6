/*
 * Turns note lists into samples. Append parses text into timed notes, and Synthesise adds each
 * voice into one shared buffer, which grows to hold the release tails. Echo comes next, then the
 * folding of the tail for loops, so that echoes wrap around as well. Scaling to the peak comes
 * last because each earlier step can raise the level.
 */
#include "pack/Synthesiser.h"

#include "pack/Support.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

namespace Kiln::Pack {
namespace {

constexpr double kMaxSeconds = 600;
constexpr double kEchoDelay = 0.19;
constexpr int kEchoRepeats = 4;
constexpr float kPeak = 0.95f;

// One sine of a timbre: `ratio` multiplies the note's pitch and `level` is its amplitude before
// the voice's gain. A negative level turns the wave upside down.
struct Partial {
    double ratio;
    double level;
    /// The partial falls to 1/e in 1/decay seconds.
    double decay = 0;
};

struct Timbre {
    std::string_view name;
    double attack;
    double release;
    /// None for noise.
    std::vector<Partial> partials;
    /// Depth of a slow pitch wobble, as a share of the pitch.
    double vibrato = 0;
};

const Timbre& FindTimbre(std::string_view name) {
    // Static, so the returned reference stays valid. The pad's two partials near 1 beat against
    // each other: at 440 Hz they lie at 438.68 and 441.32 Hz, which swells 2.64 times a second.
    static const std::vector<Timbre> timbres = {
        {"sine", 0.005, 0.05, {{1, 1}}},
        {"triangle", 0.005, 0.05, {{1, 0.85}, {3, -0.095}, {5, 0.034}, {7, -0.017}}},
        {"square", 0.005, 0.03, {{1, 0.8}, {3, 0.27}, {5, 0.16}, {7, 0.11}, {9, 0.09}}},
        {"saw", 0.005, 0.03, {{1, 0.6}, {2, 0.3}, {3, 0.2}, {4, 0.15}, {5, 0.12}, {6, 0.1}, {7, 0.08}}},
        {"noise", 0.002, 0.08, {}},
        {"pluck", 0.003, 0.15, {{1, 0.7, 3}, {2, 0.3, 5}, {3, 0.16, 8}, {4, 0.08, 12}, {5, 0.04, 16}}},
        {"bell", 0.002, 0.6, {{1, 0.7, 2.5}, {2, 0.2, 4}, {3.01, 0.12, 6}, {5.4, 0.06, 11}}},
        {"marimba", 0.002, 0.2, {{1, 0.85, 6}, {4, 0.2, 22}, {9.9, 0.05, 50}}},
        {"flute", 0.05, 0.1, {{1, 0.8}, {2, 0.16}, {3, 0.06}}, 0.004},
        {"pad", 0.25, 0.5, {{0.997, 0.35}, {1.003, 0.35}, {2, 0.15}, {3.004, 0.05}}},
    };
    const auto found = std::ranges::find(timbres, name, &Timbre::name);
    if (found == timbres.end()) {
        throw std::invalid_argument(fmt::format("unknown wave \"{}\"", name));
    }
    return *found;
}

/// The sine of a non-negative number of turns, from a table.
double Sine(double turns) {
    constexpr std::size_t kSize = 1 << 14;
    static const auto table = [] {
        std::array<float, kSize> values{};
        for (std::size_t index = 0; index < kSize; ++index) {
            values[index] = static_cast<float>(std::sin(2 * std::numbers::pi * static_cast<double>(index) / kSize));
        }
        return values;
    }();
    // Whole turns drop out in the modulo, and the position is cut down to a table entry: 1.25
    // turns give 20480, then 4096, a quarter of the table, where the sine is 1. A negative value
    // can't be converted to the unsigned index.
    return table[static_cast<std::size_t>(turns * kSize) % kSize];
}

std::size_t ToSamples(double seconds) {
    return static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}

double ParsePitch(std::string_view text) {
    // A letter's place in this string is its number of semitones above C: D is 2, F is 5, A is 9.
    // Text that starts with none of these characters is read as hertz.
    constexpr std::string_view kSemitones = "C D EF G A B";
    const auto letter = text.empty() ? std::string_view::npos : kSemitones.find(text[0]);
    if (letter == std::string_view::npos) {
        const double hertz = ParseNumber(text);
        if (hertz <= 0) {
            throw std::invalid_argument("a pitch must be above 0");
        }
        return hertz;
    }
    text.remove_prefix(1);
    const int accidental = text.starts_with('#') ? 1 : text.starts_with('b') ? -1 : 0;
    const double octave = ParseNumber(text.substr(accidental != 0 ? 1 : 0));
    // Semitones from A4, which is 440 Hz. C4 gives 0 - 9 = -9 and so 261.63 Hz; Bb3 gives 11 - 1 -
    // 9 - 12 = -11 and so 233.08 Hz.
    const double fromA4 = static_cast<double>(letter) + accidental - 9 + (octave - 4) * 12;
    return 440 * std::exp2(fromA4 / 12);
}

/// Calls `add(sample, hertz, loudness)` for every sample of the note, its release included.
template <class Add>
void Sweep(const Note& note, double attack, double release, Add add) {
    const std::size_t first = ToSamples(note.start);
    // The factor per sample that takes the pitch from start to end over the note, in equal musical
    // steps for equal times. It needs a positive length and positive pitches, which Append
    // ensures.
    const double glide = std::pow(note.endPitch / note.pitch, 1.0 / (note.length * kSampleRate));
    double pitch = note.pitch;
    for (std::size_t index = 0, count = ToSamples(note.length + release); index < count; ++index) {
        const double time = static_cast<double>(index) / kSampleRate;
        // The fall is squared when applied, so halfway through the release the loudness is a
        // quarter. The pitch holds its last value during the release.
        const double fall = time > note.length ? 1 - (time - note.length) / release : 1;
        add(first + index, pitch, std::min(1.0, time / attack) * fall * fall);
        pitch *= time < note.length ? glide : 1;
    }
}

void Play(const Voice& voice, std::vector<float>& mix) {
    constexpr double kShortestRamp = 0.001;
    constexpr double kVibratoHertz = 5;
    const Timbre& timbre = FindTimbre(voice.wave);
    const double attack = std::clamp(voice.attack.value_or(timbre.attack), kShortestRamp, kMaxSeconds);
    const double release = std::clamp(voice.release.value_or(timbre.release), kShortestRamp, kMaxSeconds);
    // Default seeding gives the same noise on each run. One generator serves the whole voice, so
    // successive notes get different stretches of it.
    std::minstd_rand chance;
    for (const Note& note : voice.notes) {
        // Uses the same rounding as Sweep, so the indices it passes on stay inside the buffer. The
        // maximum keeps a short note from cutting off an earlier tail.
        mix.resize(std::max(mix.size(), ToSamples(note.start) + ToSamples(note.length + release)));
        if (timbre.partials.empty()) {
            // The pitch of noise is the corner of a low-pass filter.
            double filtered = 0;
            Sweep(note, attack, release, [&](std::size_t sample, double pitch, double loudness) {
                // The share of the way the filter moves towards each new random value. It reaches
                // 1, no filtering, at about 7019 Hz.
                const double pull = std::min(1.0, 2 * std::numbers::pi * pitch / kSampleRate);
                const double white = 2.0 * static_cast<double>(chance()) / std::minstd_rand::max() - 1;
                filtered += pull * (white - filtered);
                // A low corner lets less of the noise through, and dividing by the root of `pull`
                // makes up for that.
                mix[sample] += static_cast<float>(filtered / std::sqrt(pull) * loudness * voice.gain * 0.7);
            });
        }
        for (const Partial& partial : timbre.partials) {
            // A partial at or above half the sample rate would fold back as a false lower tone.
            // The higher end of a glide decides: at 3000 Hz a ratio of 9 gives 27000 Hz, over the
            // limit of 22050.
            if (std::max(note.pitch, note.endPitch) * partial.ratio >= kSampleRate / 2.0) {
                continue;
            }
            const double fade = std::exp(-partial.decay / kSampleRate);
            double level = partial.level * voice.gain;
            double turns = 0;
            Sweep(note, attack, release, [&](std::size_t sample, double pitch, double loudness) {
                mix[sample] += static_cast<float>(Sine(turns) * level * loudness);
                const double wobble = timbre.vibrato * Sine(static_cast<double>(sample) * kVibratoHertz / kSampleRate);
                // The phase is accumulated rather than computed from the time, so the wave stays
                // continuous while glide and vibrato change the pitch.
                turns += pitch * (1 + wobble) * partial.ratio / kSampleRate;
                level *= fade;
            });
        }
    }
}

void AddEcho(std::vector<float>& mix, double strength) {
    const std::size_t delay = ToSamples(kEchoDelay);
    // Repeats are taken from this copy, so they don't echo one another. At strength 0.5 their
    // levels are 0.5, 0.25, 0.125 and 0.0625, each 8379 samples after the last.
    const std::vector<float> dry = mix;
    mix.resize(mix.size() + delay * kEchoRepeats);
    for (int repeat = 1; repeat <= kEchoRepeats; ++repeat) {
        const auto level = static_cast<float>(std::pow(strength, repeat));
        for (std::size_t index = 0; index < dry.size(); ++index) {
            mix[index + delay * repeat] += dry[index] * level;
        }
    }
}

}  // namespace

void Voice::Append(std::string_view noteList, double beatsPerMinute) {
    for (const std::string& word : Split(noteList, " \t\r\n|")) {
        const auto colon = word.find(':');
        const double beats = colon == std::string::npos ? 1 : ParseNumber(word.substr(colon + 1));
        const double seconds = beats * 60 / beatsPerMinute;
        // Written as a negation so that NaN is rejected along with zero and negative lengths. A
        // tempo of 0 gives infinity or NaN and fails here too.
        if (!(seconds > 0) || length + seconds > kMaxSeconds) {
            throw std::invalid_argument(fmt::format("\"{}\" has an impossible length", word));
        }
        if (const std::string chord = word.substr(0, colon); chord != "-") {
            // The tones of a chord share a start, and `length` moves on once per word. At 120
            // beats per minute "C4+E4:2" adds two notes of 1 second and advances by 1 second; "-"
            // just advances.
            for (const std::string& tone : Split(chord, "+")) {
                const auto arrow = tone.find('>');
                const double pitch = ParsePitch(tone.substr(0, arrow));
                const double endPitch = arrow == std::string::npos ? pitch : ParsePitch(tone.substr(arrow + 1));
                notes.push_back({length, seconds, pitch, endPitch});
            }
        }
        length += seconds;
    }
}

std::string Score::Describe() const {
    std::string text = fmt::format("score {} {}", echo, loop);
    for (const Voice& voice : voices) {
        // An absent attack or release is written as -1, so that the wave's default reads
        // differently from an explicit time such as 0.
        text += fmt::format("\n{} {} {} {} {}", voice.wave, voice.gain, voice.attack.value_or(-1),
                            voice.release.value_or(-1), voice.length);
        for (const Note& note : voice.notes) {
            text += fmt::format(",{} {} {} {}", note.start, note.length, note.pitch, note.endPitch);
        }
    }
    return text;
}

double Score::Length() const {
    double seconds = 0;
    for (const Voice& voice : voices) {
        seconds = std::max(seconds, voice.length);
    }
    return seconds;
}

std::vector<float> Synthesise(const Score& score) {
    // At least one sample, because the modulo below and `minmax` both need a non-empty buffer.
    const std::size_t length = std::max<std::size_t>(ToSamples(score.Length()), 1);
    std::vector<float> mix(length);
    for (const Voice& voice : score.voices) {
        Play(voice, mix);
    }
    if (score.echo > 0) {
        AddEcho(mix, score.echo);
    }
    if (score.loop) {
        for (std::size_t index = length; index < mix.size(); ++index) {
            // The modulo lets a tail longer than the loop wrap more than once: with a length of
            // 100, sample 250 lands on 50.
            mix[index % length] += mix[index];
        }
        mix.resize(length);
    }
    const auto [lowest, highest] = std::ranges::minmax(mix);
    // Louder mixes are scaled down as a whole, which keeps the balance of voices; quieter ones are
    // left as they are.
    if (const float peak = std::max(-lowest, highest); peak > kPeak) {
        std::ranges::for_each(mix, [&](float& sample) { sample *= kPeak / peak; });
    }
    return mix;
}

}  // namespace Kiln::Pack
