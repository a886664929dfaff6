/*
 * Plays the animations of the board's props, each as an action whose `Run` disposes of the
 * previous `tweenObj` before it builds a new one. Except for the music change, whose clouds start
 * in place, `Run` sends an icon or effect flying, and the landing callback starts the real show.
 * Later tweens and components are added to the same `tweenObj`. Each action reports its end
 * through `Finish` or `finishAct`; the gramophone, frost and clouds do so while still on screen,
 * and leave later through `Hide` or `OpenCloud`.
 */
#include "games/quillon/props/BoardProps.h"

#include <algorithm>

#include "framework/extensions/DebugManager.h"
#include "games/quillon/analytics/EventBlackboard.h"
#include "games/quillon/audio/AudioManager.h"
#include "games/quillon/board/LevelEvents.h"
#include "games/quillon/board/LevelLayer.h"
#include "games/quillon/config/ItemDataHelper.h"
#include "games/quillon/props/ProUsingHelper.h"
#include "games/quillon/view/Callbacks.h"
#include "games/quillon/view/Helper.h"
#include "games/quillon/view/PoolingSystem.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/packages/Packages.h"

namespace QuillonApp {
namespace {

constexpr const char* kPackage = "game_page";
constexpr Seconds kFlightTime = 0.5;
constexpr Seconds kFadeTime = 0.2;

// An icon flies by its top-left corner. These scales bring the pen's nib and the lens to where the reaches expect them.
constexpr Vec3 kPenReach{0, 130, 0};
constexpr float kPenScale = 1.25f;
constexpr Seconds kPenTimePerTile = 2.0 / 15;
constexpr Vec3 kLensReach{80, 80, 0};
constexpr float kLensScale = 1.63f;

constexpr Vec2 kSearchStartFromCentre{-60, -60};
constexpr float kSearchRadius = 80;
constexpr float kSearchStepDegrees = 7;
constexpr int kSearchSteps = 49;
constexpr Seconds kSearchTime = 1;

constexpr float kBroomSpeed = 500;  // Units a second.
constexpr int kLongestGramophoneMs = 10'000;

constexpr Seconds kFrostDelay = 0.5;
constexpr float kParticleScale = 150;
constexpr Vec2 kDesignSize{750, 1624};
constexpr float kFrostRise = 160;
constexpr int kFrostShown = 0;
constexpr int kFrostHidden = 1;

// UI-root y grows downwards and display y upwards, so (100, 200, 0) becomes (100, -200, 0).
Vec3 ToDisplay(Vec3 point) {
    return {point.x, -point.y, point.z};
}

TweenObject FlyIcon(ItemTypeEnum prop, Vec3 from, Vec3 to, Action arrived, float scale = 1) {
    TweenObject flight = UIFlyEfiice::Ins()->Fly(ItemDataHelper::ItemIconUrl(prop), from, to,
                                                 [arrived](const Ref<UiObject>&) { arrived(); });
    flight.scaleTween =
        Tween::To(flight.gObject, &UiObject::DisplayScale, &UiObject::SetDisplayScale, Vec2(scale), kFlightTime);
    return flight;
}

/// From where it is through `points`, which are in UI-root coordinates.
Tween MoveThrough(TweenObject& flight, std::vector<Vec3> points, Seconds duration) {
    std::ranges::transform(points, points.begin(), ToDisplay);
    const Ref<UiObject> icon = flight.gObject;
    // The tween is stored with the flight, and its handle is returned so that the caller can still
    // set the ease and the completion.
    return flight.extraTween.emplace_back(Tween::Path(
        icon, [icon] { return icon->DisplayPosition(); }, [icon](Vec3 point) { icon->SetDisplayPosition(point); },
        std::move(points), duration));
}

// The completion keeps a reference to `flight`, not a copy, so pass an object that outlives the
// fade, such as an action's `tweenObj`, and never a local.
void FadeAndDispose(TweenObject& flight) {
    flight.extraTween.push_back(Tween::Alpha(flight.gObject, 0, kFadeTime).OnComplete([&flight] { flight.Dispose(); }));
}

void CoverScreen(const Ref<UiObject>& overlay) {
    UiRoot::Get()->AddChild(overlay);
    overlay->MakeFullScreen();
    overlay->Center();
}

// Gives null when the effect, the child or its system is missing, so callers test the result and
// go on without that part.
Ref<ParticleSystem> ChildSystem(const Ref<SceneObject>& effect, std::string_view name) {
    const Ref<SceneObject> child = effect ? effect->Find(name) : nullptr;
    return child ? child->GetComponent<ParticleSystem>() : nullptr;
}

}  // namespace

void MarkPenAction::Run(Vec3 pos, const Positions& positions) {
    tweenObj.Dispose();
    // At least one tile is needed. The nib's offset is subtracted because the icon is placed by
    // its corner, while the nib has to touch the tile.
    const Vec3 start = Helper::WorldToUiLocal(positions.at(0)) - kPenReach;
    LockBoard(true);
    tweenObj = FlyIcon(ItemTypeEnum::MarkPen, pos, start, {this, [this, positions] { Draw(positions); }}, kPenScale);
    AudioManager::Ins()->PlaySound(Sounds::kMarkPen);
}

void MarkPenAction::Draw(const Positions& tiles) {
    Positions linePoses;
    for (const Vec3& tile : tiles) linePoses.push_back(Helper::WorldToUiLocal(tile) - kPenReach);
    // Time goes by the gaps between tiles, not by the tiles: 16 tiles have 15 gaps and take 2
    // seconds. The event carries the same duration, so its listeners can keep pace with the pen.
    const Seconds duration = kPenTimePerTile * static_cast<double>(tiles.size() - 1);
    DataEventListener::Hander()->Sender(MarkPenEvent{.dura = static_cast<float>(duration), .path = tiles});

    const auto lift = [this] {
        FadeAndDispose(tweenObj);
        LockBoard(false);
        finishAct();
    };
    MoveThrough(tweenObj, std::move(linePoses), duration).SetEase(Ease::Linear).OnComplete({this, lift});
}

void MarkPenAction::Stop() {
    PropActionBase::Stop();
    // A stop during the flight or the drawing comes before `lift` has freed the board, so it is
    // freed here as well.
    LockBoard(false);
    DataEventListener::Hander()->Sender(MarkPenEvent{.isClear = true});
}

void MarkPenAction::LockBoard(bool locked) {
    // The event goes out only when the state changes, so a stop after a finished line does not
    // announce the unlocking twice.
    if (std::exchange(boardLocked, locked) != locked)
        DataEventListener::Hander()->Sender(LevelLayer::CanSelectedWordData{.canSelected = !locked});
}

void MagnifierAction::Run(Vec3 pos, const Positions& positions) {
    tweenObj.Dispose();
    // On a root of 750 by 1624 this is (315, 752), the leftmost point of the search circle, whose
    // centre then lies at (395, 752).
    const Vec2 start = UiRoot::Get()->Size() / 2.0f + kSearchStartFromCentre;
    const Action search{this, [this, start, tile = positions.at(0)] { Rotation(start, tile); }};
    tweenObj = FlyIcon(ItemTypeEnum::Magnifier, pos, Vec3(start, 0), search, kLensScale);
    AudioManager::Ins()->PlaySound(Sounds::kMagnifier);
}

void MagnifierAction::Rotation(Vec2 start, Vec3 tile) {
    const Vec2 centre = start + Vec2(kSearchRadius, 0);
    Positions circle;
    for (int step = 1; step <= kSearchSteps; ++step) {
        // Angle 0 would be `start` itself, where the lens already is, so the steps begin at 7
        // degrees. The last one reaches 343, and the extra point after the loop closes the
        // remaining 17.
        const float angle = glm::radians(kSearchStepDegrees * static_cast<float>(step));
        circle.emplace_back(centre - kSearchRadius * Vec2(std::cos(angle), std::sin(angle)), 0);
    }
    circle.emplace_back(start, 0);

    const Action found{this, [this] {
                           FadeAndDispose(tweenObj);
                           finishAct();
                       }};
    // The tile's place on the UI is worked out only now, after the circle, and not when the search
    // begins.
    const auto homeIn = [this, tile, found] {
        MoveThrough(tweenObj, {Helper::WorldToUiLocal(tile) - kLensReach}, kFlightTime).OnComplete(found);
    };
    MoveThrough(tweenObj, std::move(circle), kSearchTime).SetEase(Ease::Linear).OnComplete({this, homeIn});
}

void BroomAction::Run(Vec3 pos, const Positions& positions) {
    DebugManager::Log(fmt::format("使用扫帚 {}, {}", ToLogText(pos), positions.size()));
    tweenObj.Dispose();
    tweenObj = FlyIcon(ItemTypeEnum::Broom, pos, positions.at(0), {this, [this, positions] { Sweep(positions); }});
    AudioManager::Ins()->PlaySound(Sounds::kBroom);
}

// Puts a component where the icon is at the moment, so call it only after the icon has landed. It
// joins `extraObj` and thereby belongs to the current flight.
Ref<UiComponent> BroomAction::ShowAtIcon(const std::string& component) {
    const Ref<UiComponent> shown = Helper::UiCreateGComponent(kPackage, component);
    tweenObj.extraObj.push_back(shown);
    shown->SetSize(Vec2(0));
    UiRoot::Get()->AddChild(shown);
    shown->SetDisplayPosition(tweenObj.gObject->DisplayPosition());
    return shown;
}

void BroomAction::Sweep(const Positions& positions) {
    tweenObj.gObject->SetVisible(false);
    ShowAtIcon("smoke_anim");
    const Ref<UiComponent> ani = ShowAtIcon("broom_anim");
    const auto getX = [ani] { return ani->DisplayPosition().x; };
    const auto setX = [ani](float x) { ani->SetDisplayPosition({x, ani->DisplayPosition().y, 0}); };

    const Tween sweep = tweenObj.extraTween.emplace_back(Tween::Sequence(ani));
    float previousX = 0;
    for (int passed = -1; const Vec3& stop : positions) {
        // The time follows from the distance to the stop before: from x 100 to x 350 takes 250 /
        // 500 = 0.5 seconds. A stop further left gets zero time, never a negative one.
        const Seconds duration = std::max(0.0f, stop.x - std::exchange(previousX, stop.x)) / kBroomSpeed;
        sweep.Append(Tween::To(ani, getX, setX, stop.x, duration).SetEase(Ease::Linear).SetSnapping())
            .AppendCallback({this, [this, slot = passed++] { MoveCall(slot); }});
    }
    sweep.OnComplete({this, [this] {
                          tweenObj.Dispose();
                          Finish();
                      }});
}

void BroomAction::Stop() {
    PropActionBase::Stop();
    // The callback does not survive a stop, so it has to be set again before the next sweep.
    MoveCall = nullptr;
}

void GramophoneAction::Run(Vec3 pos, const Positions& positions) {
    DebugManager::Log(fmt::format("使用留声机 {}, {}", ToLogText(pos), positions.size()));
    tweenObj.Dispose();
    // Built and laid over the screen before the flight, because the icon's landing point is read
    // from its "anchor". It stays invisible until the icon arrives.
    ani = Helper::UiCreateGComponent(kPackage, "phon_anim");
    ani->SetVisible(false);
    CoverScreen(ani);

    const auto setDown = [this] {
        ani->SetVisible(true);
        tweenObj.gObject->SetVisible(false);
        Finish();
    };
    tweenObj =
        FlyIcon(ItemTypeEnum::Gramophone, pos, UiHelperEx::UiLocalToGlobal(ani->GetChild("anchor")), {this, setDown});
    // This has to follow the assignment above, which replaces the whole `tweenObj` and would lose
    // anything added earlier.
    tweenObj.extraObj.push_back(ani);
    AudioManager::Ins()->PlaySound(Sounds::kGramophone);
}

void GramophoneAction::PlayAudio() {
    if (ani) TransitionHelper::LoopPlay(ani->GetTransition("phon_anim"));
}

void GramophoneAction::DelayHide(int costTime) {
    // A new delay replaces the one that is running. 12,500 ms is cut to 10 seconds, and a negative
    // time becomes zero.
    timeDisposal.Stop();
    timeDisposal = After(std::clamp(costTime, 0, kLongestGramophoneMs) / 1000.0, {this, &GramophoneAction::Hide});
}

void GramophoneAction::Hide() {
    if (!ani) return Dispose();
    // One that is still in the air has been paid for and has not played yet.
    const Ref<UiTransition> quit = ani->GetTransition("quit");
    // A call while "quit" is already playing does nothing, so the exit is not restarted.
    if (ani->IsVisible() && !quit->IsPlaying()) quit->Play({this, &GramophoneAction::Dispose});
}

void GramophoneAction::Stop() {
    PropActionBase::Stop();
    // Otherwise a pending delay could still call `Hide` after the stop.
    timeDisposal.Stop();
}

void FrozenAction::Run(Vec3 pos, const Positions&) {
    tweenObj.Dispose();
    const Ref<SceneObject> par = CreatParticle("xuehua");
    const auto burst = [this, par] {
        if (const auto system = ChildSystem(par, "xuehua_baozha")) system->Play();
        // The pause lets the burst be seen before the frost covers the edges.
        timeDisposal = After(kFrostDelay, {this, &FrozenAction::ShowFrost});
    };
    const Ref<UiRoot> root = UiRoot::Get();
    tweenObj = UIFlyEfiice::Ins()->Fly(par, Vec3(root->LocalToStage(pos), 0), Vec3(root->Size() / 2.0f, 0),
                                       {this, [burst](const Ref<UiObject>&) { burst(); }});
    if (const auto system = ChildSystem(par, "xuehua_tuowei")) system->Play();
    // The copy holds both systems: the trail plays during the flight, while the burst is held back
    // until the landing starts it.
    if (const auto system = ChildSystem(par, "xuehua_baozha")) system->Stop();
    AudioManager::Ins()->PlaySound(Sounds::kFrozen);
}

void FrozenAction::ShowFrost() {
    const Ref<UiComponent> holder = PoolingSystem::Ins()->GetOneClone(kPackage, "frozen_anim").As<UiComponent>();
    tweenObj.extraObj.push_back(holder);
    holder->GetTransition("disappear_anim")->SetHook("comperled", {holder, [holder] { holder->SetVisible(false); }});
    CoverScreen(holder);

    // Without this effect the frost still appears and the action still finishes.
    if (const Ref<SceneObject> kuang = CreatParticle("bianyuan_lizi")) {
        const Vec2 screen = UiRoot::Get()->Size();
        const Ref<UiGraph> loader = holder->GetChild<UiGraph>("go_loader");
        loader->SetSize(glm::floor(screen));
        loader->Center();
        loader->Wrap(kuang);
        // Stretched with the screen: a root of 825 by 1624 is 1.1 times the design width, so x is
        // scaled by 165 and y by 150.
        kuang->GetTransform()->SetLocalScale(kParticleScale * Vec3(screen / kDesignSize, 1));
        kuang->GetTransform()->SetLocalPosition({screen.x / 2, kFrostRise - screen.y / 2, 0});
    }
    holderAnim = holder->GetController("VisibleController");
    holderAnim->Select(kFrostShown);
    Finish();
}

void FrozenAction::Hide() {
    if (holderAnim) holderAnim->Select(kFrostHidden);
}

void FrozenAction::Stop() {
    // Stopped first, so that frost still waiting for its delay does not appear after the stop.
    timeDisposal.Stop();
    if (holderAnim) holderAnim->Select(kFrostHidden);
    PropActionBase::Stop();
}

Ref<SceneObject> FrozenAction::CreatParticle(const std::string& partName) {
    using Slot = Ref<SceneObject> FrozenAction::*;
    static constexpr std::pair<std::string_view, Slot> kSlots[] = {{"xuehua", &FrozenAction::xuehuaTemplate},
                                                                   {"xuehua_tuowei", &FrozenAction::tuoweiTemplate},
                                                                   {"xuehua_baozha", &FrozenAction::baozaTemplate},
                                                                   {"bianyuan_lizi", &FrozenAction::kuangTemplate}};
    const auto slot = std::ranges::find(kSlots, partName, &std::pair<std::string_view, Slot>::first);
    if (slot == std::end(kSlots)) {
        DebugManager::LogError("未找到匹配的预制体名称: " + partName);
        return nullptr;
    }
    // A reference to the member, so the load below fills the cache for later calls. A failed load
    // leaves it empty and is tried again next time.
    Ref<SceneObject>& pattern = this->*slot->second;
    if (!pattern) pattern = Packages::LoadAssetSync<SceneObject>(partName)->Asset<SceneObject>();
    if (!pattern) {
        DebugManager::LogError("加载资源 " + partName + "错误");
        return nullptr;
    }
    const Ref<SceneObject> particle = Instantiate(pattern);
    const Ref<Transform> transform = particle->GetTransform();
    transform->SetLocalPosition(Vec3(0));
    transform->SetLocalScale(Vec3(kParticleScale));
    transform->SetLocalRotation(kNoRotation);
    return particle;
}

void ChangeMusicAction::Run(Vec3, const Positions&) {
    DebugManager::Log("使用云朵(切换歌曲)");
    // Silence comes first and this prop's own sound last, or `StopAll` would cut that off too.
    AudioManager::Ins()->StopAll();
    ProUsingHelper::Ins()->ChangeMusicDisposeProp();
    AllowTouches(TouchableTiles::None);

    tweenObj.Dispose();
    const Ref<UiComponent> ani = Helper::UiCreateGComponent(kPackage, "music_change");
    // Nothing flies here, so the cloud component takes the icon's place in `tweenObj`.
    tweenObj.gObject = ani;
    CoverScreen(ani);
    transition = ani->GetTransition("change_anim");
    // The animation halts at "close" with the clouds shut, and reaches "open", which disposes of
    // it, only after `OpenCloud` resumes it.
    transition->SetHook("close", {this, [this] {
                                      transition->SetPaused(true);
                                      Finish();
                                  }});
    transition->SetHook("open", {this, &ChangeMusicAction::Dispose});
    transition->Play();
    AudioManager::Ins()->PlaySound(Sounds::kChangeMusic);
}

// Call this once the new board is ready to be seen: `Run` took the touches away, and they are
// given back here.
void ChangeMusicAction::OpenCloud() {
    if (transition) transition->SetPaused(false);
    // The app may have gone to the background meanwhile, and the board polls the pointer through any popup.
    AllowTouches(EventBlackboard::Ins()->popupType ? TouchableTiles::None : TouchableTiles::All);
}

}  // namespace QuillonApp
