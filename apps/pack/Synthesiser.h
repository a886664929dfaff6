#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kiln::Pack {

inline constexpr int kSampleRate = 44100;

struct Note {
    /// Seconds.
    double start = 0;
    double length = 0;
    /// Hertz. The pitch glides from the first to the second.
    double pitch = 0;
    double endPitch = 0;
};

struct Voice {
    std::string wave = "sine";
    double gain = 0.5;
    /// Seconds; the wave's own when absent.
    std::optional<double> attack{};
    std::optional<double> release{};
    std::vector<Note> notes{};
    /// Where the note list ends, rests included, in seconds.
    double length = 0;

    /// Appends a note list as docs/content.md describes it. Throws std::invalid_argument.
    void Append(std::string_view noteList, double beatsPerMinute);
};

struct Score {
    std::vector<Voice> voices{};
    /// 0 to 1.
    double echo = 0;
    /// Ends exactly with the longest voice, with what still sounds then mixed into the start.
    bool loop = false;

    /// Spells out everything that decides the sound, for a cache key.
    std::string Describe() const;
    /// Seconds, without the tails.
    double Length() const;
};

/// Mono samples within -1 to 1. Throws std::invalid_argument for an unknown wave.
std::vector<float> Synthesise(const Score& score);

/// `format` is "wav", "ogg" or "mp3". Equal samples give equal bytes.
std::string EncodeSound(const std::vector<float>& samples, std::string_view format);

}  // namespace Kiln::Pack
