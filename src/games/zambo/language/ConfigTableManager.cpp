/*
 * Reads the package's language table from a JSON asset into a map by id and a list of the same
 * rows, held by a component that the first `Instance` call creates.
 */
#include "games/zambo/language/ConfigTableManager.h"

#include "framework/resources/ResManager.h"
#include "platform/base/JsonRecord.h"
#include "platform/base/PerModule.h"
#include "platform/engine/assets/TextAsset.h"

namespace Zambo {
namespace {

PerModule<Ref<ConfigTableManager>> instance;

}  // namespace

Ref<ConfigTableManager> ConfigTableManager::Instance() {
    if (!*instance) {
        const auto holder = SceneObject::Create("┣配置表检查器");
        *instance = holder->AddComponent<ConfigTableManager>();
        (*instance)->LoadData();
    }
    return *instance;
}

void ConfigTableManager::LoadData() {
    const auto asset = ResManager::Instance()->Load<TextAsset>("ConfigTable_LanguageConfig");
    if (!asset) return;
    // Parsed before `rows` is cleared, so a text that throws leaves both containers as they were.
    table = FromJsonText<std::map<int, LanguageConfig>>(asset->Text());
    rows.clear();
    // The map is walked in order, so the list is sorted by ascending id.
    for (const auto& [id, row] : table) rows.push_back(row);
}

}  // namespace Zambo
