/*
 * Holds the phone app's own texts in four languages and picks one by the language number of a
 * start command. Each text is a constant built by the compiler, which rejects translations whose
 * placeholder counts differ. Code calls `Say` with a language, a phrase and the values for its
 * placeholders, and gets the finished string.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace KilnHost {

/// The languages of a start command, by their numbers there.
enum Language : int {
    // These numbers index the texts of a `Phrase`, so they must stay in the order of its
    // constructor's parameters.
    kSimplifiedChinese = 0,
    kTraditionalChinese = 1,
    kEnglish = 2,
    kHongKongChinese = 3,
};

/// One of the phone app's own texts, in every language. Each says the same "{}" placeholders, in the same order, which
/// the compiler checks.
class Phrase {
public:
    // Being `consteval`, it runs only in the compiler. Reaching the `throw` there is not a
    // constant expression, so a mismatch stops the build and nothing is thrown at run time.
    consteval Phrase(const char* simplified, const char* traditional, const char* english, const char* hongKong)
        : texts{simplified, traditional, english, hongKong} {
        for (const char* text : texts) {
            if (PlaceholdersIn(text) != PlaceholdersIn(english)) throw "a phrase's languages differ in placeholders";
        }
    }

    /// A number that names no language gives Simplified Chinese, as it does in the module.
    const char* In(int language) const { return texts[language >= 0 && language < 4 ? language : 0]; }

private:
    // Counts bare "{}" only. "You won {} coins. Balance: {}" gives 2, while a placeholder with a
    // number or format inside, such as "{0}", is not counted.
    static consteval int PlaceholdersIn(std::string_view text) {
        int count = 0;
        for (std::size_t at = text.find("{}"); at != std::string_view::npos; at = text.find("{}", at + 2)) ++count;
        return count;
    }

    // The phrase does not own the characters; these point to string literals, which last for the
    // whole run.
    std::array<const char*, 4> texts;
};

template <class... Values>
std::string Say(int language, const Phrase& phrase, const Values&... values) {
    // The format is chosen at run time, so the compiler cannot compare it with `values`. Too few
    // values make fmt throw, and surplus ones are ignored. `Say(kEnglish,
    // Words::kYouWonWithBalance, 50, 1200)` gives "You won 50 coins. Balance: 1200".
    return fmt::format(fmt::runtime(phrase.In(language)), values...);
}

// The phone app's texts, in the words that the card game uses too.
namespace Words {

inline constexpr Phrase kOk{"确定", "確定", "OK", "確定"};
inline constexpr Phrase kCancel{"取消", "取消", "Cancel", "取消"};
inline constexpr Phrase kClose{"关闭", "關閉", "Close", "關閉"};
inline constexpr Phrase kBalance{"余额：{}", "餘額：{}", "Balance: {}", "結餘：{}"};
// Takes no value, unlike `kBalance`, so the two are not interchangeable in a call to `Say`.
inline constexpr Phrase kBalanceUnknown{"余额：…", "餘額：…", "Balance: …", "結餘：…"};

inline constexpr Phrase kLeaveTitle{"要离开游戏吗？", "要離開遊戲嗎？", "Leave the game?", "要離開遊戲嗎？"};
inline constexpr Phrase kLeave{"离开", "離開", "Leave", "離開"};
inline constexpr Phrase kStay{"继续游戏", "繼續遊戲", "Stay", "繼續遊戲"};

inline constexpr Phrase kBetOn{"押注：{}", "押注：{}", "Bet on {}", "落注：{}"};
inline constexpr Phrase kRaiseOn{"加注：{}", "加注：{}", "Raise on {}", "加注：{}"};
inline constexpr Phrase kStakedSoFar{"已押 {}", "已押 {}", "Staked so far: {}", "已落注 {}"};
inline constexpr Phrase kNoStakeCovered{"余额不足以押注", "餘額不足以押注", "Your balance covers no stake.",
                                        "結餘不足以落注"};
// The English names are in lower case, so that one reads on after other words, as in "Bet on a
// pair".
inline constexpr Phrase kThree{"三条", "三條", "three of a kind", "三條"};
inline constexpr Phrase kStraightFlush{"同花顺", "同花順", "a straight flush", "同花順"};
inline constexpr Phrase kStraight{"顺子", "順子", "a straight", "順子"};
inline constexpr Phrase kPair{"对子", "對子", "a pair", "一對"};
inline constexpr Phrase kHighCard{"高牌", "高牌", "a high card", "散牌"};
inline constexpr Phrase kYouWon{"你赢得了 {} 金币", "你贏得了 {} 金幣", "You won {} coins", "你贏得 {} 金幣"};
// The winnings come first and the balance second in every language. Swapping them in one
// translation would still compile, as only the count is checked, but would show the wrong numbers.
inline constexpr Phrase kYouWonWithBalance{"你赢得了 {} 金币，余额 {}", "你贏得了 {} 金幣，餘額 {}",
                                           "You won {} coins. Balance: {}", "你贏得 {} 金幣，結餘 {}"};

inline constexpr Phrase kTopUp{"充值", "儲值", "Top up", "增值"};
inline constexpr Phrase kPlayMoney{"这是游戏币，不花真钱。", "這是遊戲幣，不花真錢。", "This is play money.",
                                   "這是遊戲幣，不涉及真錢。"};

inline constexpr Phrase kSendToFriend{"送给好友", "送給好友", "Send to a friend", "送給好友"};
inline constexpr Phrase kPictureShared{"图片已存入相册，可以分享了", "圖片已存入相簿，可以分享了",
                                       "The picture is in the album, ready to share.", "相片已存入相簿，可以分享了"};
inline constexpr Phrase kWebPage{"网页", "網頁", "Web page", "網頁"};
inline constexpr Phrase kUser{"用户 {}", "使用者 {}", "User {}", "用戶 {}"};

// `WordsForError` passes no values for the refusals that it looks up, from here to
// `kNoConnection`, so a placeholder added to one of them would make fmt throw while an error is
// being reported.
inline constexpr Phrase kNotEnoughGold{"金币不足", "金幣不足", "Not enough coins", "金幣不足"};
inline constexpr Phrase kBettingClosed{"本期押注已结束", "本期押注已結束", "Betting has closed for this round",
                                       "今期落注已截止"};
inline constexpr Phrase kNoBetsLeft{"本期押注次数已用完", "本期押注次數已用完", "You have no bets left this round",
                                    "今期落注次數已用完"};
inline constexpr Phrase kAlreadyBet{"这个牌型已经押过了", "這個牌型已經押過了", "You have bet on this pattern already",
                                    "這個牌型已經落注"};
inline constexpr Phrase kNothingToRaise{"这个牌型还没有押注", "這個牌型還沒有押注", "There is no bet here to raise",
                                        "這個牌型尚未落注"};
inline constexpr Phrase kPostcardRefused{"这张明信片不能送出", "這張明信片不能送出", "This postcard cannot be sent",
                                         "這張明信片不能送出"};
inline constexpr Phrase kSignInAgain{"登录已失效，请重新登录", "登入已失效，請重新登入",
                                     "You have been signed out. Please sign in again.", "登入已失效，請重新登入"};
inline constexpr Phrase kNoConnection{"网络连接异常，请重试", "網路連線異常，請重試",
                                      "The connection failed. Please try again.", "網絡連接異常，請重試"};
// The fallback of `WordsForError`, and the one failure text that takes a value: the server's code.
inline constexpr Phrase kFailed{"操作失败（{}），请重试", "操作失敗（{}），請重試",
                                "That did not work ({}). Please try again.", "操作失敗（{}），請重試"};
inline constexpr Phrase kCannotSignIn{"无法登录，请重试", "無法登入，請重試", "Cannot sign in. Please try again.",
                                      "無法登入，請重試"};

}  // namespace Words
}  // namespace KilnHost
