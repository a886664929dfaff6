/*
 * Fills a player's line and keeps a copy of its entry for a tap to send to the host. `RankItem`
 * fetches its entry by index from the `RankListPage` above it, while `RankItemSelf` is handed one
 * together with the canvas. Both go through `Show`, which draws either a medal or a number for the
 * place it is given.
 */
#include "lobby/rank/RankRow.h"

#include "framework/bridge/AppBridge.h"
#include "lobby/config/CommonLanguageHelper.h"
#include "lobby/rank/CommonRankCanvas.h"
#include "lobby/rank/RankListPage.h"
#include "platform/base/JsonRecord.h"
#include "platform/engine/canvas/Button.h"

namespace AssetsLobbyCoreApp {
namespace {

constexpr float kPortraitGrey = 227 / 255.0F;
constexpr Color PORTRAIT_DEFAULT_COLOR{kPortraitGrey, kPortraitGrey, kPortraitGrey, 1};
// The own row shows `Text_NoInRank` for a place beyond this, or below 1.
constexpr int kLastRankedPlace = 50;

}  // namespace

void RankRow::OnCreate() {
    UIBehaviour::OnCreate();
    GetComponent<Button>()->onClick.Add({this, &RankRow::SendUserDataToApp});
}

/// On first use rather than at creation, because a row can be filled while its list is hidden.
void RankRow::FindParts() {
    FindPart(Image_Order, "Image_Order");
    FindPart(Text_RankNum, "Text_RankNum");
    FindPart(Image_portrait, "Image_portrait");
    FindPart(TextLabel_Name, "TextLabel_Name");
    FindPart(Text_Num, "Text_Num");
    FindPart(Text_Desc, "Text_Desc");
}

void RankRow::Show(const RankData& entry, int place, const std::vector<Ref<Sprite>>& medals,
                   const Ref<Texture>& portrait) {
    FindParts();
    // A copy, so a later change of the list's rows can't leave the tap with a dangling entry.
    data = entry;
    TextLabel_Name->SetText(entry.user ? entry.user->nickname : "");
    Text_Num->SetText(std::to_string(entry.rankValue));
    Text_Desc->SetText(CommonRankCanvas::ShowUnit());

    // Places count from 1: with three medals, place 3 shows `medals[2]`, while places 0 and 4 show
    // their number.
    const bool hasMedal = place >= 1 && place <= std::ssize(medals);
    Image_Order->Host().SetActive(hasMedal);
    Text_RankNum->Host().SetActive(!hasMedal);
    hasMedal ? Image_Order->SetSprite(medals[place - 1]) : Text_RankNum->SetText(std::to_string(place));

    Image_portrait->SetTexture(portrait);
    // White leaves the texture's colours as they are; without a portrait the grey tint fills the
    // image.
    Image_portrait->SetColor(portrait ? Color::White() : PORTRAIT_DEFAULT_COLOR);
}

PictureSize RankRow::PortraitSize() {
    // The size may be asked for before the row has ever been filled.
    FindParts();
    return Image_portrait->DrawnSize();
}

void RankRow::SendUserDataToApp() {
    // A row that was never filled, or whose entry has no user, ignores the tap.
    if (data && data->user) AppBridge::Instance()->ShowUserPanel(ParseJson(ToJsonText(*data->user)), false);
}

void RankItem::SetData(int index) {
    if (!m_commonRank) m_commonRank = GetComponentInParent<RankListPage>();
    const RankData* entry = m_commonRank->GetRankData(index);
    // An index without a row leaves the item showing what it had.
    if (!entry) return;
    Host().SetName("Item" + std::to_string(index));
    Show(*entry, index + 1, m_commonRank->Medals, m_commonRank->GetUserPortrait(entry->PortraitUrl()));
}

void RankItemSelf::OnCreate() {
    RankRow::OnCreate();
    FindPart(Text_NoInRank, "Text_NoInRank");
    Text_NoInRank->SetText(LobbyText(ELanguageKey::未上榜));
}

void RankItemSelf::SetData(const RankData& entry, CommonRankCanvas& rankCanvas) {
    Show(entry, entry.ranking, Medals, rankCanvas.GetUserPortrait(entry.PortraitUrl()));
    const bool isRanked = entry.ranking >= 1 && entry.ranking <= kLastRankedPlace;
    Text_NoInRank->Host().SetActive(!isRanked);
    // This has to follow `Show`, which switches the number on for a place without a medal. A
    // ranking of 51 would otherwise show "51" beside `Text_NoInRank`.
    if (!isRanked) Text_RankNum->Host().SetActive(false);
}

}  // namespace AssetsLobbyCoreApp
