/*
 * Changes and queries what only the device remembers: undelivered postcards and gifts, seen
 * styles, stages awaiting upload, and played songs and maps. A change is made in place, and then
 * the whole record goes to PlayerInfoPrefs::Set, which updates file and cache together.
 * MusicFilter does not save by itself; MapFilterData saves for it. The music and map filters also
 * ask GameMapDownloader what it holds, so their answers can change without any change to the
 * records.
 */
#include "games/quillon/data/SideRecords.h"

#include <algorithm>

#include "framework/extensions/DebugManager.h"
#include "games/quillon/data/PlayerInfoPrefs.h"
#include "games/quillon/maps/GameMapDownloader.h"

namespace QuillonApp {
namespace {

using RequestStruct::HttpStageData;

template <class T>
bool Contains(const std::vector<T>& list, const T& value) {
    return std::ranges::find(list, value) != list.end();
}

// A value already present keeps its old place and does not become the newest. The result tells
// callers whether there is anything to save.
template <class T>
bool AddOnce(std::vector<T>& list, const T& value) {
    if (Contains(list, value)) return false;
    list.push_back(value);
    return true;
}

template <class T>
bool RemoveFirst(std::vector<T>& list, const T& value) {
    const auto found = std::ranges::find(list, value);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

// Lists grow at the back, so the oldest entries are cut from the front: 52 entries with a count of
// 50 lose the first two. A negative count is treated as 0 and empties the list.
void KeepNewest(std::vector<std::string>& list, std::ptrdiff_t count) {
    const std::ptrdiff_t excess = std::ssize(list) - std::max<std::ptrdiff_t>(count, 0);
    if (excess > 0) list.erase(list.begin(), list.begin() + excess);
}

/// What the map store holds takes up places of the window, so that much less of the history counts.
bool IsRecent(const std::string& candidate, const std::vector<std::string>& held, std::vector<std::string> history,
              int window) {
    if (Contains(held, candidate)) return true;
    // Held entries leave the history before it is trimmed, so that none takes two places. With a
    // window of 50 and 8 held, the newest 42 of the remaining history count; with 50 or more held,
    // none do.
    for (const std::string& entry : held) RemoveFirst(history, entry);
    KeepNewest(history, window - std::ssize(held));
    return Contains(history, candidate);
}

// Captures by copy, because the predicate outlives this call. The clear time plays no part in the
// match.
auto IsStage(std::int64_t styleId, int levelId) {
    return [=](const HttpStageData& stage) { return stage.styleId == styleId && stage.id == levelId; };
}

}  // namespace

// Duplicates are allowed, since the same postcard can be won twice and each win needs its own
// delivery.
void PostcardData::AddFailPostcard(std::int64_t id) {
    failPostcards.push_back(id);
    PlayerInfoPrefs::Set(*this);
}

void PostcardData::RemoveFailPostcard(std::int64_t id) {
    // The first occurrence of the head's id is the head.
    if (!RemoveFirst(failPostcards, id)) return;
    // If the delivery stayed, another win of the same id further back would later pass for one
    // already under way, and be judged by outdated held copies.
    if (delivery && delivery->postcardId == id) delivery.reset();
    PlayerInfoPrefs::Set(*this);
}

void PostcardData::BeginDelivery(std::int64_t postcardId, const std::vector<std::int64_t>& heldCopies) {
    // A retry must not replace the first snapshot. By then the lost request may have delivered its
    // copy, which would be listed as held and never recognised.
    if (IsDelivering(postcardId)) return;
    delivery = PostcardDelivery{postcardId, heldCopies};
    PlayerInfoPrefs::Set(*this);
}

// If the snapshot is 11 and 12 and the player now holds 11, 12 and 15, the result is 15. Without a
// delivery for this postcard it is 0.
std::int64_t PostcardData::FindDeliveredCopy(std::int64_t postcardId,
                                             const std::vector<std::int64_t>& heldCopies) const {
    if (!IsDelivering(postcardId)) return 0;
    const auto found =
        std::ranges::find_if(heldCopies, [&](std::int64_t copy) { return !Contains(delivery->heldCopies, copy); });
    return found == heldCopies.end() ? 0 : *found;
}

bool PendingPostcardGift::IsForTheSame(const PendingPostcardGift& other) const {
    return copyId == other.copyId && seriesId == other.seriesId;
}

void PostcardData::AddPendingGift(const PendingPostcardGift& gift) {
    pendingGifts.push_back(gift);
    PlayerInfoPrefs::Set(*this);
}

// With two overlapping requests for one gift, the first "given" answer removes both and returns
// true, and the second finds nothing and returns false, so the gift can be counted once. A refusal
// removes one entry and returns false.
bool PostcardData::SettlePendingGift(const PendingPostcardGift& gift, bool isGiven) {
    const auto isSame = [&](const PendingPostcardGift& pending) { return pending.IsForTheSame(gift); };
    if (isGiven) {
        if (std::erase_if(pendingGifts, isSame) == 0) return false;
    } else {
        const auto found = std::ranges::find_if(pendingGifts, isSame);
        if (found == pendingGifts.end()) return false;
        pendingGifts.erase(found);
    }
    PlayerInfoPrefs::Set(*this);
    return isGiven;
}

bool OptionTipsData::IsLookedStyle(StyleType styleId) const {
    return Contains(IsLookStyleList, styleId);
}

bool OptionTipsData::IsUnlockStyle(StyleType styleId) const {
    return Contains(IsUnlockStyleList, styleId);
}

void OptionTipsData::AddLookStyle(StyleType styleId) {
    if (AddOnce(IsLookStyleList, styleId)) PlayerInfoPrefs::Set(*this);
}

void OptionTipsData::AddUnlockStyle(StyleType styleId) {
    if (AddOnce(IsUnlockStyleList, styleId)) PlayerInfoPrefs::Set(*this);
}

// A stage already in the queue keeps its first clear time.
void TobeUploadLevelData::AddClearStageData(std::int64_t styleId, int levelId, std::int64_t clearTimeUtc) {
    if (std::ranges::any_of(TobeUploadHttpStageDataList, IsStage(styleId, levelId)))
        return DebugManager::LogRed(fmt::format("已经添加过该上传记录 styleId:{} levelId:{}", styleId, levelId));
    TobeUploadHttpStageDataList.push_back({.id = levelId, .styleId = styleId, .time = clearTimeUtc});
    PlayerInfoPrefs::Set(*this);
}

void TobeUploadLevelData::RemoveClearStageData(int styleId, int levelId) {
    std::erase_if(TobeUploadHttpStageDataList, IsStage(styleId, levelId));
    PlayerInfoPrefs::Set(*this);
}

// Stages queued while an upload was under way are not in `delivered`, so they stay for the next
// one.
void TobeUploadLevelData::RemoveStages(const std::vector<HttpStageData>& delivered) {
    std::erase_if(TobeUploadHttpStageDataList, [&](const HttpStageData& stage) { return Contains(delivered, stage); });
    PlayerInfoPrefs::Set(*this);
}

void TobeUploadLevelData::RemoveAllStageData() {
    TobeUploadHttpStageDataList.clear();
    PlayerInfoPrefs::Set(*this);
}

// Names and beat ids are deduplicated and trimmed separately, so equal positions in the two lists
// need not belong to the same song.
void MusicFilter::AddMusicAndBeat(const std::string& musicName, const std::string& beatid) {
    AddOnce(preBeatsName, musicName);
    AddOnce(preBeats, beatid);
    KeepNewest(preBeatsName, kMostNames);
    KeepNewest(preBeats, kMostBeats);
}

bool MusicFilter::FilterdMusicName(const std::string& beatName) const {
    return IsRecent(beatName, GameMapDownloader::Ins()->CachedMusicName(style), preBeatsName, kMostNames);
}

bool MusicFilter::FilteredBeatsID(const std::string& uuid) const {
    return IsRecent(uuid, GameMapDownloader::Ins()->CachedUUID(style), preBeats, kMostBeats);
}

void MapFilterData::AddNewLevelInfo(int mid, StyleType sid, const std::string& musicName, const std::string& beatid) {
    DebugManager::LogOrgange(fmt::format("add filter mid = {}, sid = {}, musicName = {}, beatid = {}", mid,
                                         static_cast<int>(sid), musicName, beatid));
    AddOnce(mapIds, mid);
    for (MusicFilter& filter : musicFilter) {
        if (filter.style == sid) filter.AddMusicAndBeat(musicName, beatid);
    }
    // One save covers both the map id and the filters changed above.
    PlayerInfoPrefs::Set(*this);
}

// Unlike the music lists, the map ids are never trimmed.
bool MapFilterData::FilteredMapId(int mid) const {
    return Contains(mapIds, mid) || GameMapDownloader::Ins()->CachedMapID(mid);
}

// Returns a copy, so changes to it do not reach the saved record.
MusicFilter MapFilterData::FilterOf(StyleType style) const {
    const auto found = std::ranges::find(musicFilter, style, &MusicFilter::style);
    return found != musicFilter.end() ? *found : MusicFilter{style, {}, {}};
}

}  // namespace QuillonApp
