/*
 * Builds the title animation that panels share, and sets an object's height without touching its
 * other coordinates.
 */
#include "games/zambo/ui/Panels.h"

namespace Zambo {
namespace {

constexpr Seconds kSpringBackTime = 0.066;

}  // namespace

Tween PopUp(const Ref<Transform>& title, Seconds growTime, float narrowScale, Seconds narrowTime) {
    // Starts from the scale the title has, so the caller sets that beforehand. Only the width
    // narrows. Times of 0.2 and 0.1 give 0.366 seconds in all.
    return Tween::Sequence(title)
        .Append(Linear(Tween::Scale(title, 1.0f, growTime)))
        .Append(Linear(Tween::Scale(title, Vec3(narrowScale, 1, 1), narrowTime)))
        .Append(Linear(Tween::Scale(title, 1.0f, kSpringBackTime)));
}

void SetLocalY(Transform& transform, float y) {
    const Vec3 position = transform.LocalPosition();
    transform.SetLocalPosition({position.x, y, position.z});
}

}  // namespace Zambo
