#pragma once

#include "lobby/Namespaces.h"
#include "lobby/config/TableRows.h"
#include "platform/base/OrderedMap.h"
#include "platform/engine/scene/SceneObject.h"

namespace AssetsLobbyCoreApp {

/// Holds the lobby's three built-in tables, each in the order of its file. Main thread only.
class ConfigTableManager final : public Component {
public:
    /// Made and loaded on first use; lives with the frame task runner.
    static Ref<ConfigTableManager> Instance();

    /// Reads the tables again. One that is missing or unreadable is an error line and an empty table.
    void LoadData();
    void Init() { LoadData(); }
    /// The tables are built in, so there is nothing to fetch or to keep: both do nothing.
    void DownloadFromCDN() {}
    void SaveToLocal() {}

    const OrderedMap<int, Variable>& VariableTable() const { return m_VariableTable; }
    const OrderedMap<int, EGameAssetInfo>& EGameAssetInfoTable() const { return m_EGameAssetInfoTable; }
    const OrderedMap<int, ELanguage>& ELanguageTable() const { return m_ELanguageTable; }

    /// The first row that describes the game, or null. Valid until the next `LoadData`.
    const EGameAssetInfo* FindGame(EnumGameCode game) const;

private:
    OrderedMap<int, Variable> m_VariableTable;
    OrderedMap<int, EGameAssetInfo> m_EGameAssetInfoTable;
    OrderedMap<int, ELanguage> m_ELanguageTable;
};

}  // namespace AssetsLobbyCoreApp
