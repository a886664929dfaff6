/*
 * Keeps the panel table in memory and answers each question by scanning it, so when several rows
 * match, the first in the file's order wins.
 */
#include "games/quillon/config/PageShowToolsDataHelper.h"

#include "games/quillon/config/Tables.h"

namespace QuillonApp {

void PageShowToolsDataHelper::Init(const StableConfig& config) {
    pageShowTools = Required(config.PanelProp, "面板表为空");
}

ItemTypeEnum PageShowToolsDataHelper::GetProp(int panelId, int position) const {
    for (const PanelShowConfig& row : pageShowTools) {
        if (row.PanelId == panelId && row.Sequence == position) return row.PropOrder;
    }
    return ItemTypeEnum::None;
}

int PageShowToolsDataHelper::GetProSequence(int panelId, ItemTypeEnum itemType) const {
    for (const PanelShowConfig& row : pageShowTools) {
        if (row.PanelId == panelId && row.PropOrder == itemType) return row.Sequence;
    }
    return -1;
}

// Counts rows rather than distinct positions, so two rows with one Sequence count twice; an
// unknown panel gives 0.
int PageShowToolsDataHelper::PropCount(int panelId) const {
    return static_cast<int>(std::ranges::count(pageShowTools, panelId, &PanelShowConfig::PanelId));
}

}  // namespace QuillonApp
