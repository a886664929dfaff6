/*
 * Keeps enabled lights in the order of enabling, so when the front one is disabled the next takes
 * over; both changes request a redraw.
 */
#include "platform/engine/model/Light.h"

#include "platform/base/PerModule.h"

namespace Kiln {
namespace {

PerModule<std::vector<const Light*>> enabledLights;

}  // namespace

const Light* Light::Current() {
    return enabledLights->empty() ? nullptr : enabledLights->front();
}

void Light::OnEnable() {
    enabledLights->push_back(this);
    Screen::RequestRedraw();
}

void Light::OnDisable() {
    std::erase(*enabledLights, this);
    Screen::RequestRedraw();
}

}  // namespace Kiln
