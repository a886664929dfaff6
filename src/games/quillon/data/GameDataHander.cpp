/*
 * Holds the player's record and reconciles the device's copies with the server's by version
 * number. InitUserData must run before InitKeyItemsData, which compares the key items with the
 * version of the record chosen there. Key items carry a version of their own, and a sale whose
 * outcome is unknown is kept on the device until the server's key items show whether it was made.
 * Later changes raise the version before they are sent, so that the next start can tell which copy
 * is newer.
 */
#include "games/quillon/data/GameDataHander.h"

#include <algorithm>

#include "games/quillon/data/PlayerInfoPrefs.h"
#include "games/quillon/maps/GameMapDownloader.h"
#include "games/quillon/server/QuilloHttpHelper.h"
#include "games/quillon/view/DateTimeUtils.h"

namespace QuillonApp {
namespace {

PerModule<std::string> configVersion;

template <class Record>
std::optional<Record> ReadServerCopy(const std::string& text) {
    // An empty text means that the server has no record, and is not parsed.
    return text.empty() ? std::nullopt : FromJsonText<std::optional<Record>>(text);
}

/// The device's copy wins a tie.
template <class Record>
std::optional<Record> Newer(std::optional<Record> local, std::optional<Record> server, std::int64_t Record::* version) {
    // Device 7 against server 7 gives the device's copy, 7 against 8 the server's. When one is
    // absent the other is taken, and with neither the result is empty.
    return local && (!server || (*local).*version >= (*server).*version) ? local : server;
}

}  // namespace

std::string& GameDataHander::GameConfigVersion() {
    return *configVersion;
}

LevelInfos* GameDataHander::CurEnterLevel() {
    return userData.LevelData.GetLevelState(userData.LevelData.LevelStyle.Value());
}

TobeUploadLevelData& GameDataHander::GetTobeUploadLevelData() {
    return PlayerInfoPrefs::Get<TobeUploadLevelData>();
}

MapFilterData& GameDataHander::GetMapFilterData() {
    return PlayerInfoPrefs::Get<MapFilterData>();
}

OptionTipsData& GameDataHander::GetOptionTipsData() {
    return PlayerInfoPrefs::Get<OptionTipsData>();
}

PostcardData& GameDataHander::GetPostcardData() {
    return PlayerInfoPrefs::Get<PostcardData>();
}

void GameDataHander::Upload() {
    QuilloHttpHelper::Ins()->PostSaveUserData(userData);
}

void GameDataHander::AddVersion(bool isPostKeyItems, ReplyHandler finish) {
    ++userData.Version;
    // Without `isPostKeyItems` nothing is sent and `finish` is not called.
    if (isPostKeyItems) QuilloHttpHelper::Ins()->PostKeyItemsData(userData, std::move(finish));
}

bool GameDataHander::InitUserData(const std::string& userDataStr) {
    const auto current =
        Newer(PlayerInfoPrefs::GetUserData(), ReadServerCopy<UserData>(userDataStr), &UserData::TotalDataVersion);
    // A text that yields no record, with none on the device either, is refused, so that a new
    // player's record does not take its place. Only an empty text leads to a new player.
    if (!current && !userDataStr.empty()) return false;
    userData = current.value_or(UserData());
    return true;
}

bool GameDataHander::InitKeyItemsData(const std::string& keyItemsStr, std::int64_t* foundAcorns) {
    std::optional<KeyItemsData> server;
    const bool isReadable = DebugManager::Guarded("InitKeyItemsData() " + Strings::Excerpt(keyItemsStr) + " error:",
                                                  [&] { server = ReadServerCopy<KeyItemsData>(keyItemsStr); });
    if (!isReadable) return false;

    // Holding the sale, the server's copy is older than the device's but for its acorns, which are credited after.
    const auto candidate =
        Newer(PlayerInfoPrefs::GetKeyItemsData(), HoldTheSale(server) ? std::nullopt : server, &KeyItemsData::Version);
    // Compared before the adoption below, which may change the record's version.
    const bool isBehind = candidate && candidate->Version < userData.Version;
    // Has to precede SettleSale: adopting replaces the whole BaseData, and would wipe out acorns
    // credited before it.
    if (candidate && candidate->Version > userData.Version) AdoptKeyItems(*candidate);
    // While the sale was in doubt, changes of the key items were saved on the device only, at the record's version.
    const bool wereKeptBack = IsSaleInDoubt();
    // Closes the sale, which is why `wereKeptBack` is read before it.
    const std::int64_t found = SettleSale(server);
    if (foundAcorns) *foundAcorns = found;
    // A sale whose request is still out stays in doubt, and what was kept back waits for its answer.
    if (IsSaleInDoubt()) return true;
    // Uses the version as it stands after adoption and settlement, either of which may have raised
    // it.
    const bool isServerBehind = !server || server->Version < userData.Version;
    if (isBehind || found > 0 || (wereKeptBack && isServerBehind)) QuilloHttpHelper::Ins()->PostKeyItemsData(userData);
    return true;
}

void GameDataHander::DoubtSale(std::int64_t version, std::int64_t acorns) {
    PlayerInfoPrefs::Set(SaleInDoubt{.version = version, .acorns = acorns});
}

bool GameDataHander::IsSaleInDoubt() const {
    return PlayerInfoPrefs::Get<SaleInDoubt>().IsOpen();
}

bool GameDataHander::HoldTheSale(const std::optional<KeyItemsData>& server) {
    const SaleInDoubt& sale = PlayerInfoPrefs::Get<SaleInDoubt>();
    // Only an exact match of versions counts as holding the sale.
    return sale.IsOpen() && server && server->Version == sale.version;
}

std::int64_t GameDataHander::SettleSale(const std::optional<KeyItemsData>& server) {
    // A copy, because ClearSale overwrites the stored sale before its version and acorns are used
    // below.
    const SaleInDoubt sale = PlayerInfoPrefs::Get<SaleInDoubt>();
    if (!sale.IsOpen() || isSaleRequestOut) return 0;
    const bool isMade = HoldTheSale(server);
    ClearSale();
    if (!isMade) return 0;
    GameDataEx::AlterCurrency(userData.BaseData, EconomyType::Acorn, sale.acorns, false);
    // Puts the record ahead of both copies: a record at 7 with a sale at 8 becomes 9, and one at 9
    // with the same sale becomes 10.
    userData.Version = std::max(userData.Version, sale.version) + 1;
    // Needed here because AlterCurrency saves nothing for acorns.
    PlayerInfoPrefs::SetUserData(userData);
    return sale.acorns;
}

void GameDataHander::AdoptKeyItems(const KeyItemsData& keyItems) {
    // Gold is not taken from the key items, so the record's own amount is carried over the
    // replacement of BaseData.
    const std::int64_t gold = userData.BaseData.GoldN;
    userData.BaseData = keyItems.BaseData;
    userData.BaseData.GoldN = gold;
    userData.GameData.Items = keyItems.Items;
    userData.Version = keyItems.Version;
}

void GameDataHander::WithdrawProposal() {
    ++userData.Version;
    PlayerInfoPrefs::SetUserData(userData);
}

void GameDataHander::Dispose() {
    // Runs before the base class disposes of the instance, while the record is still there to
    // save. The version rises once, however many proposals are open.
    if (unansweredProposals > 0) WithdrawProposal();
    MonoSingle::Dispose();
}

void GameDataHander::InitLocalFilter(const std::vector<StyleConfig>& styleConfigs) {
    MapFilterData& filters = GetMapFilterData();
    for (const StyleConfig& style : styleConfigs) {
        // Styles that have a filter keep it with its history, so calling this at every start adds
        // no duplicates.
        if (std::ranges::count(filters.musicFilter, style.Id, &MusicFilter::style) == 0)
            filters.musicFilter.emplace_back().style = style.Id;
    }
    PlayerInfoPrefs::Set(filters);
}

void GameDataHander::LevelSuccess(StyleType style) {
    LevelInfos& level = userData.LevelData.levelInfos.at(style);
    level.MapId = 0;
    GameMapDownloader::Ins()->PassCurrentLevel(style);
    userData.GameData.AddItemUnlockSuccess();
    userData.WeekRecordData.AddWeekLevelClearNum(DateTimeUtils::GetWeekStart_yyyyMMdd());
    // Raised after the changes above and just before sending, so the posted record has the unlock
    // progress and the week's count under the new version.
    ++userData.Version;
    QuilloHttpHelper::Ins()->PostSaveUserData(userData, &level);
}

UserData& Player() {
    return GameDataHander::Ins()->GetUserData();
}

LevelInfos& CurrentLevel() {
    LevelInfos* level = GameDataHander::Ins()->CurEnterLevel();
    if (!level) throw std::logic_error("the selected style has no level entry");
    return *level;
}

}  // namespace QuillonApp
