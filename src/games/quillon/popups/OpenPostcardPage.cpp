/*
 * Reveals a won postcard as a chain of steps. SetData fills the hidden card and plays the award
 * animation; a tap event plays disappear, whose hook calls Reveal; the card is drawn to its sound,
 * and OnDrawn asks for the box to close after a short wait. OnDisable then sends the card to its
 * button. The field shown marks whether a card is on display, and both the tap listener and
 * OnDisable test it.
 */
#include "games/quillon/popups/OpenPostcardPage.h"

#include <algorithm>
#include "framework/extensions/DebugManager.h"
#include "games/quillon/audio/AudioManager.h"
#include "games/quillon/config/ItemDataHelper.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/postcards/PostcardStyleControl.h"
#include "games/quillon/view/Callbacks.h"
#include "games/quillon/view/Helper.h"
#include "games/quillon/view/UIFlyEfiice.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/packages/Packages.h"

namespace QuillonApp {
namespace {

constexpr int kRewardsText = 35;
constexpr int kLongestSnippetMs = 4500;
constexpr Seconds kLinger = 0.5;
constexpr Seconds kFlightTime = 1;

RequestStruct::HttpDetailsData DetailsOf(const OpenPostcardData& won) {
    return PostcardStyleControl::BuildDetailData(won.postcardData.info.value());
}

}  // namespace

void OpenPostcardPage::OnCreate() {
    PageHelper::SetGComponentValue(View(), *this);
    titleText->SetText(GameText(kRewardsText));
    itemDescText->SetText(GameText(ItemDataHelper::GetItemLanguageID(ItemTypeEnum::Postcard)));
    iconLoader->SetUrl(ItemDataHelper::ItemIconUrl(ItemTypeEnum::Postcard));

    // Made here, so that the other popups need not load the postcards' package.
    postcard = Helper::UiCreateGComponent("postcard", "card_draw", false);
    postcard->SetName("postcard");
    // The pivot in the middle and a position at half the view's size centre the card: in a view of
    // 1000 by 600 it sits at (500, 300).
    postcard->SetPivot(Vec2(0.5f), true);
    postcard->SetPosition(View()->Size() / 2.0f);
    View()->AddChild(postcard);
    draw_ppstcards_anim = postcard->GetTransition("draw_ppstcards_anim");

    disappear->SetHook("complete", {this, &OpenPostcardPage::Reveal});
    DataEventListener::Hander()->Register<PopupFreeDataEvent>(this, [this](const PopupFreeDataEvent& event) {
        // The listener is registered once in OnCreate and outlives a single showing, so taps that
        // arrive while no card is shown are dropped here.
        if (!shown || !HasFlag(event.clickType, PopupFreeViewCloseEnum::PostcardAnim)) return;
        // A tap may come before the award animation is over; jumping to its end keeps it from
        // running alongside disappear.
        get_award_anim->JumpToEnd();
        disappear->Play();
    });
}

void OpenPostcardPage::SetData(const std::shared_ptr<PopupFreeData>& data) {
    SubPopupBaseView::SetData(data);
    shown = Request<OpenPostcardData>();
    MountBurst(*shown->posObject);

    const RequestStruct::HttpDetailsData details = DetailsOf(*shown);
    PostcardStyleControl::SetPostcardDetailData(
        PostcardStyleControl::ShowVariant(postcard->GetChild<UiComponent>("card"), details.templateId), details);
    postcard->SetVisible(false);
    // Kept for FlyHome, and measured before draw_ppstcards_anim plays, so that animation cannot
    // shift the starting point.
    cardCorner = Vec3(postcard->LocalToRoot(-postcard->Size() / 2.0f), 0);  // Its origin is its middle.
    get_award_anim->Play();
}

// Prepares the burst without playing it; that happens when the card lands. The effect is made once
// and kept in fx, so later calls return early, as they do for a button without the graph.
void OpenPostcardPage::MountBurst(const UiComponent& button) {
    const Ref<UiGraph> fxLoader = button.FindChild<UiGraph>("FX");
    if (fx || !fxLoader) return;
    if (const Ref<SceneObject> fxTemplate = Packages::LoadAssetSync<SceneObject>("FX_Explode")->Asset<SceneObject>())
        fxLoader->Wrap(fx = Instantiate(fxTemplate));
}

void OpenPostcardPage::Reveal() {
    postcard->SetVisible(true);
    if (const Ref<AudioClip> clip = shown->postcardData.clip) {
        // The cast drops the fraction before multiplying: 3.7 seconds give 3000 ms. A clip of 6.2
        // seconds gives 6000 ms, which the limit cuts to 4500.
        const int wholeSecondsMs = static_cast<int>(clip->Length()) * 1000;
        AudioManager::Ins()->PlaySegmentClip(clip, 0, std::min(wholeSecondsMs, kLongestSnippetMs));
    }
    draw_ppstcards_anim->Play({this, &OpenPostcardPage::OnDrawn});
}

void OpenPostcardPage::OnDrawn() {
    DebugManager::LogGreen("播放明信片播放音频");
    const auto close = [] {
        DataEventListener::Hander()->Sender(PopupFreeDataEvent{.clickType = PopupFreeViewCloseEnum::CloseView});
    };
    // Held in a field so that OnDisable can cancel the wait if the box closes sooner; a late
    // CloseView could otherwise hit the next box.
    closing = After(kLinger, {this, close});
}

void OpenPostcardPage::OnDisable() {
    SubPopupBaseView::OnDisable();
    closing.Stop();
    // Taking the request out marks the box as closed, so a second OnDisable flies nothing, while
    // the local copy keeps the data alive for the flight.
    const auto won = std::exchange(shown, nullptr);
    if (!won || Teardown::IsUnderWay()) return;
    disappear->Stop();
    draw_ppstcards_anim->Stop();
    postcard->SetVisible(false);
    FlyHome(won);
}

void OpenPostcardPage::FlyHome(const std::shared_ptr<OpenPostcardData>& won) {
    // Holds the request itself, because shown is already null and may belong to another postcard
    // by the time this one lands.
    const auto arrive = [this, won](Ref<UiObject>) {
        if (fx) fx->GetComponentInChildren<ParticleSystem>(true)->Play();
        AudioManager::Ins()->StopGameMusic();
        won->flyArrive();
    };
    const Vec3 end = UiHelperEx::UiLocalToGlobal(won->posObject) + Vec3(postcard->Size() / 2.0f, 0);
    UIFlyEfiice::Ins()->FlyPostcard(DetailsOf(*won), cardCorner, end, {this, arrive}, 1, 0, kFlightTime);
}

}  // namespace QuillonApp
