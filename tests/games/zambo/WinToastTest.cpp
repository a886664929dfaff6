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

/// The rows of the picture's middle column that the host's toast fills, first and last; none without a toast.
std::optional<std::pair<int, int>> ToastRows(const KilnHost::Picture& picture) {
    constexpr KilnHost::Picture::Pixel kToastColour{45, 63, 102};
    std::optional<std::pair<int, int>> rows;
    for (int y = 0; y < picture.height; ++y) {
        if (picture.At(picture.width / 2, y) != kToastColour) continue;
        rows = {rows ? rows->first : y, y};
    }
    return rows;
}

/// The host's toast tells the amount won; the game shows it only once the cards have turned, and the toast comes
/// only once the settlement panel has slid in, where it covers none of the panel's text.
TEST_P(WinToast, ComesOnceTheSettlementPanelHasSettledAndCoversNoneOfItsText) {
    Table().StackDeck(kPair);
    EnterGame({.game = "Zambo", .user = 1, .language = GetParam().language});
    Await("the table", [&] { return Logic() && Logic()->IsGaming && IsSubscribed(); });
    driver->Wait(0.5);
    Stake("pair", 100);

    AwaitSecond(1);
    bool wasToldEarly = false;
    bool wasBannerSeen = false;
    Await(
        "the settlement panel to settle",
        [&] {
            // Its close button shows as the last of its parts comes to rest.
            const bool isSettled = IsVisible("UISettlementPanel/Btn_Close");
            wasToldEarly = wasToldEarly || (!isSettled && !Toast().empty());
            wasBannerSeen = wasBannerSeen || IsVisible("UIGamePanel/Image_CardResult");
            return isSettled;
        },
        15);
    EXPECT_THAT(TakeWins(), ElementsAre(300));
    EXPECT_FALSE(wasToldEarly) << "the toast came while the cards turned or the panel slid in";
    EXPECT_TRUE(wasBannerSeen) << "the host's toast counts its longest wait from the pattern's banner";
    driver->Wait(0.1);
    EXPECT_EQ(Toast(), GetParam().toast);

    const auto rows = ToastRows(Shot(GetParam().shot));
    ASSERT_TRUE(rows) << "no toast on the screen";
    for (const KilnHost::ScreenObject& object : driver->Tree()) {
        if (object.path.find("UISettlementPanel/") == std::string::npos || object.text.empty()) continue;
        const bool isClear =
            object.y > static_cast<float>(rows->second) || object.y + object.height < static_cast<float>(rows->first);
        EXPECT_TRUE(isClear) << "the toast, rows " << rows->first << " to " << rows->second << ", covers "
                             << object.path << " \"" << object.text << "\" from " << object.y;
    }
    EXPECT_LT(rows->second, 881) << "above the bets";
}

INSTANTIATE_TEST_SUITE_P(Languages, WinToast,
                         testing::Values(WinToastCase{0, "你赢得了 300 金币，余额 10200", "zambo_win_toast_zh"},
                                         WinToastCase{2, "You won 300 coins. Balance: 10200", "zambo_win_toast_en"}));

}  // namespace
}  // namespace Zambo
