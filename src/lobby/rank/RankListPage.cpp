/*
 * Keeps one list's rows and feeds them to a scroll view that reuses its items. `SetData` stores
 * the rows and sets the count; the scroll view then raises `OnItemRender` for the items to fill,
 * and each `RankItem` reads its row back through `GetRankData`.
 */
#include "lobby/rank/RankListPage.h"

#include <algorithm>

#include "lobby/rank/CommonRankCanvas.h"
#include "lobby/rank/RankRow.h"
#include "platform/engine/canvas/CanvasGroup.h"

namespace AssetsLobbyCoreApp {

void RankListPage::Init(const Ref<CommonRankCanvas>& rankCanvas) {
    RankCanvas = rankCanvas;
    LoopList->onItemRender.Add({this, &RankListPage::OnItemRender});
    ShowRows(false);
}

void RankListPage::SetData(const std::optional<RankListData>& data) {
    if (!data) return ShowRows(false);
    RankList = data->ranks;
    // The result is dropped: this only starts the downloads, and the rows ask again when they are
    // drawn.
    for (const RankData& row : RankList) GetUserPortrait(row.PortraitUrl());
    ShowRows(!RankList.empty());
    // The rows must be stored by now, because this call can render items at once.
    LoopList->SetNumItems(static_cast<int>(RankList.size()));
}

void RankListPage::ShowRows(bool show) {
    Image_Empty->SetActive(!show);
    Content->SetActive(show);
}

void RankListPage::SetDisable(bool isShow) {
    Host().GetOrAddComponent<CanvasGroup>()->SetAlpha(isShow ? 1 : 0);
}

void RankListPage::OnItemRender(int index, const Ref<RectTransform>& item) {
    item->GetComponent<RankItem>()->SetData(index);
}

const RankData* RankListPage::GetRankData(int index) const {
    // The pointer holds only until the next `SetData`, which replaces the vector.
    return index >= 0 && index < std::ssize(RankList) ? &RankList[index] : nullptr;
}

Ref<Texture> RankListPage::GetUserPortrait(const std::string& url) const {
    return RankCanvas ? RankCanvas->GetUserPortrait(url) : nullptr;
}

bool RankListPage::IsPortraitUseUrl(const std::string& url) const {
    return !url.empty() && std::ranges::count(RankList, url, &RankData::PortraitUrl) > 0;
}

}  // namespace AssetsLobbyCoreApp
