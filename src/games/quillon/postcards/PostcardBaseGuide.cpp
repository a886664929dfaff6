/*
 * Shows a step of the guide over a page and takes it away on a PostcardGuideCloseEvent. OnCreate
 * looks up the parts, Show places hole, hand and tip, and the subclasses choose the bubble's page
 * once the base has found its controller. The event is heard between OnEnable and OnDisable.
 */
#include "games/quillon/postcards/PostcardBaseGuide.h"

#include "framework/extensions/DebugManager.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/view/GameHelper.h"
#include "games/quillon/view/Helper.h"

namespace QuillonApp {
namespace {

constexpr int kTapToCloseText = 89;
constexpr float kTipMargin = 24;  ///< Between a tip and the screen's sides.
constexpr const char* kTails[] = {"start_left", "start_top"};

}  // namespace

void PostcardBaseGuide::OnCreate() {
    View()->Center();
    View()->MakeFullScreen();
    holeMask = View()->GetChild<UiComponent>("holeMask");
    hole = holeMask->GetChild("hole");
    tip = View()->GetChild<UiComponent>("tip");
    tipText = tip->GetChild<UiText>("content");
    bubble_anim = tip->GetController("bubble_anim");
    // The hand is optional; without one, click stays empty too.
    hand = View()->FindChild<UiComponent>("hand");
    if (hand) click = hand->GetTransition("click");
    tipTransition = View()->GetTransition("marker_guide");
}

void PostcardBaseGuide::OnEnable() {
    TransitionHelper::LoopPlay(click);
    DataEventListener::Hander()->Register<PostcardGuideCloseEvent>(this, &PostcardBaseGuide::OnPostcardGuideCloseEvent);
}

void PostcardBaseGuide::OnDisable() {
    if (click) click->Stop();
    DataEventListener::Hander()->UnRegister<PostcardGuideCloseEvent>(this,
                                                                     &PostcardBaseGuide::OnPostcardGuideCloseEvent);
}

void PostcardBaseGuide::Show(const PostcardBaseGuideData& pbgd) {
    hole->SetPosition(Vec2(pbgd.holePos));
    if (hand) hand->SetPosition(Vec2(pbgd.holePos));
    // The text comes before the position, since it sets the tip's size, and KeepTipOnScreen
    // measures the tip with both in place.
    GameHelper::ResizeTipPanel(tipText, pbgd.tipStr);
    tip->SetPosition(Vec2(pbgd.tipPos));
    KeepTipOnScreen();
    tipTransition->Play();
}

void PostcardBaseGuide::KeepTipOnScreen() {
    const Rect bounds = tip->StageBounds();
    const float right = View()->Width() - kTipMargin;
    float shift = 0;
    // With a view 1000 wide the right limit is 976, so a tip at 800 that is 300 wide shifts by
    // -124. The left side is tested last and wins when a tip is too wide for both: at 100 with a
    // width of 960 the shift of -84 would leave it at 16, so it becomes -76 and the tip starts at
    // 24.
    if (bounds.x + bounds.width > right) shift = right - (bounds.x + bounds.width);
    if (bounds.x + shift < kTipMargin) shift = kTipMargin - bounds.x;
    if (shift == 0) return;

    tip->SetX(tip->X() + shift);
    for (const char* name : kTails) {
        if (const Ref<UiObject> tail = tip->GetChild(name)) tail->SetX(tail->X() - shift);
    }
}

void PostcardBaseGuide::Hide() {
    GetViewImpl()->RemoveFromParent();
}

void PostcardBaseGuide::OnPostcardGuideCloseEvent(const PostcardGuideCloseEvent& event) {
    DebugManager::Guarded("OnPostcardGuideCloseEvent error:", [this] { Hide(); });
    if (event.guidePhase == PostcardGuideType::Send) Player().GameData.GuideFinish();
}

void PostcardHomePageGuide::OnCreate() {
    PostcardBaseGuide::OnCreate();
    bubble_anim->Select(kBubbleAbove);
}

void PostcardClickGuide::OnCreate() {
    PostcardBaseGuide::OnCreate();
    bubble_anim->Select(kBubbleBelow);
}

void PostcardSendGuide::OnCreate() {
    PostcardBaseGuide::OnCreate();
    bubble_anim->Select(kBubbleAbove);
    View()->GetChild<UiText>("descText")->SetText(GameText(kTapToCloseText));
    tip->GetChild("start_left")->SetScale({-1, 1});
}

void PostcardSendGuide::Show(const PostcardBaseGuideData& pbgd) {
    holeMask->onClick.Add(this, &PostcardSendGuide::OnMaskClick);
    PostcardBaseGuide::Show(pbgd);
}

void PostcardSendGuide::OnMaskClick() {
    // Sent as an event instead of calling Hide, so that the base's handler also finishes the
    // guide.
    DataEventListener::Hander()->Sender(PostcardGuideCloseEvent{.guidePhase = PostcardGuideType::Send});
}

}  // namespace QuillonApp
