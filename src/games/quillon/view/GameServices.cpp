#include "games/quillon/view/GameServices.h"

namespace QuillonApp::GameServices {

std::string Text(int) {
    return "empty";
}

std::int64_t InfinitePowerEnd() {
    return 0;
}

bool IsShakeMuted() {
    return false;
}

void PlayFlyArriveSound() {}

void ShowEconomyForAward() {}

Vec3 AcornIconPosition() {
    return {};
}

Vec3 PowerIconPosition() {
    return {};
}

}  // namespace QuillonApp::GameServices
