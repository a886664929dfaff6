/*
 * Flies icons, particles and postcards by putting an object on the UI root and tweening its
 * display transform. Points come in as root coordinates and pass through `ToDisplay`, because the
 * display's y axis runs the other way. The flights return their object and tweens in a
 * `TweenObject`, which is empty once teardown has begun. Particles travel in wrapper graphs that
 * are kept in a list and used again.
 */
#include "games/quillon/view/UIFlyEfiice.h"

#include <algorithm>

#include "games/quillon/postcards/PostcardStyleControl.h"
#include "games/quillon/view/MaskDelayHelper.h"

namespace QuillonApp {
namespace {

constexpr Seconds kStraightTime = 0.5;
constexpr Seconds kSwellTime = 0.25;
constexpr float kSwollenScale = 1.1f;

/// How far along its way a curved flight bends, and by how much of its length.
constexpr float kBend = 0.2f;

// (100, 200, 0) becomes (100, -200, 0). The same call also turns a display point back into a root
// point.
Vec3 ToDisplay(Vec3 point) {
    return {point.x, -point.y, point.z};
}

void Discard(const Ref<UiObject>& object) {
    if (object) object->Dispose();
}

void ShowOnRoot(const Ref<UiObject>& object) {
    UiRoot::Get()->AddChild(object);
    object->SetVisible(true);
    object->SetTouchable(false);
}

void PlaceCentred(const Ref<UiObject>& object, Vec3 star, float scale) {
    ShowOnRoot(object);
    object->SetScale(Vec2(scale));
    // The pivot serves as the anchor too, so the position set next is that of the middle.
    object->SetPivot(Vec2(0.5f), true);
    object->SetPosition(star);
}

void Launch(const Ref<UiObject>& object, Vec3 star, float scale) {
    PlaceCentred(object, star, scale);
    // Has to follow the placing, which puts the middle on `star`; this moves what is seen so that
    // the corner is there.
    object->SetDisplayPosition(ToDisplay(star));
}

Ref<UiLoader> LaunchIcon(std::string_view icon, Vec3 star, float scale) {
    const Ref<UiLoader> loader = New<UiLoader>();
    loader->SetName("fly");
    // The loader takes its icon's size, which `CentredOn` reads soon after the launch.
    loader->SetAutoSize(true);
    loader->SetUrl(icon);
    Launch(loader, star, scale);
    return loader;
}

// Gives the corner that puts the middle on `end`. A 100 by 60 object at scale 2 with `end` (500,
// 300) gets the corner (400, 240), which is (400, -240) on the display.
Vec3 CentredOn(Vec3 end, const UiObject& object, float scale) {
    return ToDisplay(end - Vec3(object.Size() * scale / 2.0f, 0));
}

// Just the display moves; the object's own position stays where the launch put it.
Tween Move(const Ref<UiObject>& object, Vec3 displayEnd, Seconds duration) {
    return Tween::To(object, &UiObject::DisplayPosition, &UiObject::SetDisplayPosition, displayEnd, duration);
}

Tween Resize(const Ref<UiObject>& object, float scale, Seconds duration) {
    return Tween::To(object, &UiObject::DisplayScale, &UiObject::SetDisplayScale, Vec2(scale), duration);
}

Action Announce(const Ref<UiObject>& object, UIFlyEfiice::Arrival completed) {
    return [object, completed = std::move(completed)] { completed(object); };
}

}  // namespace

// The fields are emptied as they are read, so a second call finds no object to dispose again.
void TweenObject::Dispose() {
    moveTween.Kill();
    scaleTween.Kill();
    Discard(std::exchange(gObject, nullptr));
    for (const Tween& tween : std::exchange(extraTween, {})) tween.Kill();
    for (const Ref<UiObject>& object : std::exchange(extraObj, {})) Discard(object);
}

TweenObject UIFlyEfiice::Fly(std::string_view icon, Vec3 star, Vec3 end, Arrival completed) {
    if (Teardown::IsUnderWay()) return {};
    const Ref<UiObject> loader = LaunchIcon(icon, star, 1);
    return {
        .gObject = loader,
        .moveTween = Move(loader, ToDisplay(end), kStraightTime).OnComplete(Announce(loader, std::move(completed)))};
}

TweenObject UIFlyEfiice::Fly(const Ref<SceneObject>& go, Vec3 star, Vec3 end, Arrival completed) {
    if (Teardown::IsUnderWay()) return {};
    const Ref<UiObject> graph = CreatWrapper(go);
    ShowOnRoot(graph);
    // A graph shows what it wraps at its origin. This one keeps its corner as its origin, since the corner is what
    // flies; the pivot only centres a scale or a turn.
    graph->SetPivot(Vec2(0.5f));
    graph->SetPosition(UiRoot::Get()->StageToLocal(star));
    const auto arrive = [graph, completed = std::move(completed)] {
        // The tween has moved the display alone. This brings the position level with it before
        // `completed` can read it.
        graph->SetPosition(ToDisplay(graph->DisplayPosition()));
        completed(graph);
    };
    return {.gObject = graph, .moveTween = Move(graph, ToDisplay(end), kStraightTime).OnComplete(arrive)};
}

Ref<UiGraph> UIFlyEfiice::CreatWrapper(const Ref<SceneObject>& go) {
    // Graphs that were destroyed elsewhere read as null and must go first, since the search below
    // dereferences every entry.
    std::erase_if(gGraphs, [](const Ref<UiGraph>& graph) { return !graph; });
    // Hidden means free. Nothing here hides a graph after its flight, so it is used again only
    // once its user has hidden it.
    const auto idle = std::ranges::find_if(gGraphs, [](const Ref<UiGraph>& graph) { return !graph->IsVisible(); });

    const Ref<UiGraph> graph = idle != gGraphs.end() ? *idle : gGraphs.emplace_back(New<UiGraph>());
    graph->SetSize(UiRoot::Get()->Size());
    // The old content is destroyed after the new one is in place. When `go` is already wrapped
    // both steps are skipped, or it would destroy the object about to fly.
    if (const Ref<SceneObject> before = graph->Wrapped(); before != go) {
        graph->Wrap(go);
        if (before) Destroy(before);
    }
    return graph;
}

TweenObject UIFlyEfiice::FlyPower(std::string_view icon, Vec3 star, Vec3 end, Arrival completed, float startScale,
                                  float endScale, Seconds dura) {
    if (Teardown::IsUnderWay()) return {};
    const Ref<UiObject> loader = LaunchIcon(icon, star, startScale);
    // Aimed with `startScale`, though the icon resizes from its corner on the way. A 100 wide icon
    // going from scale 1 to 0.5 with `end.x` 500 flies its corner to 450 and finally covers 450 to
    // 500.
    const Vec3 target = CentredOn({end.x, end.y, 0}, *loader, startScale);
    return {.gObject = loader,
            .moveTween = Move(loader, target, dura).OnComplete(Announce(loader, std::move(completed))),
            .scaleTween = Resize(loader, endScale, dura)};
}

TweenObject UIFlyEfiice::PathFlyPower(std::string_view icon, Vec3 star, Vec3 end, Arrival completed, float startScale,
                                      float endScale, Seconds dura) {
    if (Teardown::IsUnderWay()) return {};
    const Ref<UiObject> loader = LaunchIcon(icon, star, startScale);
    const Vec3 from = ToDisplay(star);
    const Vec3 to = CentredOn(end, *loader, startScale);
    // A point the curve passes through. From (0, 0) to (300, -400) the length is 500, so it is
    // (60, -80) plus 100 to the right: (160, -80).
    const Vec3 bend = from + kBend * (to - from) + Vec3(kBend * glm::distance(from, to), 0, 0);
    const Tween path = Tween::Path(
        loader, [loader] { return loader->DisplayPosition(); }, [loader](Vec3 at) { loader->SetDisplayPosition(at); },
        {bend, to}, dura, PathKind::CatmullRom);
    return {.gObject = loader,
            .moveTween = path.SetEase(Ease::InOutCubic).OnComplete(Announce(loader, std::move(completed))),
            .scaleTween = Resize(loader, endScale, dura)};
}

TweenObject UIFlyEfiice::FlyPostcard(const RequestStruct::HttpDetailsData& detailData, Vec3 star, Vec3 end,
                                     Arrival completed, float startScale, float endScale, Seconds dura) {
    if (Teardown::IsUnderWay()) return {};
    const Ref<UiObject> card = PostcardStyleControl::CreateCard(detailData);
    Launch(card, star, startScale);
    MaskDelayHelper::Ins()->AddGlobalMask();
    const auto arrive = [card, completed = std::move(completed)] {
        // The mask comes down first, so it does not cover what `completed` opens. The card is
        // disposed last, as `completed` still receives it.
        MaskDelayHelper::Ins()->RemoveGlobalMask();
        completed(card);
        Discard(card);
    };
    // In place: about the middle that the card has on the start point.
    const Vec3 middle = star + Vec3(card->Size() * startScale / 2.0f, 0);
    // Scaling works from the corner, so each step also moves the corner to keep the middle still.
    // At 1.1 the card above has its corner at (40, 10).
    const Tween swell = Tween::To(
        card, [card] { return card->DisplayScale().x; },
        [card, middle](float scale) {
            card->SetDisplayScale(Vec2(scale));
            card->SetDisplayPosition(ToDisplay(middle - Vec3(card->Size() * scale / 2.0f, 0)));
        },
        kSwollenScale, kSwellTime);
    // The move and the resize wait for the swell to end, as all three write the same transform.
    // Arrival thus comes `kSwellTime` + `dura` after the start.
    return {.gObject = card,
            .moveTween = Move(card, CentredOn(end, *card, startScale), dura)
                             .SetDelay(kSwellTime)
                             .SetEase(Ease::InOutQuart)
                             .OnComplete(arrive),
            .scaleTween = Resize(card, endScale, dura).SetDelay(kSwellTime).SetEase(Ease::InOutQuart),
            .extraTween = {swell}};
}

void UIFlyEfiice::Dispose() {
    for (const Ref<UiGraph>& graph : std::exchange(gGraphs, {})) Discard(graph);
    MonoSingle::Dispose();
}

}  // namespace QuillonApp
