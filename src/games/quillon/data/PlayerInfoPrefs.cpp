/*
 * Stores the game's save records as JSON text through SaveDataManager, each under one key in its
 * own file. The six side records are also cached in the DataCache tuple: Get fills a place from
 * storage and Set writes the file, then the cache. User data, key items and the shared config set
 * bypass that cache. Damage met on the way goes to TriggerLocalDataExceptionReport, which logs it,
 * tracks it and broadcasts it on the event bus.
 */
#include "games/quillon/data/PlayerInfoPrefs.h"

#include <algorithm>
#include <tuple>

#include "framework/analytics/EventTrackingManager.h"
#include "framework/storage/SaveDataManager.h"
#include "games/quillon/view/DateTimeUtils.h"
#include "lobby/launch/LobbyAppManager.h"
#include "platform/base/PerModule.h"

namespace QuillonApp::PlayerInfoPrefs {
namespace {

/// Each file holds one key.
struct Slot {
    std::string key;
    std::string file;
};

const Slot kUserData{"UserData", "UserData"};
const Slot kKeyItems{"KeyItemsData", "KeyItemsData"};
const Slot kConfig{"QuilloConfigData", "quilloconfig"};

// Maps each cached record type to its file. A new record type needs a specialization here, a place
// in GameDataModel, and explicit instantiations of Get and Set below.
template <class Record>
const Slot kSlotOf;
template <>
const Slot kSlotOf<TobeUploadLevelData>{"TobeUploadLevelData", "tobeuploadlevel"};
template <>
const Slot kSlotOf<MapFilterData>{"MapFilterData", "mapfilter"};
template <>
const Slot kSlotOf<OptionTipsData>{"OptionTipsData", "optiontips"};
template <>
const Slot kSlotOf<PostcardData>{"PostcardData", "postcarddata"};
template <>
const Slot kSlotOf<WeekRecordData>{"WeekRecordData", "weekrecord"};
template <>
const Slot kSlotOf<SaleInDoubt>{"SaleInDoubt", "saleindoubt"};

// The enum's number becomes part of the name: T_7080 is 3, so its maps are kept under "StyleMap3"
// in "stylemap3". Renumbering StyleType would therefore point styles at each other's files.
Slot SlotOf(StyleType style) {
    const int number = static_cast<int>(style);
    return {fmt::format("StyleMap{}", number), fmt::format("stylemap{}", number)};
}

using GameDataModel =
    std::tuple<std::optional<WeekRecordData>, std::optional<TobeUploadLevelData>, std::optional<MapFilterData>,
               std::optional<OptionTipsData>, std::optional<PostcardData>, std::optional<SaleInDoubt>>;
// An empty optional means that the record has not been read yet. Places are found by type, so a
// record type may occur in the tuple only once.
PerModule<GameDataModel> DataCache;

bool IsStored(const Slot& slot) {
    return SaveDataManager::ContainsKey(slot.key, slot.file);
}

/// A file that another user has saved fails, but is no sign of damage.
bool IsSharedFileIntact(const Slot& slot) {
    // Both must hold, so a file with no recorded MD5 does not count as intact.
    return SaveDataManager::HasFileMd5(slot.file) && SaveDataManager::GetFileMd5LegalState(slot.file);
}

// Empty means either that the key is absent or that storage gave no record. Get tells the two
// apart by asking IsStored first.
template <class Record>
std::optional<Record> Read(const Slot& slot) {
    return IsStored(slot) ? SaveDataManager::GetSaveData<std::optional<Record>>(slot.key, slot.file) : std::nullopt;
}

template <class Record>
void Write(const Slot& slot, const Record& record) {
    SaveDataManager::SetSaveData(slot.key, ToJsonText(record), slot.file);
}

template <class Record>
Record ReadOrRebuild(const Slot& slot) {
    // A bad checksum alone is reported but does not discard the record: if it can still be read,
    // it is used. Otherwise a second report follows, with the break flag set, and the caller gets
    // a default record that is not written to disk here.
    if (!SaveDataManager::GetFileMd5LegalState(slot.file)) TriggerLocalDataExceptionReport(slot.key, false);
    if (auto record = Read<Record>(slot)) return std::move(*record);
    DebugManager::LogError(slot.key + " 数据已损坏,重新构建...");
    TriggerLocalDataExceptionReport(slot.key, true);
    return {};
}

template <class Record>
void LoadAndLog() {
    DebugManager::LogOrgange("Init " + ToJsonText(Get<Record>()));
}

}  // namespace

template <class Record>
Record& Get() {
    auto& cached = std::get<std::optional<Record>>(*DataCache);
    // Storage is asked on every call, even when the record is cached. If the key is gone, the
    // cached record is reset to defaults, so changes made through the reference last only once Set
    // has stored them.
    if (!IsStored(kSlotOf<Record>))
        cached = Record();
    else if (!cached)
        cached = ReadOrRebuild<Record>(kSlotOf<Record>);
    return *cached;
}

template <class Record>
void Set(const Record& record) {
    // The record may be the cached object itself, as when the side records pass *this. Once the
    // key is stored, the next Get keeps the cache instead of resetting it.
    Write(kSlotOf<Record>, record);
    std::get<std::optional<Record>>(*DataCache) = record;
}

// The templates are defined in this source file, so other sources can link only against the record
// types listed here.
template TobeUploadLevelData& Get();
template MapFilterData& Get();
template OptionTipsData& Get();
template PostcardData& Get();
template WeekRecordData& Get();
template SaleInDoubt& Get();
template void Set(const TobeUploadLevelData&);
template void Set(const MapFilterData&);
template void Set(const OptionTipsData&);
template void Set(const PostcardData&);
template void Set(const WeekRecordData&);
template void Set(const SaleInDoubt&);

// Week records and the sale in doubt are not loaded here; they wait for their first Get.
void Init() {
    LoadAndLog<MapFilterData>();
    LoadAndLog<TobeUploadLevelData>();
    LoadAndLog<OptionTipsData>();
    LoadAndLog<PostcardData>();
    SaveDataManager::Instance()->OnMd5ManifestFileError = [] { TriggerLocalDataExceptionReport("MD5 Manifest", true); };
}

// Empties memory only and leaves the files alone. References that Get handed out are invalid
// afterwards, and the next Get reads storage again.
void ClearAll() {
    *DataCache = {};
}

std::optional<UserData> GetUserData() {
    return Read<UserData>(kUserData);
}

void SetUserData(const UserData& userData) {
    Write(kUserData, userData);
}

std::optional<KeyItemsData> GetKeyItemsData() {
    return Read<KeyItemsData>(kKeyItems);
}

void SetKeyItemsData(const KeyItemsData& keyItems) {
    Write(kKeyItems, keyItems);
}

void RegisterSharedFiles() {
    std::vector<std::string> files{kConfig.file};
    for (const StyleType style : kAllStyles) files.push_back(SlotOf(style).file);
    SaveDataManager::Instance()->AddShareFiles(files);
}

std::optional<QuilloConfigData> GetQuilloConfigData() {
    return Read<QuilloConfigData>(kConfig);
}

void SetQuilloConfigData(const QuilloConfigData& config) {
    Write(kConfig, config);
}

std::optional<StyleMapConfig> GetStyleMap(StyleType style) {
    return Read<StyleMapConfig>(SlotOf(style));
}

void SetStyleMap(StyleType style, const StyleMapConfig& maps) {
    Write(SlotOf(style), maps);
}

bool GetQuilloConfigMd5LegalState() {
    return IsSharedFileIntact(kConfig);
}

bool GetQuilloMapMd5LegalState() {
    return std::ranges::all_of(kAllStyles, [](StyleType style) { return IsSharedFileIntact(SlotOf(style)); });
}

// Reads the style maps in full until one is missing, so it costs up to four file reads.
bool GetQuilloMapDataState() {
    return std::ranges::all_of(kAllStyles, [](StyleType style) { return GetStyleMap(style).has_value(); });
}

// The flag is false when only a checksum failed, and true when a record had to be rebuilt or the
// MD5 manifest was in error. The user id is 0 when there is no lobby.
void TriggerLocalDataExceptionReport(const std::string& dataClassName, bool isFileBreakError) {
    const auto lobby = AssetsLobbyCoreApp::LobbyAppManager::Instance();
    const std::string report = ToJsonText(OrderedMap<std::string, std::string>{
        {"trackType", "Data Exception-文件被篡改"},
        {"classType", dataClassName},
        {"FileBreak", ToLogText(isFileBreakError)},
        {"userId", std::to_string(lobby ? lobby->UserId() : 0)},
        {"localTime", std::to_string(DateTimeUtils::GetUtcTimestampInMilliseconds())}});
    DebugManager::LogError("Data Exception-[" + dataClassName + "]文件被篡改,上报日志DataExceptionReport:" + report);
    EventTrackingManager::Instance()->TriggerDebugEvent(report, LogTypeEnum::Exception);
    DataEventListener::Hander()->Sender(InGameDataExceptionEvent{.desc = report});
}

}  // namespace QuillonApp::PlayerInfoPrefs
