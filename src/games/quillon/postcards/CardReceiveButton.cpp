#include "games/quillon/postcards/CardReceiveButton.h"

#include "games/quillon/postcards/ImageLoaderHelper.h"
#include "games/quillon/postcards/PostcardHelper.h"
#include "games/quillon/postcards/PostcardManager.h"
#include "games/quillon/postcards/PostcardReplies.h"
#include "games/quillon/postcards/PostcardStyleControl.h"
#include "games/quillon/server/QuilloHttpHelper.h"

namespace QuillonApp {

void CardReceiveButton::SetBaseData(const Ref<UiComponent>& gCom, Received data, bool onlyRefreshPic) {
    item = gCom;
    if (!onlyRefreshPic || !receiveData) {
        receiveData = std::move(data);
        PageHelper::SetGComponentValue(item, *this);
        LoadingAnim->SetVisible(false);
        nickname->SetText(receiveData->user ? receiveData->user->nickname : "");
        ImageLoaderHelper::GetNicknameScreenshot(nicknamePic, nickname);
        date->SetText(PostcardHelper::TransformShowDate(receiveData->receiveTime));
        isNewImage->SetVisible(receiveData->status == PostcardStatus::kUnseen);
        item->onClick.Set(this, &CardReceiveButton::GetDetails);
    }

    const Ref<ImageLoaderHelper> loader = ImageLoaderHelper::Ins();
    constexpr int kSource = RefreshPostcardPicture::kReceivedList;
    loader->LoadScrollListPicture(LoadSuccess->GetChild<UiImage>("Abbrev"), receiveData->thumbnail, kSource);
    loader->LoadScrollListPortrait(portrait, receiveData->user ? receiveData->user->portrait : "", kSource);
}

void CardReceiveButton::GetDetails() {
    QuilloHttpHelper::Ins()->GetPostcardDetails(
        receiveData->id, receiveData->postcardId,
        {this, [tapped = receiveData](const HttpReply& reply) { OnPostcardDetailHandler(reply, tapped); }});
}

void CardReceiveButton::OnPostcardDetailHandler(const HttpReply& reply, const Received& tapped) {
    if (reply.success) QuilloHttpHelper::Ins()->PostPostcardView(tapped->id);
    auto details = ReadReply<RequestStruct::HttpPostcardDetailsResponse>(
        reply, "上报已经查看过的明信片失败, result = {result}",
        "上报已经查看过的明信片异常ex = {message}, result = {result}\nStack = {stack}");
    if (!details) return;
    PostcardManager::Ins()->OpenPostcardDetailBoard(
        {.postcardId = tapped->postcardId, .detailsData = std::move(*details), .receiveData = tapped});
}

}  // namespace QuillonApp
