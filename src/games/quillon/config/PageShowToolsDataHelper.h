#pragma once

#include "games/quillon/config/ConfigTables.h"
#include "games/quillon/view/MonoSingle.h"

namespace QuillonApp {

/// Which prop stands where on a panel. Positions count from 1.
class PageShowToolsDataHelper final : public MonoSingle<PageShowToolsDataHelper> {
public:
    /// The panel id of the prop bar in a level.
    static constexpr int kLevelBar = 1;

    /// Throws when the file lacks the table.
    void Init(const StableConfig& config);

    /// `None` for an empty position.
    ItemTypeEnum GetProp(int panelId, int position) const;
    /// -1 for a prop that the panel lacks.
    int GetProSequence(int panelId, ItemTypeEnum itemType) const;
    int PropCount(int panelId) const;

private:
    std::vector<PanelShowConfig> pageShowTools;
};

}  // namespace QuillonApp
