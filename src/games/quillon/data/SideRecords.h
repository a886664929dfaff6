#pragma once

#include <optional>
#include <string>
#include <vector>

#include "games/quillon/data/GameEnums.h"
#include "games/quillon/server/RequestStruct.h"

// What only the device remembers about a player. Every operation that changes a record saves it at once.

namespace QuillonApp {

/// A postcard gift asked of the server whose answer has not come: the reward for sending a copy (`copyId` of
/// `postcardId`), or the gift of a completed series (`seriesId`).
struct PendingPostcardGift {
    bool IsForTheSame(const PendingPostcardGift& other) const;

    std::int64_t copyId = 0;
    std::int64_t postcardId = 0;
    std::int64_t seriesId = 0;
    std::string awards;  ///< "type,count;type,count".
};
BOOST_DESCRIBE_STRUCT(PendingPostcardGift, (), (copyId, postcardId, seriesId, awards))

/// The delivery of the queue's head since its first request: the copies of that postcard that the player held before
/// it. A request whose answer was lost may have been carried out, and a copy beyond these is then the delivered one.
struct PostcardDelivery {
    std::int64_t postcardId = 0;
    std::vector<std::int64_t> heldCopies;
};
BOOST_DESCRIBE_STRUCT(PostcardDelivery, (), (postcardId, heldCopies))

/// Won postcards that the server has not accepted yet, oldest first, and the gifts whose answer is awaited.
struct PostcardData {
    /// 0 when there is none.
    std::int64_t GetNextFailPostcard() const { return failPostcards.empty() ? 0 : failPostcards.front(); }
    void AddFailPostcard(std::int64_t id);
    /// Its first occurrence. When that is the head, its delivery ends too.
    void RemoveFailPostcard(std::int64_t id);

    /// Before a request for the head `postcardId`, with the copies the player holds now. Only the first one of its
    /// delivery is kept: what was held before any request went out.
    void BeginDelivery(std::int64_t postcardId, const std::vector<std::int64_t>& heldCopies);
    /// Whether a request for the head `postcardId` has gone out.
    bool IsDelivering(std::int64_t postcardId) const { return delivery && delivery->postcardId == postcardId; }
    /// A copy among `heldCopies` that the head `postcardId` did not have before its delivery began, or 0.
    std::int64_t FindDeliveredCopy(std::int64_t postcardId, const std::vector<std::int64_t>& heldCopies) const;

    /// Once for each request: two that overlap may ask for the same gift.
    void AddPendingGift(const PendingPostcardGift& gift);
    /// An answer that the gift was given ends every request for it, and tells whether any was awaiting it; an answer
    /// that it was not ends one of them.
    bool SettlePendingGift(const PendingPostcardGift& gift, bool isGiven);

    std::vector<std::int64_t> failPostcards;
    std::vector<PendingPostcardGift> pendingGifts;
    std::optional<PostcardDelivery> delivery;  ///< Of the head; absent before its first request.
};
BOOST_DESCRIBE_STRUCT(PostcardData, (), (failPostcards, pendingGifts, delivery))

/// A sale of acorns whose answer has not been read. The server stores the key items that the sale carried, at their
/// version, exactly when it makes it; the device sends none of its own meanwhile, so the server's key items settle it.
struct SaleInDoubt {
    bool IsOpen() const { return version > 0; }

    std::int64_t version = 0;  ///< Of the key items that the sale carried; 0 when no sale is in doubt.
    std::int64_t acorns = 0;
};
BOOST_DESCRIBE_STRUCT(SaleInDoubt, (), (version, acorns))

/// The styles whose "new" mark, and whose unlocking, the player has seen.
struct OptionTipsData {
    bool IsLookedStyle(StyleType styleId) const;
    bool IsUnlockStyle(StyleType styleId) const;
    void AddLookStyle(StyleType styleId);
    void AddUnlockStyle(StyleType styleId);

    std::vector<StyleType> IsLookStyleList;
    std::vector<StyleType> IsUnlockStyleList;
};
BOOST_DESCRIBE_STRUCT(OptionTipsData, (), (IsLookStyleList, IsUnlockStyleList))

/// Cleared stages that the server has not heard of yet, oldest first.
struct TobeUploadLevelData {
    /// A stage that is queued already is kept once.
    void AddClearStageData(std::int64_t styleId, int levelId, std::int64_t clearTimeUtc);
    void RemoveClearStageData(int styleId, int levelId);
    /// Those of the queue that are among `delivered`.
    void RemoveStages(const std::vector<RequestStruct::HttpStageData>& delivered);
    void RemoveAllStageData();
    const std::vector<RequestStruct::HttpStageData>& GetDataList() const { return TobeUploadHttpStageDataList; }

    std::vector<RequestStruct::HttpStageData> TobeUploadHttpStageDataList;
};
BOOST_DESCRIBE_STRUCT(TobeUploadLevelData, (), (TobeUploadHttpStageDataList))

/// The songs and beats lately played in one style, oldest first. The filters say whether a candidate is to be skipped,
/// and count what the map store holds as played.
struct MusicFilter {
    static constexpr int kMostNames = 50;
    static constexpr int kMostBeats = 100;

    /// Does not save.
    void AddMusicAndBeat(const std::string& musicName, const std::string& beatid);
    bool FilterdMusicName(const std::string& beatName) const;
    bool FilteredBeatsID(const std::string& uuid) const;

    StyleType style = StyleType::T_90;
    std::vector<std::string> preBeatsName;
    std::vector<std::string> preBeats;
};
BOOST_DESCRIBE_STRUCT(MusicFilter, (), (style, preBeatsName, preBeats))

struct MapFilterData {
    void AddNewLevelInfo(int mid, StyleType sid, const std::string& musicName, const std::string& beatid);
    bool FilteredMapId(int mid) const;
    /// An empty filter for a style that has none.
    MusicFilter FilterOf(StyleType style) const;

    std::vector<MusicFilter> musicFilter;
    std::vector<int> mapIds;  ///< Every map ever played.
};
BOOST_DESCRIBE_STRUCT(MapFilterData, (), (musicFilter, mapIds))

}  // namespace QuillonApp
