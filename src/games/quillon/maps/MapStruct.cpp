/*
 * Lists the files that a level's record needs and, once they are downloaded, moves them into it.
 * `ListFiles` and `FillFrom` agree on a fixed order of files, so a change to one needs the same
 * change in the other. The map's identity travels in the name of the song text's item and is read
 * back from there.
 */
#include "games/quillon/maps/MapStruct.h"

#include <algorithm>

#include "framework/extensions/DebugManager.h"
#include "games/quillon/config/LevelConfigHelper.h"
#include "platform/base/JsonRecord.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/render/Texture.h"
#include "platform/net/Url.h"

namespace QuillonApp {
namespace {

using Item = DownloadCollection::DownloadData;
using FileType = DownloadCollection::EFileType;

// Indexes into the list that `ListFiles` builds. The first two are always there, the last two only
// together.
enum Place : std::size_t { kAudio, kSongText, kPicture, kSnippet };

/// The reveal draws the card from the picture's address, so the one fetched ahead only shows that it can be had, and
/// is decoded as small as can be.
constexpr PictureSize kPreloadedPictureSize{1, 1};

// Null if there is no text, if it cannot be parsed, or if it has no lines or an empty one. Code
// that uses a stored song can thus take the first character of each line without a check.
std::shared_ptr<MusicData> ReadSong(const Item& item) {
    const std::string* text = item.GetFile<std::string>();
    const auto song = text ? TryFromJsonText<MusicData>(*text) : std::nullopt;
    const auto isEmpty = [](const SentenceData& line) { return line.ALyric.empty(); };
    if (song && !song->Sentences.empty() && std::ranges::none_of(song->Sentences, isEmpty))
        return std::make_shared<MusicData>(*song);
    DebugManager::LogRed("The song text is unreadable or has no lines: " + LoggedAddress(item.Url));
    return nullptr;
}

/// A file that another download has brought first is destroyed.
template <class T>
void TakeIfMissing(Ref<T>& place, Item& item) {
    if (place)
        item.Clear();
    else
        place = item.GetFile<T>();
}

/// The name is "level,map id,beat id,beat name", and the last of these may hold commas itself.
void ReadIdentity(const std::string& name, MapStruct& map) {
    // "5,120,ab,One,Two" splits into five parts: the map id is 120, the beat id "ab", and the rest
    // is joined again to "One,Two".
    const std::vector<std::string> parts = Strings::Split(name, ',');
    if (parts.size() < 4) return;
    map.mapid = Strings::ParseInt(parts[1]).value_or(map.mapid);
    map.beats = parts[2];
    map.beatsName = Strings::Join({parts.begin() + 3, parts.end()}, ",");
}

}  // namespace

DownloadCollection::DownloadItems MapStruct::ListFiles() const {
    const MapAddresses map = LevelConfigHelper::Ins()->SetMapUrl(style, mapid);
    DownloadCollection::DownloadItems items{
        std::make_shared<Item>(map.audioUrl, FileType::AudioClip, EnumName(style)),
        std::make_shared<Item>(map.mapUrl, FileType::Text,
                               fmt::format("{},{},{},{}", level, mapid, map.beats, map.beatsName),
                               DownloadCollection::EConnectType::HttpTask)};
    // If just one of clip and picture is missing, both are listed, which keeps their places fixed.
    // `TakeIfMissing` destroys the one that is not needed.
    if (pcInfo.NeedDownloadResource()) {
        const auto info = pcInfo.info.value_or(RequestStruct::HttpPostcardInfoResponse());
        const auto& picture = items.emplace_back(std::make_shared<Item>(info.postcardPic, FileType::Texture2D));
        picture->DrawnSize = kPreloadedPictureSize;
        const auto& snippet =
            items.emplace_back(std::make_shared<Item>(info.beat ? info.beat->snippetUrl : "", FileType::AudioClip));
        snippet->Use = RequestUse::kSnippet;
    }
    return items;
}

bool MapStruct::FillFrom(const DownloadCollection::CollectionPtr& collection) {
    return collection && FillFrom(collection->DownloadList());
}

bool MapStruct::FillFrom(const DownloadCollection::DownloadItems& items) {
    if (items.size() <= kSongText) return false;
    // Taken from the item, because the record's id may have changed since the download began.
    ReadIdentity(items[kSongText]->Name, *this);

    // One failed file turns down the whole set, and the files that did arrive are destroyed, as no
    // record will own them.
    const auto song = std::ranges::all_of(items, &Item::IsSuccess) ? ReadSong(*items[kSongText]) : nullptr;
    if (!song) {
        for (const auto& item : items) item->Clear();
        return false;
    }
    if (!quillo) quillo = song;
    TakeIfMissing(audio, *items[kAudio]);
    if (items.size() > kSnippet) {
        TakeIfMissing(pcInfo.texture, *items[kPicture]);
        TakeIfMissing(pcInfo.clip, *items[kSnippet]);
    }
    return true;
}

// Each place is emptied as its object is destroyed, so others who still hold the record see
// `IsAllLoad` turn false. The song text stays.
void MapStruct::Release() {
    Destroy(std::exchange(audio, nullptr));
    Destroy(std::exchange(pcInfo.clip, nullptr));
    Destroy(std::exchange(pcInfo.texture, nullptr));
}

}  // namespace QuillonApp
