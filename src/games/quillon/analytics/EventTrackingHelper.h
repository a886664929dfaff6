#pragma once

#include "games/quillon/data/RewardItem.h"
#include "games/quillon/view/MonoSingle.h"
#include "platform/base/Enums.h"

namespace QuillonApp {

/// Beside each kind stand the arguments that its caller passes.
enum class TrackingEventsEnum {
    EnterGame,  ///< How the game was entered.
    ExitGame,
    ChangeSettings,
    OpenPowerPanel,  ///< How it was opened.
    AddPower,        ///< Source, power added, power after, price in acorns.
    OpenAcornPanel,  ///< How it was opened.
    BuyAcorn,        ///< Acorns bought, acorns after, gold after, price in gold.
    SelectStyle,     ///< Old style, new style.
    ClickStart,
    OpenPausePanel,  ///< How it was opened.
    ClickExitLevel,
    SuccessPanel,  ///< Stars, the `RewardItem`.
    LevelTimeout,
    CloseFailPanel,
    ClickSkipLevel,      ///< Way, acorns spent.
    ClickContinueLevel,  ///< Way, acorns spent.
    BuyItemSuccess,      ///< The prop's `PropName`, price in acorns.
    UseItemSuccess,      ///< Item type.
    FindMapFail,         ///< Where, style, level.
};
BOOST_DESCRIBE_ENUM(TrackingEventsEnum, EnterGame, ExitGame, ChangeSettings, OpenPowerPanel, AddPower, OpenAcornPanel,
                    BuyAcorn, SelectStyle, ClickStart, OpenPausePanel, ClickExitLevel, SuccessPanel, LevelTimeout,
                    CloseFailPanel, ClickSkipLevel, ClickContinueLevel, BuyItemSuccess, UseItemSuccess, FindMapFail)

/// A value as an event shows it.
struct TrackingArg {
    TrackingArg(std::string text) : text(std::move(text)) {}
    TrackingArg(const char* text) : text(text) {}
    TrackingArg(std::integral auto value) : text(std::to_string(value)), number(value) {}
    template <class E>
        requires std::is_enum_v<E>
    TrackingArg(E value) : text(EnumName(value)), number(static_cast<std::int64_t>(value)) {}
    TrackingArg(const RewardItem& reward);

    std::string text;
    std::int64_t number = 0;
};

/// Reports what the player does, worded by the templates of "EventTrackConfig".
class EventTrackingHelper final : public MonoSingle<EventTrackingHelper> {
public:
    /// Never throws: an event that cannot be built is logged, and play goes on.
    static void LogEventTracking(TrackingEventsEnum kind, const std::vector<TrackingArg>& args = {});

    /// What fills the placeholders {0}, {1}... of the kind's template now.
    static std::vector<std::string> ValuesOf(TrackingEventsEnum kind, const std::vector<TrackingArg>& args);
};

}  // namespace QuillonApp
