#pragma once

#include "lobby/Namespaces.h"
#include "platform/engine/scene/Orientation.h"

namespace AssetsLobbyCoreApp::ScreenOrientationTool {

/// Also limits automatic rotation to that orientation, or frees it.
void SetScreenOrientation(ScreenOrientation orientation);

inline void SetPortrait() {
    SetScreenOrientation(ScreenOrientation::Portrait);
}
inline void SetPortraitUpsideDown() {
    SetScreenOrientation(ScreenOrientation::PortraitUpsideDown);
}
inline void SetLandscapeLeft() {
    SetScreenOrientation(ScreenOrientation::LandscapeLeft);
}
inline void SetLandscapeRight() {
    SetScreenOrientation(ScreenOrientation::LandscapeRight);
}
inline void SetAutoRotation() {
    SetScreenOrientation(ScreenOrientation::AutoRotation);
}

}  // namespace AssetsLobbyCoreApp::ScreenOrientationTool
