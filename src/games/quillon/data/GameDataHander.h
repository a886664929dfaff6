#pragma once

#include "games/quillon/data/GameDataEx.h"
#include "games/quillon/data/SideRecords.h"
#include "games/quillon/server/HttpReply.h"
#include "games/quillon/view/MonoSingle.h"

namespace QuillonApp {

struct StyleConfig;

/// Holds the player's data for one launch: a new player's until the start-up has reconciled the stored copies.
class GameDataHander final : public MonoSingle<GameDataHander> {
public:
    /// The config version that the server named last.
    static std::string& GameConfigVersion();

    UserData& GetUserData() { return userData; }
    BaseData& GetBaseData() { return userData.BaseData; }
    GameData& GetGameData() { return userData.GameData; }
    SettingData& GetSettingData() { return userData.SettingData; }
    LevelData& GetLevelData() { return userData.LevelData; }
    WeekRecordData& GetWeekRecordData() { return userData.WeekRecordData; }

    /// Of the selected style; null when that has no entry. After the start-up every configured style has one.
    LevelInfos* CurEnterLevel();

    TobeUploadLevelData& GetTobeUploadLevelData();
    MapFilterData& GetMapFilterData();
    OptionTipsData& GetOptionTipsData();
    PostcardData& GetPostcardData();

    /// Saves the whole record on the device and sends it to the server.
    void Upload();

    /// Raises `Version`. With `isPostKeyItems` the key items are saved and sent as they are now; a failure undoes
    /// nothing.
    void AddVersion(bool isPostKeyItems = false, ReplyHandler finish = nullptr);
    void SubVersion() { --userData.Version; }

    /// Takes the newer of the server's record and the device's, which wins a tie. Throws when the text is unreadable.
    bool InitUserData(const std::string& userDataStr);
    /// Adopts key items that are newer than the record, or uploads the record's. A sale in doubt is settled: when the
    /// server's key items hold it, they are the device's of that moment with its acorns, which the record is then
    /// credited, a version ahead of both; `foundAcorns` has them, or 0. The key items kept back meanwhile are sent
    /// when the server's are older than the record, also when the sale was not made. False when the text is
    /// unreadable.
    bool InitKeyItemsData(const std::string& keyItemsStr, std::int64_t* foundAcorns = nullptr);
    void InitLocalFilter(const std::vector<StyleConfig>& styleConfigs);

    /// Counts the style's current level as cleared, and reports that.
    void LevelSuccess(StyleType style);

    /// Around a change of the key items that counts only once the server has accepted it. One that the launch leaves
    /// unanswered is withdrawn.
    void ProposalSent() { ++unansweredProposals; }
    void ProposalAnswered() { --unansweredProposals; }
    /// For a change of the key items that failed, or went unanswered, after its request may have reached the server:
    /// the server may hold it at the record's version. The device keeps its record, saved a version ahead, and that
    /// replaces the server's key items at the next start.
    void WithdrawProposal();

    /// A sale of acorns that would raise the key items to `version` is in doubt from its request until its answer has
    /// been read, or the server's key items. Kept on the device, so that a later launch settles it.
    void DoubtSale(std::int64_t version, std::int64_t acorns);
    void ClearSale() { DoubtSale(0, 0); }
    bool IsSaleInDoubt() const;
    /// From the moment the sale's request leaves until its answer is heard, the server may not have made the sale yet:
    /// a reading of its key items in that time leaves the sale in doubt. Known to this launch only.
    void SaleRequestSent() { isSaleRequestOut = true; }
    void SaleRequestAnswered() { isSaleRequestOut = false; }
    /// Settles the sale in doubt by the server's key items (absent when the server has none), unless its request is
    /// still out. The acorns credited.
    std::int64_t SettleSale(const std::optional<KeyItemsData>& server);

    void Dispose() override;

    bool IsGameOver = false;    ///< The level in play has ended.
    bool isGameScence = false;  ///< The level scene is loaded.

private:
    void AdoptKeyItems(const KeyItemsData& keyItems);
    /// Whether the server's key items hold the sale in doubt.
    static bool HoldTheSale(const std::optional<KeyItemsData>& server);

    UserData userData;
    int unansweredProposals = 0;
    bool isSaleRequestOut = false;
};

/// Short for the record of `GameDataHander::Ins()`.
UserData& Player();

/// Short for `GameDataHander::CurEnterLevel`. Throws when there is none.
LevelInfos& CurrentLevel();

}  // namespace QuillonApp
