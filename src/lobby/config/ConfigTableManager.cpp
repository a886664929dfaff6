#include "lobby/config/ConfigTableManager.h"

#include "framework/scheduling/FrameTaskRunner.h"
#include "lobby/config/BuiltInRecord.h"
#include "platform/base/PerModule.h"

namespace AssetsLobbyCoreApp {
namespace {

PerModule<Ref<ConfigTableManager>> instance;

}  // namespace

Ref<ConfigTableManager> ConfigTableManager::Instance() {
    if (!*instance) {
        const Ref<SceneObject> holder =
            SceneObject::Create("┣配置表检查器", FrameTaskRunner::Instance()->GetTransform());
        *instance = holder->AddComponent<ConfigTableManager>();
        (*instance)->LoadData();
    }
    return *instance;
}

void ConfigTableManager::LoadData() {
    m_VariableTable = LoadBuiltInRecord<OrderedMap<int, Variable>>("ConfigTable/Variable");
    m_EGameAssetInfoTable = LoadBuiltInRecord<OrderedMap<int, EGameAssetInfo>>("ConfigTable/EGameAssetInfo");
    m_ELanguageTable = LoadBuiltInRecord<OrderedMap<int, ELanguage>>("ConfigTable/ELanguage");
}

const EGameAssetInfo* ConfigTableManager::FindGame(EnumGameCode game) const {
    for (const auto& [key, row] : m_EGameAssetInfoTable) {
        if (row.EnumGameCode == game) return &row;
    }
    return nullptr;
}

}  // namespace AssetsLobbyCoreApp
