#pragma once

namespace Kiln {

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

/// Which way up the module wants to be shown. The host owns the window: it finds the wish among the inspector's
/// counters, as "orientation" and "autoRotations" (a bit for each of the four, lowest first). Main thread only.
namespace Orientation {

ScreenOrientation Wanted();
void Request(ScreenOrientation orientation);

/// Whether automatic rotation may turn to that orientation. At first only portrait is allowed.
bool IsAutoRotationAllowed(ScreenOrientation to);
void AllowAutoRotation(ScreenOrientation to, bool allowed);

}  // namespace Orientation
}  // namespace Kiln
