/*
 * Builds UI animations from a few private helpers over the tween library. The helpers make a scale
 * tween, chain several into a sequence, or wrap a callback so that it deactivates an object first;
 * the public functions choose the scales, times and easing. Most state lives in the animated
 * objects, so a hide usually starts from the current look, while a show often sets its start
 * values first. Some functions kill earlier tweens by id before they start, and the others leave
 * that to the caller.
 */
#include "lobby/canvases/UiTweenPresets.h"

#include <fmt/format.h>

#include "framework/extensions/DebugManager.h"
#include "platform/engine/canvas/CanvasGroup.h"
#include "platform/engine/canvas/Graphic.h"

namespace AssetsLobbyCoreApp::UiTweenPresets {
namespace {

constexpr Seconds kShowTime = 0.25;
constexpr Seconds kBeat = 0.167;
constexpr Vec3 kFullSize{1};

/// One leg of a scale sequence, and the pause after it.
struct ScaleStep {
    Vec3 scale;
    Seconds time;
    Seconds pause = 0;
};

// Gives no start value, so the object scales from what it has; a caller that needs a fixed start
// must set it first. The tween is returned for adding an id, a delay or a callback.
Tween ScaleTo(const Ref<SceneObject>& go, Vec3 scale, Seconds time, Ease ease = kDefaultEase) {
    return Tween::Scale(go->GetTransform(), scale, time).SetEase(ease);
}

Tween AppendScales(const Tween& sequence, const Ref<SceneObject>& go, Ease ease,
                   std::initializer_list<ScaleStep> steps) {
    for (const ScaleStep& step : steps) {
        sequence.Append(ScaleTo(go, step.scale, step.time, ease));
        // A step without a pause adds no interval, so the next leg follows directly.
        if (step.pause > 0) sequence.AppendInterval(step.pause);
    }
    return sequence;
}

Ref<CanvasGroup> GroupOf(const Ref<SceneObject>& go) {
    return go->GetOrAddComponent<CanvasGroup>();
}

// The reference is tested when the tween ends, because the object may be gone by then. The
// callback runs in either case.
Action DeactivateThen(const Ref<SceneObject>& go, const Action& onComplete) {
    return [go, onComplete] {
        if (go) go->SetActive(false);
        onComplete();
    };
}

void GrowFrom(const Ref<SceneObject>& go, Vec3 start, Seconds time, Ease ease, const Action& atOnce) {
    go->GetTransform()->SetLocalScale(start);
    ScaleTo(go, kFullSize, time, ease);
    // This runs right after the tween is started, not at its end, which is what makes the shows
    // built on it complete at once.
    atOnce();
}

// `hidden` is both the scale a show starts from and the one a hide ends at. Only the hide waits
// for its tween before it calls `onComplete`.
void Spring(const Ref<SceneObject>& go, bool isForward, Vec3 hidden, Seconds time, const Action& onComplete) {
    if (isForward) {
        GrowFrom(go, hidden, time, Ease::OutBack, onComplete);
    } else {
        ScaleTo(go, hidden, time, Ease::InBack).OnComplete(onComplete);
    }
}

void Blink(const Ref<SceneObject>& go, float blinkAlpha, float finalAlpha, Seconds time, int loops) {
    go->SetActive(true);
    const Ref<CanvasGroup> group = GroupOf(go);
    // The final fade starts when the loops are done. With 0.15 s and two loops that is 0.3 s of
    // blinking and 0.15 s to the final alpha. The group is captured by value, since the callback
    // outlives this call.
    Tween::Alpha(group, blinkAlpha, time).SetLoops(loops).OnComplete([=] { Tween::Alpha(group, finalAlpha, time); });
}

void CrossFade(const Ref<Graphic>& image, float toAlpha) {
    image->Host().SetActive(true);
    // Starts at the opposite alpha: a target of 1 begins at 0, and a target of 0 begins at 1. The
    // colour becomes white, so any tint the image had is lost.
    image->SetColor(Color::White().WithAlpha(1 - toAlpha));
    Tween::Tint(image, Color::White().WithAlpha(toAlpha), kShowTime);
}

}  // namespace

void PlayAllAnim() {
    // The call that resumes the tweens is itself an argument of the log line, so removing the log
    // would remove the effect.
    DebugManager::LogOrgange(fmt::format("开始了场上的{}个动画", Tween::PlayAll()));
}

void PauseAllAnim() {
    DebugManager::LogOrgange(fmt::format("暂停了场上的{}个动画", Tween::PauseAll()));
}

void DoMapIconLoop(const Ref<SceneObject>& go) {
    const Ref<Transform> transform = go->GetTransform();
    // The end height is fixed at the call: an object at 50 moves to 40 in 3 s, then back in
    // another 3 s.
    Tween::MoveY(transform, transform->LocalPosition().y - 10, 3)
        .SetSnapping()
        .SetEase(Ease::OutSine)
        .SetLoops(-1, LoopKind::Yoyo);
}

void DoShowUIByScale_101_111(const Ref<SceneObject>& go, bool isForward, const Action& onComplete) {
    if (isForward) {
        go->SetActive(true);
        GrowFrom(go, {1, 0, 1}, kShowTime, kDefaultEase, onComplete);
    } else {
        // The hide flattens z as well as y. The next show sets the whole start scale, so this does
        // not carry over.
        ScaleTo(go, {1, 0, 0}, kShowTime).OnComplete(DeactivateThen(go, onComplete));
    }
}

void DoShowUIByScale_000_111(const Ref<SceneObject>& go, bool isForward, const Action& onComplete) {
    if (isForward) go->SetActive(true);
    // Spring runs the callback at once when showing, so only the hide gets the deactivating one.
    Spring(go, isForward, Vec3(0), kShowTime, isForward ? onComplete : DeactivateThen(go, onComplete));
}

void DoShowUIByFade_0_1(const Ref<SceneObject>& go, bool isForward, const Action& onComplete, Seconds fadeDuration,
                        Seconds delay) {
    Tween::KillById(go->InstanceId());
    const Ref<CanvasGroup> group = GroupOf(go);
    if (isForward) {
        // The kill above comes first for a reason: a show during the delay of a hide finds alpha 1
        // and returns here, with that hide already cancelled.
        if (group->Alpha() >= 1 && go->IsActiveSelf()) return;
        group->SetAlpha(0);
        go->SetActive(true);
    }
    // A hide fades from the current alpha over the full duration, even when it interrupts a show;
    // a show starts again from 0.
    Tween::Alpha(group, isForward ? 1.0F : 0.0F, fadeDuration)
        .SetDelay(delay)
        .SetId(go->InstanceId())
        .OnComplete(isForward ? onComplete : DeactivateThen(go, onComplete));
}

void DoShowUIByFade_075_1_Add_Scale_125_1(const Ref<SceneObject>& go, bool isForward, const Action& onComplete,
                                          bool isIgnoreGoActive) {
    const int id = go->InstanceId();
    Tween::KillById(id);
    const Ref<CanvasGroup> group = GroupOf(go);
    // The fade runs between 0 and 1. The 1.25 is the scale a show starts from, and 0.75 the one a
    // hide shrinks to.
    group->SetAlpha(isForward ? 0 : 1);
    if (isForward) {
        go->GetTransform()->SetLocalScale(Vec3(1.25F));
        if (!isIgnoreGoActive) go->SetActive(true);
        Tween::Alpha(group, 1, 0.15).SetEase(Ease::Linear);
        // The two legs last 0.25 s together and outlast the fade of 0.15 s, so completion hangs on
        // them.
        AppendScales(Tween::Sequence(go), go, Ease::Linear, {{Vec3(1.05F), 0.1}, {kFullSize, 0.15}})
            .SetId(id)
            .OnComplete(onComplete);
    } else {
        Tween::Alpha(group, 0, 0.12).SetId(id);
        // The scale takes 0.17 s against 0.12 s for the fade, so the object is invisible before it
        // is deactivated.
        ScaleTo(go, Vec3(0.75F), 0.17)
            .SetId(id)
            .OnComplete(isIgnoreGoActive ? onComplete : DeactivateThen(go, onComplete));
    }
}

// Nothing is killed here; the id is for the caller. Calls that keep the default id share it across
// objects, so killing by it stops them all.
Ref<CanvasGroup> DoShowUIByFade_0_1_Add_Scale_075_1(const Ref<SceneObject>& go, bool isForward,
                                                    const Action& onComplete, Seconds addDelay, bool isIgnoreGoActive,
                                                    const std::string& animId) {
    const Ref<CanvasGroup> group = GroupOf(go);
    group->SetAlpha(isForward ? 0 : 1);
    if (isForward) {
        if (!isIgnoreGoActive) go->SetActive(true);
        go->GetTransform()->SetLocalScale(Vec3(0.75F));
    }
    Tween::Alpha(group, isForward ? 1.0F : 0.0F, 0.1).SetDelay(addDelay).SetId(animId);
    // A hide grows to 1.1 while it fades. During `addDelay` a shown object is already active, but
    // at alpha 0 and scale 0.75.
    ScaleTo(go, isForward ? kFullSize : Vec3(1.1F), 0.15)
        .SetDelay(addDelay)
        .SetId(animId)
        .OnComplete(isForward || isIgnoreGoActive ? onComplete : DeactivateThen(go, onComplete));
    return group;
}

void DoBlink_Fade0_1(const Ref<SceneObject>& go, int loopNum, const Action& onComplete) {
    Blink(go, 0, 1, 0.15, loopNum);
    onComplete();
}

void DoBlink_Fade1_0(const Ref<SceneObject>& go, float alpha, Seconds time, int loopNum, const Action& onComplete) {
    Blink(go, alpha, 0, time, loopNum);
    onComplete();
}

void DoBlinkColor(const Ref<Graphic>& go, Color toColor, Color fromColor, Seconds time) {
    if (!go->Host().IsActiveSelf()) return;
    // Each half takes `time / 2`, 0.05 s by default. The graphic ends in `fromColor`, whatever
    // colour it had before.
    Tween::Sequence(go).Append(Tween::Tint(go, toColor, time / 2)).Append(Tween::Tint(go, fromColor, time / 2));
}

void DoDayNight(bool isDay, const Ref<Graphic>& dayImage, const Ref<Graphic>& nightImage) {
    CrossFade(isDay ? dayImage : nightImage, 1);
    // Both images are activated, and the outgoing one stays active at alpha 0.
    CrossFade(isDay ? nightImage : dayImage, 0);
}

void DoShowUIHomeTypeButton_001_111(const Ref<SceneObject>& go, bool isForward, const Action& onComplete) {
    Spring(go, isForward, {0, 0, 1}, kShowTime, onComplete);
}

void DoShowUIHeadButton_011_111(const Ref<SceneObject>& go, bool isForward, const Action& onComplete,
                                Seconds duration) {
    Spring(go, isForward, {0, 1, 1}, duration, onComplete);
}

void DoShowUITextColor(const Ref<Graphic>& t, Color c, bool isForward, const Action& onComplete) {
    if (isForward) {
        Tween::Tint(t, c, kShowTime).SetEase(Ease::OutBack);
        onComplete();
    } else {
        // Releasing goes to white and not to the colour from before the press.
        Tween::Tint(t, Color::White(), kShowTime).SetEase(Ease::InBack).OnComplete(onComplete);
    }
}

void DoButtonAnim_AddScaleRate(const Ref<SceneObject>& go, bool isForward, float addScaleRate, const Action& onComplete,
                               Seconds duration) {
    // The rate is the target scale itself and is not added to 1: 1.2 gives a scale of 1.2 in x and
    // y.
    ScaleTo(go, isForward ? Vec3(addScaleRate, addScaleRate, 1) : kFullSize, duration, Ease::Linear)
        .OnComplete(onComplete);
}

void DoButtonAnim_AddScaleRateNew(const Ref<SceneObject>& go, bool isForward, const Action& onComplete,
                                  Seconds duration) {
    if (isForward) {
        // Three beats of 0.167 s make a press of about 0.5 s; `duration` has no part in it.
        AppendScales(Tween::Sequence(go), go, kDefaultEase,
                     {{{0.9F, 0.96F, 1}, kBeat}, {{1.03F, 1, 1}, kBeat}, {kFullSize, kBeat}})
            .OnComplete(onComplete);
    } else {
        ScaleTo(go, kFullSize, duration, Ease::Linear).OnComplete(onComplete);
    }
}

void DoPopupAnim_ScaleAndFade_Mask(const Ref<SceneObject>& go, const Ref<SceneObject>& maskGo, bool isForward,
                                   const Action& onComplete) {
    constexpr Vec3 kSwollen{1.1F, 1.1F, 1};
    constexpr Vec3 kShrunk{0.96F, 0.96F, 1};
    constexpr Seconds kSettleTime = 0.125;

    const Ref<CanvasGroup> group = GroupOf(go);
    group->SetAlpha(isForward ? 0 : 1);
    const Tween sequence = Tween::Sequence(go);
    if (isForward) {
        maskGo->SetActive(true);
        go->SetActive(true);
        // The start scale is not set, so a popup that was hidden here grows from 0. The fade sits
        // at time 0, beside the first leg.
        AppendScales(sequence, go, kDefaultEase, {{kSwollen, kBeat}, {kShrunk, kBeat}, {kFullSize, kSettleTime}})
            .Insert(0, Tween::Alpha(group, 1, kBeat))
            .OnComplete(onComplete);
    } else {
        AppendScales(sequence, go, kDefaultEase, {{kShrunk, kSettleTime}, {kSwollen, kBeat}, {Vec3(0), kBeat}})
            .Join(Tween::Alpha(group, 0, kBeat))
            .OnComplete(DeactivateThen(maskGo, onComplete));
    }
}

Tween DoButtonAnim_QElasticScaling(const Ref<SceneObject>& target, std::string_view animName, const Action& action) {
    const TweenId id = TweenTarget(target);
    // The id comes from the target, so a new button state stops the old one before both can write
    // the scale.
    Tween::KillById(id);
    const Tween sequence = Tween::Sequence(target).SetId(id);
    if (animName == "Normal" || animName == "Selected" || animName == "Disabled") {
        AppendScales(sequence, target, Ease::Linear, {{kFullSize, 0.2}});
    } else if (animName == "Highlighted") {
        // With the pauses this takes 0.32 s, and the button stays enlarged until another state is
        // played.
        AppendScales(sequence, target, Ease::Linear,
                     {{{1.05F, 1, 1}, 0.07, 0.06}, {{1, 1.05F, 1}, 0.06, 0.06}, {{1.05F, 1.05F, 1}, 0.07}});
    } else if (animName == "Pressed") {
        AppendScales(sequence, target, Ease::Linear,
                     {{{1.0855F, 0.8F, 1}, 0.13, 0.12},
                      {{0.89417F, 1.1385F, 0.96586F}, 0.07, 0.06},
                      {{1.1025F, 0.93844F, 1}, 0.12, 0.11},
                      {{0.9625F, 1, 1}, 0.1, 0.1},
                      {kFullSize, 0.1}})
            .OnComplete(action);
    }
    // A name that matches no state gives an empty sequence, yet the earlier animation has been
    // killed.
    return sequence;
}

void PunchPosition(const Ref<SceneObject>& animTarget, float punchScale) {
    Tween::Punch(animTarget->GetTransform(), {punchScale, punchScale, 0}, 0.5).SetEase(Ease::InOutQuint);
}

void DoToInt(int startNumber, int endNumber, Delegate<void(int)> onUpdateValueAction, Seconds time) {
    // The getter returns the fixed start number, and the setter is the callback that receives the
    // values. No target object is given, so what the callback captures must stay valid for the
    // whole time.
    Tween::To(nullptr, [startNumber] { return startNumber; }, std::move(onUpdateValueAction), endNumber, time);
}

}  // namespace AssetsLobbyCoreApp::UiTweenPresets
