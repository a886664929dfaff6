#pragma once

#include <cstdint>

#include "games/quillon/view/ViewEvents.h"

// The payloads that link the screens with each other and with the level.

namespace QuillonApp {

/// The level's clock. Its owner sends the same record again after every change. Seconds.
struct CountdownTimeEvent : IEventListenerData {
    int totalTime = 0;
    int nowTime = 0;  ///< What is left.
    bool isFrozen = false;
    int frozenTime = 0;  ///< What is left of the freeze.
    bool isInfinite = false;
};

/// A level has been passed or skipped.
struct LevelChangeDataEvent : IEventListenerData {
    int level = 0;
    int infinitePowerId = 0;
    std::int64_t postcardID = 0;  ///< The postcard won; 0 for none.
    bool isContinue = false;      ///< The player asked for the next level.
};

/// The start page is up, and may show what is due: a guide, a reveal or the next level.
struct CheckNeedGuideEvent : IEventListenerData {};

/// Redraws these currencies at once.
struct RefreshEconomyEvent : IEventListenerData {
    EconomyType economyType = EconomyType::None;
};

/// The currency bars are showing, or have gone. They take the place of the song's title over a level.
struct CurrencyBarsEvent : IEventListenerData {
    bool isShowing = false;
};

/// Counts these currencies to their stored values, with a flash for a gain.
struct EconomyEffectEvent : IEventListenerData {
    EconomyType economyType = EconomyType::None;
};

/// What the countdown of unlimited power is to show.
struct EconomyInfiniteTimeDataEvent : IEventListenerData {
    std::int64_t time = 0;  ///< Seconds.
};

struct PreviewPostcardInfoEvent : IEventListenerData {
    bool isPreview = false;
    bool isPlayAnimate = true;
};

struct PostcardPreviewButtonData : IEventListenerData {
    bool isShow = false;
};

/// The postcard detail page has been hidden, and the lists behind it may be out of date.
struct UpdatePostcardInfoData : IEventListenerData {};

/// A picture that a scrolling list asked for is in the cache now.
struct RefreshPostcardPicture : IEventListenerData {
    static constexpr int kReceivedList = 1;
    static constexpr int kCard = 2;
    static constexpr int kSeriesList = 3;

    int source = 0;
};

/// The server has confirmed a postcard that was won.
struct AttainPostcardUniqueIDEvent : IEventListenerData {
    std::int64_t postcardId = 0;
    std::int64_t uniqueId = 0;
};

enum class PostcardGuideType { None = 0, Unlock = 1, Click = 2, Send = 3, Complete = 4 };

struct PostcardGuideCloseEvent : IEventListenerData {
    PostcardGuideType guidePhase = PostcardGuideType::None;
};

}  // namespace QuillonApp
