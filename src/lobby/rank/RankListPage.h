#pragma once

#include <optional>
#include <vector>

#include "lobby/rank/RankData.h"
#include "lobby/rank/UIScrollView.h"
#include "platform/engine/render/Sprite.h"

namespace AssetsLobbyCoreApp {

class CommonRankCanvas;

/// One of the rank list's four lists.
class RankListPage final : public UIBehaviour {
public:
    void Init(const Ref<CommonRankCanvas>& rankCanvas);

    /// Replaces the rows and asks for all their portraits. Without a record, or rows, it shows its empty state.
    void SetData(const std::optional<RankListData>& data);

    /// Makes it opaque or transparent.
    void SetDisable(bool isShow);

    /// Fills the rows in view again.
    void RefreshAllData() { LoopList->RefreshList(); }

    /// Null for an index that has no row.
    const RankData* GetRankData(int index) const;
    Ref<Texture> GetUserPortrait(const std::string& url) const;
    bool IsPortraitUseUrl(const std::string& url) const;

    /// Of the first places, in order.
    std::vector<Ref<Sprite>> Medals;

private:
    void OnItemRender(int index, const Ref<RectTransform>& item);
    void ShowRows(bool show);

    Ref<UIScrollView> LoopList;
    Ref<SceneObject> Image_Empty;
    Ref<SceneObject> Content;

    Ref<CommonRankCanvas> RankCanvas;
    std::vector<RankData> RankList;

    KILN_FIELDS(RankListPage, Component, LoopList, Image_Empty, Content, Medals)
};

}  // namespace AssetsLobbyCoreApp
