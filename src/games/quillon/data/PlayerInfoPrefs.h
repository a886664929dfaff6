#pragma once

#include <optional>

#include "games/quillon/config/ConfigTables.h"
#include "games/quillon/data/SideRecords.h"
#include "games/quillon/data/UserData.h"
#include "games/quillon/view/DataEventListener.h"

/// The game's save files.
namespace QuillonApp::PlayerInfoPrefs {

/// A save file was broken, or changed outside the game.
struct InGameDataExceptionEvent : IEventListenerData {
    std::string desc;  ///< The report, as JSON.
};

/// The user's `PostcardData`, `OptionTipsData`, `TobeUploadLevelData`, `MapFilterData`, `WeekRecordData` or
/// `SaleInDoubt`. It is read, checked and if need be rebuilt on first use, and the reference holds until `ClearAll`.
template <class Record>
Record& Get();
template <class Record>
void Set(const Record& record);

/// Reads the side records, so that damage is reported now.
void Init();
/// Forgets the side records, which belong to one user.
void ClearAll();

std::optional<UserData> GetUserData();
void SetUserData(const UserData& userData);
std::optional<KeyItemsData> GetKeyItemsData();
void SetKeyItemsData(const KeyItemsData& keyItems);

// The config set, which all users of the device share. Each get reads the file.

void RegisterSharedFiles();
std::optional<QuilloConfigData> GetQuilloConfigData();
void SetQuilloConfigData(const QuilloConfigData& config);
std::optional<StyleMapConfig> GetStyleMap(StyleType style);
void SetStyleMap(StyleType style, const StyleMapConfig& maps);
bool GetQuilloConfigMd5LegalState();
bool GetQuilloMapMd5LegalState();
bool GetQuilloMapDataState();

void TriggerLocalDataExceptionReport(const std::string& dataClassName, bool isFileBreakError);

}  // namespace QuillonApp::PlayerInfoPrefs
