#pragma once

#include "games/quillon/view/DataEventListener.h"

// The payloads that the popup containers send to the rest of the game.

namespace QuillonApp {

struct MaskBlurEvent : IEventListenerData {
    bool isOpen = false;
    bool hideEconomy = false;
};

/// Which tiles of the board take touches.
struct ChangeWordsCanHitData : IEventListenerData {
    /// -1 none, 0 all, 1 those of the current sentence, 2 only its first.
    int isChange = 0;
};

/// Asks for the level's whole song. Sent without a record.
struct PlayFinishMusicEvent : IEventListenerData {};

/// Bit flags.
enum class EconomyType { None = 0, Power = 1, Acorn = 2, Gold = 4 };

constexpr EconomyType operator|(EconomyType a, EconomyType b) {
    return static_cast<EconomyType>(static_cast<int>(a) | static_cast<int>(b));
}

template <class Flags>
    requires std::is_enum_v<Flags>
constexpr bool HasFlag(Flags mask, Flags flag) {
    return (static_cast<int>(mask) & static_cast<int>(flag)) != 0;
}

/// Flying rewards have reached the economy bar.
struct EconomyEffectArriveEvent : IEventListenerData {
    EconomyType economyType = EconomyType::None;
};

}  // namespace QuillonApp
