#include "lobby/config/ScreenOrientationTool.h"

namespace AssetsLobbyCoreApp::ScreenOrientationTool {

void SetScreenOrientation(ScreenOrientation orientation) {
    using enum ScreenOrientation;
    if (orientation >= Portrait && orientation <= AutoRotation) {
        for (const ScreenOrientation way : {Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight}) {
            Orientation::AllowAutoRotation(way, orientation == way || orientation == AutoRotation);
        }
    }
    Orientation::Request(orientation);
}

}  // namespace AssetsLobbyCoreApp::ScreenOrientationTool
