/*
 * Keeps a ledger for every opened player and checks that the changes seen in the game have a
 * cause. Open takes the baseline and has to come first, since taps, requests and server records of
 * unknown players are ignored. NoteTap books what a tap may do, and TakeServerRecords what the
 * server has done. Check adds level rewards, asks the ledger to explain the difference from the
 * last look and makes this look the new baseline. Settle comes at the end and reports what stayed
 * due and postcards that do not add up.
 */
#include "journeys/player/LyricBooks.h"

#include <fstream>
#include <optional>
#include <ranges>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "games/quillon/config/GlobalConfig.h"
#include "games/quillon/config/ItemDataHelper.h"
#include "games/quillon/config/LevelConfigHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/props/ProUsingHelper.h"
#include "games/quillon/view/DateTimeUtils.h"
#include "lobby/launch/LobbyAppManager.h"
#include "sandbox/Database.h"
#include "sandbox/Options.h"
#include "sandbox/services/LyricGame.h"

namespace Kiln::Testing {
namespace {

using QuillonApp::ItemTypeEnum;
using QuillonApp::LevelCompleteState;
using QuillonApp::LevelInfos;
using QuillonApp::StyleType;

constexpr int kPlaying = 2;

/// The one booking of a level's entry that the start popup's button may make.
const std::string kLevelEntry = "a level entry";

/// The icon of unlimited power on its way to the economy bar.
const std::string kUnlimitedPowerFlying = "fly/power_infinite";
/// Seconds from a finger's press to its lift, in the whole seconds of the game's clock: a drag takes up to one.
constexpr std::int64_t kLongestGesture = 2;

/// The icons that the prop shop shows, by the name of their picture.
const std::map<std::string, ItemTypeEnum> kPropPictures = {
    {"prop_pen", ItemTypeEnum::MarkPen},   {"prop_magnifier", ItemTypeEnum::Magnifier},
    {"prop_broom", ItemTypeEnum::Broom},   {"prop_gramophone", ItemTypeEnum::Gramophone},
    {"prop_frozen", ItemTypeEnum::Frozen}, {"prop_change", ItemTypeEnum::ChangeMusic},
};

/// The buttons of the level's prop bar, by name.
const std::map<std::string, ItemTypeEnum> kPropButtons = {
    {"MarkPen", ItemTypeEnum::MarkPen}, {"Magnifier", ItemTypeEnum::Magnifier},
    {"Broom", ItemTypeEnum::Broom},     {"Gramophone", ItemTypeEnum::Gramophone},
    {"Frozen", ItemTypeEnum::Frozen},   {"ChangeMusic", ItemTypeEnum::ChangeMusic},
};

/// The power packs of the power shop's three cards.
constexpr std::array kPowerPacks = {ItemTypeEnum::Power_1, ItemTypeEnum::Power_5, ItemTypeEnum::Power_30};

bool IsInfinitePower(int type) {
    return type >= static_cast<int>(ItemTypeEnum::InfinitePower_5) &&
           type <= static_cast<int>(ItemTypeEnum::InfinitePower_60);
}

Holding Items(ItemTypeEnum type, std::int64_t count) {
    return {.items = {{static_cast<int>(type), count}}};
}

Holding Acorns(std::int64_t count) {
    return {.acorns = count};
}

Holding Power(PowerMove::Kind kind, std::int64_t amount) {
    return {.power = {{kind, amount}}};
}

std::int64_t RecoverUnit() {
    const Ref<QuillonApp::GlobalConfig> config = QuillonApp::GlobalConfig::OnlyGetIns();
    return config ? config->PowerRecoverUnit : QuillonApp::GlobalConfig::kDefaultRecoverUnit;
}

/// The parameter of an item's row, such as the power of a pack or the minutes of unlimited power; 0 without a row.
std::int64_t ParameterOf(ItemTypeEnum type) {
    const Ref<QuillonApp::ItemDataHelper> items = QuillonApp::ItemDataHelper::OnlyGetIns();
    const QuillonApp::ItemDataConfig* row = items ? items->GetItemData(type) : nullptr;
    return row ? row->PropParameter : 0;
}

/// Reads "type,count;type,count", where acorns (18) are the currency and everything else an item.
Holding HoldingOf(const std::string& awards) {
    Holding holding;
    for (std::size_t begin = 0; begin < awards.size();) {
        // Without a further semicolon `find` gives npos, which the size caps, so the last pair
        // ends with the text. "18,600;3,1" becomes 600 acorns and one of item 3.
        const std::size_t end = std::min(awards.find(';', begin), awards.size());
        const std::string pair = awards.substr(begin, end - begin);
        const std::size_t comma = pair.find(',');
        if (comma != std::string::npos) {
            const int type = std::stoi(pair.substr(0, comma));
            const std::int64_t count = std::stoll(pair.substr(comma + 1));
            holding += type == static_cast<int>(ItemTypeEnum::Acorn) ? Acorns(count)
                                                                     : Items(static_cast<ItemTypeEnum>(type), count);
        }
        begin = end + 1;
    }
    return holding;
}

// The right and bottom edges lie outside: an object at x 10 with width 40 holds 10 but not 50. So
// a point on the border of two neighbours hits only one of them.
bool Contains(const KilnHost::ScreenObject& object, KilnHost::Point at) {
    return at.x >= object.x && at.x < object.x + object.width && at.y >= object.y && at.y < object.y + object.height;
}

// Only whole path segments match: "btn" fits "goods1/btn" but not "goods1/user_btn", which is
// another button.
bool EndsWith(const std::string& path, const std::string& ending) {
    return path == ending || path.ends_with("/" + ending);
}

/// The frontmost object whose path ends so.
const KilnHost::ScreenObject* Find(const std::vector<KilnHost::ScreenObject>& screen, const std::string& ending) {
    for (auto object = screen.rbegin(); object != screen.rend(); ++object) {
        if (EndsWith(object->path, ending)) return &*object;
    }
    return nullptr;
}

/// The number that a label shows, after a sign or an "x" that stands before it.
std::optional<std::int64_t> NumberOn(const std::vector<KilnHost::ScreenObject>& screen, const std::string& ending) {
    const KilnHost::ScreenObject* label = Find(screen, ending);
    if (!label) return std::nullopt;
    std::string_view text = label->text;
    // "x3" gives 3 and "-5" gives 5, so callers put the sign themselves. A label without a leading
    // digit counts as no number, like a missing one.
    if (text.starts_with('x') || text.starts_with('-')) text.remove_prefix(1);
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
    return std::stoll(std::string(text));
}

/// Whether any object of that path ending lies under the point.
bool IsHit(const std::vector<KilnHost::ScreenObject>& screen, KilnHost::Point at, const std::string& ending) {
    return std::ranges::any_of(
        screen, [&](const auto& object) { return EndsWith(object.path, ending) && Contains(object, at); });
}

int CountOf(const std::map<std::int64_t, int>& counts, std::int64_t key) {
    const auto found = counts.find(key);
    return found == counts.end() ? 0 : found->second;
}

// LevelId is the level the player stands at, so at 5 four levels are cleared, and five once 5
// itself is.
int ClearedLevels(const LevelInfos& level) {
    return level.LevelId - 1 + (level.IsCleared() ? 1 : 0);
}

// What one look at the game yields. Its holding carries goods only; the power is kept apart
// because it also comes back with time.
struct Sight {
    int user = 0;
    Holding holding;
    std::map<StyleType, LevelInfos> levels;
    std::string scene;
    PowerSeen power;
    std::int64_t powerInFlight = 0;  ///< Of packs used, and credited when their flights arrive.
};

/// The record of the player whom the lyric game shows, once its start-up has reconciled it.
std::optional<Sight> LookAtThePlayer(KilnHost::Driver& driver) {
    if (driver.LoadState() != kPlaying) return std::nullopt;
    const std::string scene = driver.Scene();
    if (scene != "Start" && scene != "Game") return std::nullopt;
    const Ref<QuillonApp::GameDataHander> data = QuillonApp::GameDataHander::OnlyGetIns();
    const Ref<AssetsLobbyCoreApp::LobbyAppManager> lobby = AssetsLobbyCoreApp::LobbyAppManager::Instance();
    if (!data || !lobby) return std::nullopt;

    const QuillonApp::UserData& record = data->GetUserData();
    Sight sight{.user = lobby->UserId(),
                .levels = record.LevelData.levelInfos,
                .scene = scene,
                .power = PowerSeen::Of(record.BaseData, QuillonApp::Extension::Timestamp())};
    if (const Ref<QuillonApp::ProUsingHelper> props = QuillonApp::ProUsingHelper::OnlyGetIns())
        sight.powerInFlight = props->prop_addPower.owedPower;
    sight.holding.acorns = record.BaseData.AcornN;
    for (const auto& [type, count] : record.GameData.Items) sight.holding += Items(type, count);
    return sight;
}

}  // namespace

// Sets what the first Check compares with: goods, levels and power of the starting record.
void LyricBooks::Open(KilnSandbox::Sandbox& sandbox, int user, const QuillonApp::UserData& start) {
    Account& account = accounts[user];
    account.last.holding.acorns = start.BaseData.AcornN;
    for (const auto& [type, count] : start.GameData.Items) account.last.holding += Items(type, count);
    account.last.levels = start.LevelData.levelInfos;
    account.power = PowerSeen::Of(start.BaseData, QuillonApp::Extension::Timestamp());

    sandbox.With([&](KilnSandbox::Context& context) {
        KilnSandbox::Database& database = context.GetDatabase();
        if (postcardGifts.empty()) {
            std::ifstream file(context.GetOptions().servedFolder / "quillon/config/stable.json", std::ios::binary);
            const auto catalogue = nlohmann::json::parse(file);
            for (const auto& postcard : catalogue.at("Postcard"))
                postcardGifts[postcard.at("PostcardId")] = HoldingOf(postcard.at("RewardItems"));
            for (const auto& series : catalogue.at("CollectionVolumes"))
                seriesGifts[series.at("CollectionVolumeId")] = HoldingOf(series.at("VolumeRewardItems"));
        }
        // Copies up to this id are left out of Settle's count; IFNULL gives 0 for an empty table.
        const auto last = database.Row("SELECT IFNULL(MAX(id), 0) AS id FROM postcard_copies");
        copiesBeforePlay = last->at("id");
        // Copies already shared are marked as seen, or TakeServerRecords would book their gifts as
        // due.
        for (const auto& row : database.Rows("SELECT id FROM postcard_copies WHERE sent IS NOT NULL"))
            sharesSeen.insert(row.at("id").get<std::int64_t>());
    });
}

// Counts how often the game sent each postcard. Settle only prints that number, so a repeated
// request is no failure by itself.
void LyricBooks::NoteRequest(const KilnSandbox::LoggedRequest& request) {
    const auto found = accounts.find(static_cast<int>(request.user));
    if (found == accounts.end() || request.path != "/v2/api/game/postcard/postcard") return;
    if (const auto postcard = request.Find("postcardId")) ++found->second.deliveries[std::stoll(*postcard)];
}

// Books what the tap may bring about on the screen handed in. These bookings are not due: one
// whose tap had no effect stays open until a Check in a later launch drops it. IsHit ignores what
// lies in front, so a tap may book for more than one button, and Explain takes only what the
// change needs.
void LyricBooks::NoteTap(const std::vector<KilnHost::ScreenObject>& screen, KilnHost::Point at, int user, int launch) {
    const auto found = accounts.find(user);
    if (found == accounts.end()) return;
    Account& account = found->second;
    const auto mayBook = [&](const std::string& what, std::vector<Holding> ways) {
        account.ledger.Expect({.what = what, .ways = std::move(ways), .launch = launch});
    };

    using enum PowerMove::Kind;
    for (int slot = 1; slot <= 3; ++slot) {
        const std::string card = fmt::format("goods{}", slot);
        // Nothing is booked here: the acorns come as a sale in the server's records, and Settle
        // holds the sales against these taps.
        if (IsHit(screen, at, "buy_acorn_popup/" + card + "/btn")) ++account.offersTapped;
        const auto power = NumberOn(screen, "buy_power_popup/" + card + "/power_count");
        if (IsHit(screen, at, "buy_power_popup/" + card + "/btn")) {
            const auto price = NumberOn(screen, "buy_power_popup/" + card + "/btn/currency/count");
            if (price && power)
                mayBook(fmt::format("power bought: {} for {} acorns", *power, *price),
                        {Acorns(-*price) + Power(Gain, *power)});
        }
        // The slot picks the pack: using card 2 takes one Power_5 and gains the power on its
        // label.
        if (IsHit(screen, at, "buy_power_popup/" + card + "/user_btn") && power) {
            mayBook(fmt::format("a power pack used: {}", *power),
                    {Items(kPowerPacks[static_cast<std::size_t>(slot - 1)], -1) + Power(Gain, *power)});
        }
    }
    // The tap pays for the level by the level table, unless power is unlimited or short. The popup's figure may be
    // hidden while it opens. The game judges when the finger lifts, and unlimited power may start or end before that:
    // while its icon still flies to the bar, or in its last seconds. Then the level may be free, or paid.
    if (IsHit(screen, at, "level_start_popup/btn")) {
        const Ref<QuillonApp::GameDataHander> data = QuillonApp::GameDataHander::OnlyGetIns();
        const Ref<QuillonApp::LevelConfigHelper> levels = QuillonApp::LevelConfigHelper::OnlyGetIns();
        const LevelInfos* level = data ? data->CurEnterLevel() : nullptr;
        if (level && levels) {
            const std::int64_t cost = levels->GetRequiredPower(level->styleType, level->LevelId);
            const QuillonApp::BaseData& base = data->GetBaseData();
            const std::int64_t unlimitedLeft = QuillonApp::GameDataEx::GetPowerInfiniteRemaining(base);
            const bool mayStart = unlimitedLeft <= 0 && Find(screen, kUnlimitedPowerFlying) != nullptr;
            const bool mayEnd = unlimitedLeft > 0 && unlimitedLeft <= kLongestGesture;
            // With a cost of 5 and 7 power, an entry costs 5 when no unlimited power is on or on
            // its way, costs 5 or nothing with 1 second of it left, and is not booked with 30
            // seconds left, when it is free. Too little power books nothing either.
            if (base.PowerN >= cost && (unlimitedLeft <= 0 || mayEnd)) {
                std::vector<Holding> ways = {Power(Spend, cost)};
                // The empty holding stands for the free entry, which Explain can close without any
                // change of goods or power.
                if (mayStart || mayEnd) ways.emplace_back();
                mayBook(kLevelEntry, std::move(ways));
            }
        }
    }
    if (IsHit(screen, at, "buy_item_popup/btn")) {
        const auto price = NumberOn(screen, "buy_item_popup/btn/count");
        for (const auto& [picture, prop] : kPropPictures) {
            if (price && Find(screen, "buy_item_popup/item_loader/" + picture))
                mayBook(fmt::format("a prop for {} acorns", *price), {Acorns(-*price) + Items(prop, 1)});
        }
    }
    const std::pair<std::string, ItemTypeEnum> rescues[] = {{"btn_goon", ItemTypeEnum::AddTime},
                                                            {"btn_skip", ItemTypeEnum::SkipLevel}};
    for (const auto& [button, prop] : rescues) {
        if (!IsHit(screen, at, "time_over_popup/" + button)) continue;
        // A rescue takes the prop or, if the button shows a price, that many acorns; the change
        // seen later tells which.
        std::vector<Holding> ways = {Items(prop, -1)};
        if (const auto price = NumberOn(screen, "time_over_popup/" + button + "/acorn_count_text"))
            ways.push_back(Acorns(-*price));
        mayBook("a rescue from the time-over popup", std::move(ways));
    }
    for (const auto& [name, prop] : kPropButtons) {
        if (IsHit(screen, at, "game/item_list/" + name)) mayBook("a prop used in the level", {Items(prop, -1)});
    }
}

// Books as due what the server recorded since the last call, so that it must show in the holding
// by Settle. Row ids and the set of shared copies remember what has been taken, so calling it
// again books nothing twice.
void LyricBooks::TakeServerRecords(KilnSandbox::Sandbox& sandbox) {
    sandbox.With([&](KilnSandbox::Context& context) {
        KilnSandbox::Database& database = context.GetDatabase();
        const auto due = [&](int user, const std::string& what, const Holding& change) {
            const auto found = accounts.find(user);
            if (found != accounts.end()) found->second.ledger.Expect({.what = what, .ways = {change}, .isDue = true});
        };
        for (const auto& sale : database.Rows(
                 "SELECT rowid AS id, user, acorns FROM lyric_purchases WHERE rowid > ? ORDER BY rowid", salesSeen)) {
            // With 4 seen and rows 5 and 6 new, both are booked and 6 is kept for the next query.
            // The mark also moves past sales of players without an account.
            salesSeen = sale.at("id");
            const int user = sale.at("user");
            if (accounts.contains(user)) ++accounts[user].sales;
            due(user, fmt::format("sale {} of {} acorns", salesSeen, sale.at("acorns").get<std::int64_t>()),
                Acorns(sale.at("acorns")));
        }
        for (const auto& gift :
             database.Rows("SELECT rowid AS id, user, series FROM postcard_gifts WHERE rowid > ? ORDER BY rowid",
                           seriesGiftsSeen)) {
            seriesGiftsSeen = gift.at("id");
            due(gift.at("user"), fmt::format("the gift of series {}", gift.at("series").get<int>()),
                seriesGifts.at(gift.at("series")));
        }
        // Sharing marks an existing copy, so copy 3 may be shared after copy 7 and a highest id
        // would miss it. Hence all shared copies are read and those seen are skipped.
        for (const auto& copy :
             database.Rows("SELECT id, owner, postcard FROM postcard_copies WHERE sent IS NOT NULL ORDER BY id")) {
            if (!sharesSeen.insert(copy.at("id").get<std::int64_t>()).second) continue;
            due(copy.at("owner"), fmt::format("the gift for sharing copy {}", copy.at("id").get<std::int64_t>()),
                postcardGifts.at(copy.at("postcard")));
        }
    });
}

// Books the rewards of levels cleared since the last look, so it has to run while `account.last`
// still holds that look.
void LyricBooks::ExpectLevelRewards(Account& account, const Standing& now) {
    const Ref<QuillonApp::LevelConfigHelper> levels = QuillonApp::LevelConfigHelper::OnlyGetIns();
    if (!levels) return;
    for (const auto& [style, level] : now.levels) {
        const auto before = account.last.levels.find(style);
        const int clearedBefore = before == account.last.levels.end() ? 0 : ClearedLevels(before->second);
        // From level 5 uncleared to level 7 uncleared, the counts go from 4 to 6, and levels 5 and
        // 6 are booked. A style not seen before counts from level 1.
        for (int number = clearedBefore + 1; number <= ClearedLevels(level); ++number) {
            const QuillonApp::LevelConfigle* row = levels->GetLevelConfigle(style, number);
            if (!row) continue;
            Holding items;
            for (const auto& [type, count] : levels->GetLevelRewardItemIDs(style, number)) items += Items(type, count);
            if (row->RewardStamina > 0) items += Power(PowerMove::Kind::Reward, row->RewardStamina);
            // A level that has failed before pays less; the test knows only what it saw last.
            const bool wasSeen = before != account.last.levels.end() && before->second.LevelId == number;
            // Lock here means that nothing is known, so both payments are offered below. A level
            // last seen New offers only the first-pass one, and one seen Failed only the other.
            const LevelCompleteState state = wasSeen ? before->second.LeveState : LevelCompleteState::Lock;
            std::vector<Holding> ways;
            if (state != LevelCompleteState::Failed) ways.push_back(Acorns(row->FirstPassRewardTokens) + items);
            if (state != LevelCompleteState::New) ways.push_back(Acorns(row->NotFirstPassRewardTokens) + items);
            account.ledger.Expect(
                {.what = fmt::format("the reward of level {} of style {}", number, static_cast<int>(style)),
                 .ways = std::move(ways),
                 .isDue = true});
            if (row->RewardPostcard > 0) ++account.postcardsWon[row->RewardPostcard];
        }
    }
}

// Compares the player now with the last look and returns the failure as text, or nothing when all
// is explained or there is no player to look at. The order matters: causes are booked first, then
// Explain runs, and only then are old bookings dropped and the baseline replaced.
std::string LyricBooks::Check(KilnSandbox::Sandbox& sandbox, KilnHost::Driver& driver, int launch) {
    TakeServerRecords(sandbox);
    const std::optional<Sight> sight = LookAtThePlayer(driver);
    if (!sight) return {};
    const auto found = accounts.find(sight->user);
    if (found == accounts.end()) return {};
    Account& account = found->second;

    const Standing now{.holding = sight->holding, .levels = sight->levels};
    ExpectLevelRewards(account, now);
    // An unlimited-power item held at the last look may have been turned into minutes since. This
    // is offered afresh at each look and does not last, so unused offers do not pile up.
    for (const auto& [type, count] : account.last.holding.items) {
        if (IsInfinitePower(type) && count > 0)
            account.ledger.Expect(
                {.what = "unlimited power taken",
                 .ways = {Items(static_cast<ItemTypeEnum>(type), -1) +
                          Power(PowerMove::Kind::Unlimited, ParameterOf(static_cast<ItemTypeEnum>(type)))},
                 .launch = launch,
                 .lasts = false});
    }
    // A level is on: the tap that paid for it has had its effect, unless that has been booked already; any other tap
    // on the start button was in vain.
    if (account.lastLaunch != launch) account.entriesPaid = 0;
    // Only a change from Start to Game between two looks of one launch shows a level opening.
    const bool isLevelOpened = sight->scene == "Game" && account.lastScene == "Start" && account.lastLaunch == launch;
    // After two taps on the button, one of which paid, both bookings go and one due entry takes
    // their place. If the payment was explained at an earlier look, entriesPaid is above 0 and
    // nothing more is due.
    if (isLevelOpened) account.ledger.Conclude(kLevelEntry, launch, account.entriesPaid == 0);
    const std::size_t bookedBefore = account.ledger.Booked().size();

    // What the launches since the last look did may show only now: the game keeps it for the next launch.
    const Holding change = now.holding - account.last.holding;
    // While a pack's power is in the air, the moves wait for a look at the power that has it.
    const bool isPowerSettled = sight->powerInFlight == 0;
    const std::int64_t unit = RecoverUnit();
    // Different choices of bookings can come to the same moves; sorted, they share one entry, and
    // CanFollow runs once for them.
    std::map<std::vector<PowerMove>, bool> tried;
    std::vector<PowerMove> taken;
    // Judges the moves held back from earlier looks together with the new ones. While power is in
    // flight it accepts any moves, so that only the goods decide.
    const auto powerCheck = [&](const std::vector<PowerMove>& moves) {
        std::vector<PowerMove> all = account.unchecked;
        all.insert(all.end(), moves.begin(), moves.end());
        std::ranges::sort(all);
        auto [found, isNew] = tried.try_emplace(all, true);
        if (isNew && isPowerSettled) found->second = CanFollow(account.power, sight->power, all, unit);
        if (found->second) taken = moves;
        return found->second;
    };
    std::string failure;
    if (!account.ledger.Explain(change, account.lastLaunch, launch, powerCheck)) {
        // Runs on a copy, since success closes bookings and this only finds out for the report
        // whether the power alone is unexplained.
        Ledger goodsOnly = account.ledger;
        const bool areGoodsExplained =
            goodsOnly.Explain(change, account.lastLaunch, launch, [](const auto&) { return true; });
        failure = fmt::format(
            "player {} went from {} and {} to {} and {}{}; none of these bookings explains {}{}:\n{}", sight->user,
            account.last.holding.ToString(), account.power.ToString(), now.holding.ToString(), sight->power.ToString(),
            account.unchecked.empty() ? "" : fmt::format(" after {}", Holding{.power = account.unchecked}.ToString()),
            change.ToString(), areGoodsExplained ? " with the power that came back meanwhile" : "",
            account.ledger.Describe());
        taken.clear();
    }
    // When a pack of 5 is used and its power is still in flight, the lost item is explained now,
    // the gain waits in `unchecked` and the old power stays the starting point. After a failure
    // the power seen is accepted, so the same gap is not reported again at later looks.
    if (isPowerSettled || !failure.empty()) {
        account.power = sight->power;
        account.unchecked.clear();
    } else {
        account.unchecked.insert(account.unchecked.end(), taken.begin(), taken.end());
    }
    const auto booked = account.ledger.Booked() | std::views::drop(bookedBefore);
    // An opened level uses up its entry, so the count starts again; otherwise a payment seen
    // before the level opens is remembered for that look.
    account.entriesPaid =
        isLevelOpened ? 0 : account.entriesPaid + static_cast<int>(std::ranges::count(booked, kLevelEntry));
    account.ledger.DropPassing();
    // Has to follow Explain, which still admits bookings from the launch of the last look: what
    // launch 1 did may show first in launch 2.
    account.ledger.ForgetBefore(launch);
    account.last = now;
    account.lastLaunch = launch;
    account.lastScene = sight->scene;
    return failure;
}

// Checks that the power in the server's record can have grown into what the game shows, without
// touching the account. An empty result also means that there was nothing to compare.
std::string LyricBooks::CheckServerPower(KilnSandbox::Sandbox& sandbox, KilnHost::Driver& driver) {
    const std::optional<Sight> sight = LookAtThePlayer(driver);
    if (!sight || sight->powerInFlight != 0 || !accounts.contains(sight->user)) return {};
    std::string wholeRecord;
    std::string keyItems;
    sandbox.With([&](KilnSandbox::Context& context) {
        const auto& server = context.Get<KilnSandbox::LyricGame>();
        wholeRecord = server.Load(sight->user, "BaseData");
        keyItems = server.Load(sight->user, "KeyItems");
    });
    if (wholeRecord.empty() && keyItems.empty()) return {};
    // A device that starts afresh takes the whole record, and then the key items when they are newer.
    std::optional<QuillonApp::UserData> record;
    if (!wholeRecord.empty()) record = FromJsonText<QuillonApp::UserData>(wholeRecord);
    std::optional<QuillonApp::KeyItemsData> items;
    if (!keyItems.empty()) items = FromJsonText<QuillonApp::KeyItemsData>(keyItems);
    // At least one of the two is present after the return above. With both at version 7 the whole
    // record counts; with key items at 8 they do.
    const QuillonApp::BaseData& base =
        items && (!record || items->Version > record->Version) ? items->BaseData : record->BaseData;
    const PowerSeen held = PowerSeen::Of(base, sight->power.at);
    // No moves are passed: only power coming back with time may lie between the two.
    if (CanFollow(held, sight->power, {}, RecoverUnit())) return {};
    return fmt::format("the server holds {} for player {}, while the game shows {}\n", held.ToString(), sight->user,
                       sight->power.ToString());
}

// The final reckoning, once play is over; the text is empty when nothing is wrong. Server records
// are taken once more, so what was granted after the last Check and never shown is reported too.
std::string LyricBooks::Settle(KilnSandbox::Sandbox& sandbox) {
    TakeServerRecords(sandbox);
    std::string failures;
    std::map<int, std::map<std::int64_t, int>> delivered;
    sandbox.With([&](KilnSandbox::Context& context) {
        for (const auto& copy :
             context.GetDatabase().Rows("SELECT owner, postcard FROM postcard_copies WHERE id > ?", copiesBeforePlay))
            ++delivered[copy.at("owner")][copy.at("postcard").get<std::int64_t>()];
    });
    for (const auto& [user, account] : accounts) {
        for (const Booking* booking : account.ledger.Due())
            failures += fmt::format("player {} never got {}\n", user, booking->what);
        // A tap may buy nothing, so fewer sales than taps are fine; more mean a sale without a
        // tap.
        if (account.sales > account.offersTapped)
            failures += fmt::format("player {} was sold acorns {} times but tapped an offer {} times\n", user,
                                    account.sales, account.offersTapped);
        // Both sides are joined, so that a copy never won is found as well as a win never
        // delivered.
        std::set<std::int64_t> postcards;
        for (const auto& [postcard, count] : account.postcardsWon) postcards.insert(postcard);
        for (const auto& [postcard, count] : delivered[user]) postcards.insert(postcard);
        for (const std::int64_t postcard : postcards) {
            const int won = CountOf(account.postcardsWon, postcard);
            const int copies = CountOf(delivered[user], postcard);
            const int sent = CountOf(account.deliveries, postcard);
            if (copies != won)
                failures += fmt::format(
                    "player {} won postcard {} {} times and sent it {} times, but the server holds {} new copies\n",
                    user, postcard, won, sent, copies);
        }
    }
    return failures;
}

// An id of 0 means that none waits; without game data the answer is also false.
bool LyricBooks::HasPostcardsToSend() {
    const Ref<QuillonApp::GameDataHander> data = QuillonApp::GameDataHander::OnlyGetIns();
    return data && data->GetPostcardData().GetNextFailPostcard() != 0;
}

std::string LyricBooks::Summary() const {
    std::string lines;
    for (const auto& [user, account] : accounts) {
        std::map<std::string, int> kinds;
        for (const std::string& what : account.ledger.Booked()) {
            // Cutting at the first digit puts like bookings together: "sale 3 of 600 acorns" and
            // "sale 4 of 80 acorns" count as two of "sale ". Wording without a digit, such as that
            // of a level entry, stays whole.
            const std::size_t digit = what.find_first_of("0123456789");
            ++kinds[what.substr(0, digit == std::string::npos ? what.size() : digit)];
        }
        std::vector<std::string> counts;
        for (const auto& [kind, count] : kinds) counts.push_back(fmt::format("{} x{}", kind, count));
        lines += fmt::format("player {} booked: {}\n", user, fmt::join(counts, "; "));
    }
    return lines;
}

std::set<int> LyricBooks::Players() const {
    std::set<int> players;
    for (const auto& [user, account] : accounts) players.insert(user);
    return players;
}

}  // namespace Kiln::Testing
