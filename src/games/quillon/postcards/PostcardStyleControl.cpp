/*
 * Draws postcards in two ways: a static fill for simple cards, and a component that also loads the
 * sound snippet and plays the unwrapping. SetDetailData starts a draw: it picks the style, fills
 * the texts and starts the loads. Each finished load goes through OnPartLoaded, and the last one
 * ends the loading display, starts the unwrapping if it is due and reports through loadedFinish.
 * drawNumber ties the answers to their draw, so that late ones cannot touch a newer card. The
 * records are shared with the caller, who thereby sees the change from unseen to seen.
 */
#include "games/quillon/postcards/PostcardStyleControl.h"

#include <cmath>

#include "framework/extensions/DebugManager.h"
#include "framework/http/DownloadCollection.h"
#include "games/quillon/audio/AudioManager.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/postcards/ImageLoaderHelper.h"
#include "games/quillon/postcards/PostcardHelper.h"
#include "games/quillon/postcards/UnheardSnippets.h"
#include "platform/engine/audio/AudioClip.h"

namespace QuillonApp {
namespace {

using RequestStruct::HttpDetailsData;

// Templates 1 to 3 match the children card1 to card3 and the components cardStyle1 to cardStyle3,
// so a higher count needs these parts in the UI package as well.
constexpr int kStyleCount = 3;
constexpr int kSnippetAttempts = 3;
constexpr int kNoCityText = 90;
constexpr int kNoNicknameText = 91;
constexpr int kNoDateText = 92;
// Looked up by name, so it must equal the transition's name in the UI package letter for letter.
constexpr std::string_view kUnwrap = "draw_ppstcards_anim";
constexpr int kWithSender = 0;
constexpr int kWithoutSender = 1;

std::string WeatherUrl(std::string_view weather) {
    return UiPackage::Url("postcard", fmt::format("weather_icn_{}", weather));
}

/// Style 0 hides them all.
void ShowOnlyStyle(const Ref<UiComponent>& cards, int style) {
    for (int each = 1; each <= kStyleCount; ++each)
        cards->GetChild(fmt::format("card{}", each))->SetVisible(each == style);
}

}  // namespace

// Null when either the post info or its user is absent; a result therefore also proves that
// postInfo can be read. The pointer leads into the card and is valid only as long as the card's
// data stays unchanged.
const RequestStruct::HttpCommonUserData* PostUserOf(const HttpDetailsData& card) {
    return card.postInfo && card.postInfo->user ? &*card.postInfo->user : nullptr;
}

PostcardFace::PostcardFace(const Ref<UiComponent>& card) : sender(card->GetController("sender")) {
    PageHelper::SetGComponentValue(card, *this);
}

void PostcardFace::ShowSenderArea(bool isShown) const {
    userInfo->SetVisible(isShown);
    // Not each card has this controller, so it may be null.
    if (sender) sender->Select(isShown ? kWithSender : kWithoutSender);
}

// Needs a card for which PostUserOf is not null; nothing is checked here.
void PostcardFace::ShowPostInfo(const HttpDetailsData& data, const std::string& dateText) const {
    // Relies on the order of the status values: those below kUnseen are the player's own side, the
    // others are received cards.
    fromText->SetText(data.status < PostcardStatus::kUnseen ? "to:" : "from:");
    nickname->SetText(PostUserOf(data)->nickname);
    // Takes the text field itself, so the name has to be set before this call.
    ImageLoaderHelper::GetNicknameScreenshot(nicknamePic, nickname);
    city->SetText(data.postInfo->city);
    date->SetText(dateText);
    weather->SetUrl(WeatherUrl(data.postInfo->weather));
}

void PostcardFace::ShowPlaceholders() const {
    fromText->SetText("to:");
    nickname->SetText(GameText(kNoNicknameText));
    ImageLoaderHelper::GetNicknameScreenshot(nicknamePic, nickname);
    city->SetText(GameText(kNoCityText));
    date->SetText(GameText(kNoDateText));
    weather->SetUrl(WeatherUrl("2"));

    // The face may have shown a real user before, so that portrait is removed before the default
    // picture goes in.
    ImageLoaderHelper::RemoveScrollListPotrait(portrait);
    portrait->GetChild("portraitShape")->SetVisible(false);
    const Ref<UiImage> image = portrait->GetChild<UiImage>("portraitImage");
    image->SetPicture(UiPackage::Picture(UiPackage::Url("public", "avatar_lumetto")));
    image->SetVisible(true);
}

int PostcardStyleControl::StyleOf(std::int64_t templateId) {
    // The range is checked on the 64-bit value, so the cast cannot cut it. Template 3 gives 3,
    // while 0 or 4 is logged and gives 1.
    if (templateId >= 1 && templateId <= kStyleCount) return static_cast<int>(templateId);
    DebugManager::Log(fmt::format("There is no postcard template {}; using the first", templateId));
    return 1;
}

// Each style has its own parts, so a caller must build a new PostcardFace from the returned card.
Ref<UiComponent> PostcardStyleControl::ShowVariant(const Ref<UiComponent>& cards, std::int64_t templateId) {
    const int style = StyleOf(templateId);
    ShowOnlyStyle(cards, style);
    return cards->GetChild<UiComponent>(fmt::format("card{}", style));
}

Ref<UiComponent> PostcardStyleControl::CreateCard(const HttpDetailsData& detailData) {
    const std::string url = UiPackage::Url("postcard", fmt::format("cardStyle{}", StyleOf(detailData.templateId)));
    // The result is null when the component cannot be created or is of another type.
    const Ref<UiComponent> card = UiPackage::Create(url).As<UiComponent>();
    if (card) SetPostcardDetailData(card, detailData);
    return card;
}

// Post info is left empty, so the card shows no sender when filled by SetPostcardDetailData, and
// placeholders when drawn by SetDetailData.
HttpDetailsData PostcardStyleControl::BuildDetailData(const RequestStruct::HttpPostcardInfoResponse& info) {
    HttpDetailsData data;
    data.lyricTxt = info.lyricTxt;
    data.postcardPic = info.postcardPic;
    data.templateId = info.templateId;
    return data;
}

void PostcardStyleControl::SetPostcardDetailData(const Ref<UiComponent>& card,
                                                 const std::optional<HttpDetailsData>& detailData) {
    const PostcardFace face(card);
    // Hidden before the early returns, so that a reused card without data or without a user does
    // not keep the last sender.
    face.ShowSenderArea(false);
    if (!detailData) return;

    ImageLoaderHelper::Ins()->LoadPicture(face.LoadSuccess, detailData->postcardPic);
    face.lyric->SetText(detailData->lyricTxt);
    const auto* user = PostUserOf(*detailData);
    if (!user) return;

    face.ShowSenderArea(true);
    ImageLoaderHelper::Ins()->LoadPortrait(face.portrait, user->portrait);
    face.ShowPostInfo(*detailData, PostcardHelper::TransformShowDate(detailData->postInfo->time));
}

void PostcardStyleControl::OnEnable() {
    DataEventListener* bus = DataEventListener::Hander();
    bus->Register<PreviewPostcardInfoEvent>(this, &PostcardStyleControl::OnPreviewPostcardInfoEvent);
    bus->Register<RefreshPostcardPicture>(this, &PostcardStyleControl::OnRefreshPostcardPicture);
}

void PostcardStyleControl::OnDisable() {
    DataEventListener* bus = DataEventListener::Hander();
    bus->UnRegister<PreviewPostcardInfoEvent>(this, &PostcardStyleControl::OnPreviewPostcardInfoEvent);
    bus->UnRegister<RefreshPostcardPicture>(this, &PostcardStyleControl::OnRefreshPostcardPicture);
    // The exchange clears the member before the clip is destroyed, so no dangling reference stays
    // behind.
    DestroyNow(std::exchange(receiveAudio, nullptr));
}

void PostcardStyleControl::SetDetailData(const Ref<UiComponent>& gCom, std::shared_ptr<HttpDetailsData> data,
                                         bool preview, std::shared_ptr<RequestStruct::HttpReceivedData> received,
                                         LoadEnd loadEnd) {
    basicData = std::move(data);
    receiveData = std::move(received);
    isPreview = preview;
    loadedFinish = std::move(loadEnd);
    // Must be raised before the loads start, because they capture it. If the picture of draw 4
    // arrives during draw 5, the numbers differ and it is dropped.
    ++drawNumber;

    face = PostcardFace(ShowVariant(gCom, basicData->templateId));
    Loading = gCom->GetChild("Loading");
    // This part is optional, unlike Loading: FindChild may give null, and later uses check for it.
    drawCom = gCom->FindChild<UiComponent>("draw");
    if (drawCom) {
        // An unwrapping left over from the previous card must not run on over this one.
        drawCom->GetTransition(kUnwrap)->Stop();
        drawCom->SetVisible(false);
    }

    face.lyric->SetText(basicData->lyricTxt);
    if (PostUserOf(*basicData))
        face.ShowPostInfo(*basicData, PostcardHelper::TransformShowOnlyDate(basicData->postInfo->time));
    else
        face.ShowPlaceholders();
    LoadPortrait();
    SetUserInfoVisible();

    Loading->SetVisible(true);
    // The counters and hasSnippet are set before the loads whose callbacks read them; a load that
    // answers at once would otherwise count against the previous card's values.
    downloadCount = 0;
    isLoadPicSuc = false;
    hasSnippet = IsSnippetOwed();
    if (hasSnippet) LoadSnippet(receiveData->beat->snippetUrl);
    ImageLoaderHelper::Ins()->LoadPicture(face.LoadSuccess, basicData->postcardPic,
                                          {this, [this, draw = drawNumber](bool isSuccess) {
                                               if (draw != drawNumber) return;
                                               isLoadPicSuc = isSuccess;
                                               OnPartLoaded();
                                           }});
}

void PostcardStyleControl::LoadPortrait() {
    if (const auto* user = basicData ? PostUserOf(*basicData) : nullptr)
        ImageLoaderHelper::Ins()->LoadScrollListPortrait(face.portrait, user->portrait, RefreshPostcardPicture::kCard);
}

void PostcardStyleControl::OnRefreshPostcardPicture(const RefreshPostcardPicture& event) {
    // Portrait events for other lists are ignored.
    if (event.source == RefreshPostcardPicture::kCard) LoadPortrait();
}

bool PostcardStyleControl::IsSnippetOwed() const {
    if (!receiveData || !receiveData->beat || receiveData->beat->snippetUrl.empty()) return false;
    // A card already seen still owes its snippet when an earlier download failed, so the sound is
    // tried again without a second unwrapping.
    return receiveData->status == PostcardStatus::kUnseen || UnheardSnippets::Ins()->IsOwed(receiveData->id);
}

void PostcardStyleControl::LoadSnippet(const std::string& url) {
    using Downloads = DownloadCollection;
    // Noted before the download, so that a failed or abandoned one leaves the snippet owed. Only
    // Heard, on playing, clears it.
    UnheardSnippets::Ins()->Owe(receiveData->id);
    const auto finish = [self = Ref(this), draw = drawNumber](const Downloads::CollectionPtr& group) {
        const Ref<AudioClip> clip = group && group->IsAllSuccess(false) ? group->GetFile<AudioClip>(0) : nullptr;
        // A clip for a destroyed component or an older draw has no other owner and is destroyed
        // here. A null clip for the current draw is still passed on, because it has to be counted.
        self && self->drawNumber == draw ? self->OnLoadPostcardPicAndAudio(clip) : DestroyNow(clip);
    };
    const auto snippet = std::make_shared<Downloads::DownloadData>(url, Downloads::EFileType::AudioClip, "audio");
    snippet->Use = RequestUse::kSnippet;
    Downloads::Instance()->DownloadParallel(finish, {snippet}, 1, nullptr, kSnippetAttempts);
}

void PostcardStyleControl::OnLoadPostcardPicAndAudio(const Ref<AudioClip>& clip) {
    // On an inactive component the clip is destroyed unheard, and the snippet stays owed.
    if (clip && IsActiveAndEnabled()) {
        UnheardSnippets::Ins()->Heard(receiveData->id);
        // The component owns one clip at a time: the previous one is destroyed as the new one
        // takes its place.
        DestroyNow(std::exchange(receiveAudio, clip));
        AudioManager::Ins()->PlaySegmentClip(clip, 0, static_cast<int>(clip->Length()) * 1000);
    } else {
        DestroyNow(clip);
    }
    // Counted with or without a clip; otherwise a failed download would leave the loading display
    // up for good.
    OnPartLoaded();
}

void PostcardStyleControl::OnPartLoaded() {
    // With a snippet the second part to arrive finishes the card, in either order; without one the
    // picture alone does. The equality lets this happen once per draw.
    if (++downloadCount == (hasSnippet ? 2 : 1)) LoadPictureResult();
}

void PostcardStyleControl::LoadPictureResult() {
    Loading->SetVisible(false);
    face.LoadSuccess->SetVisible(true);
    if (hasSnippet) DrawPostcardAnim();
    // Runs as soon as loading ends, even while the unwrapping plays. That animation calls
    // loadedFinish again at its end, so the callback must bear two calls for one draw.
    loadedFinish(isLoadPicSuc);
}

void PostcardStyleControl::DrawPostcardAnim() {
    if (basicData->status != PostcardStatus::kUnseen) return;
    // Both records change before the check below, so a card counts as seen even if the animation
    // cannot play. receiveData is set here, since hasSnippet requires it.
    basicData->status = receiveData->status = PostcardStatus::kSeen;
    if (!drawCom || !IsActiveAndEnabled()) return;

    drawCom->SetVisible(true);
    // Style 0 hides the card variants inside the unwrapping until something else shows them.
    ShowOnlyStyle(drawCom->GetChild<UiComponent>("card"), 0);
    drawCom->GetTransition(kUnwrap)->Play({this, [this] { loadedFinish(isLoadPicSuc); }});
}

void PostcardStyleControl::SkipUnwrap() {
    if (drawCom) drawCom->GetTransition(kUnwrap)->JumpToEnd(true);
}

bool PostcardStyleControl::ShowsUserInfo() const {
    // Only an owned card in preview hides the user: the same card outside preview shows it, as
    // does a card of another status in preview.
    return !isPreview || basicData->status != PostcardStatus::kOwned;
}

void PostcardStyleControl::SetUserInfoVisible() {
    face.portrait->SetVisible(ShowsUserInfo());
    face.weather->SetVisible(ShowsUserInfo());
    face.ShowSenderArea(ShowsUserInfo());
}

void PostcardStyleControl::OnPreviewPostcardInfoEvent(const PreviewPostcardInfoEvent& event) {
    isPreview = event.isPreview;
    // Before the first SetDetailData there is no face to change.
    if (!basicData) return;
    SetUserInfoVisible();
    // The animation takes over the fade, so the alphas below are set directly only when it does
    // not play.
    if (event.isPlayAnimate) return face.info_show_anim->Play();

    face.nicknamePic->SetAlpha(ShowsUserInfo() ? 1 : 0);
    face.fromText->SetAlpha(ShowsUserInfo() ? 1 : 0);
}

}  // namespace QuillonApp
