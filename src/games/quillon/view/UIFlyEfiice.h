#pragma once

#include <string_view>
#include <vector>

#include "games/quillon/view/MonoSingle.h"
#include "platform/engine/tween/Tween.h"
#include "platform/toolkit/Ui.h"

namespace QuillonApp {

namespace RequestStruct {
struct HttpDetailsData;
}

/// All that one flight has made. A flight outlives its holder, and arriving disposes nothing.
struct TweenObject {
    /// Ends the flight where it is, without its completion, and disposes its objects.
    void Dispose();

    Ref<UiObject> gObject;
    Tween moveTween;
    Tween scaleTween;
    std::vector<Tween> extraTween;
    std::vector<Ref<UiObject>> extraObj;
};

/// Flies things across the UI root. Points are the root's. Flights move the display transform, so what flies starts
/// with its top-left corner on `star`. It takes no taps. Nothing starts once the game's teardown has begun.
class UIFlyEfiice : public MonoSingle<UIFlyEfiice> {
public:
    /// Takes the object that has arrived.
    using Arrival = Delegate<void(Ref<UiObject>)>;

    /// Straight, in half a second, until the icon's corner is on `end`.
    TweenObject Fly(std::string_view icon, Vec3 star, Vec3 end, Arrival completed = nullptr);

    /// Likewise for particles, which go with the flown object. Here `star` is in stage coordinates.
    TweenObject Fly(const Ref<SceneObject>& go, Vec3 star, Vec3 end, Arrival completed = nullptr);

    /// Until the icon would be centred on `end` if it kept `startScale`.
    TweenObject FlyPower(std::string_view icon, Vec3 star, Vec3 end, Arrival completed, float startScale,
                         float endScale, Seconds dura);

    /// Likewise, on a curve that swings out to the right.
    TweenObject PathFlyPower(std::string_view icon, Vec3 star, Vec3 end, Arrival completed, float startScale,
                             float endScale, Seconds dura);

    /// Makes that postcard with its corner on `star`; it swells in place, flies like `FlyPower` and is disposed after
    /// `completed`. The global mask is up meanwhile.
    TweenObject FlyPostcard(const RequestStruct::HttpDetailsData& detailData, Vec3 star, Vec3 end, Arrival completed,
                            float startScale, float endScale, Seconds dura);

    void Dispose() override;

private:
    Ref<UiGraph> CreatWrapper(const Ref<SceneObject>& go);

    std::vector<Ref<UiGraph>> gGraphs;
};

}  // namespace QuillonApp
