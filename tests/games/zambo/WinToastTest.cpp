#include "ZamboTest.h"

namespace Zambo {
namespace {

struct WinToastCase {
    int language;
    const char* toast;
    const char* shot;

    friend void PrintTo(const WinToastCase& toastCase, std::ostream* out) { *out << toastCase.shot; }
};

class WinToast : public DrawnZamboTest, public testing::WithParamInterface<WinToastCase> {
protected:
    std::string Toast() { return driver->Phone().GetOverlays().Toast(); }
};

/// The host's toast tells the amount won; the game shows it only once the cards have turned.
TEST_P(WinToast, ComesWithTheSettlementPanelsResult) {
    Table().StackDeck(kPair);
    EnterGame({.game = "Zambo", .user = 1, .language = GetParam().language});
    Await("the table", [&] { return Logic() && Logic()->IsGaming && IsSubscribed(); });
    driver->Wait(0.5);
    Stake("pair", 100);

    AwaitSecond(1);
    bool wasToldEarly = false;
    bool wasBannerSeen = false;
    Await(
        "the settlement panel's result",
        [&] {
            const bool isResultShown = IsVisible("UISettlementPanel/LeftMoveParent");
            wasToldEarly = wasToldEarly || (!isResultShown && !Toast().empty());
            wasBannerSeen = wasBannerSeen || IsVisible("UIGamePanel/Image_CardResult");
            return isResultShown;
        },
        15);
    EXPECT_THAT(TakeWins(), ElementsAre(300));
    EXPECT_FALSE(wasToldEarly) << "the toast came while the cards were turning";
    EXPECT_TRUE(wasBannerSeen) << "the host's toast counts its longest wait from the pattern's banner";
    driver->Wait(0.4);
    EXPECT_EQ(Toast(), GetParam().toast);
    AwaitVisible("UISettlementPanel/Btn_Close", 2);
    EXPECT_EQ(Toast(), GetParam().toast) << "the toast lasts until the close button shows";
    Shot(GetParam().shot);
}

INSTANTIATE_TEST_SUITE_P(Languages, WinToast,
                         testing::Values(WinToastCase{0, "你赢得了 300 金币，余额 10200", "zambo_win_toast_zh"},
                                         WinToastCase{2, "You won 300 coins. Balance: 10200", "zambo_win_toast_en"}));

}  // namespace
}  // namespace Zambo
