/*
 * Keeps the shared list of drawables that passes draw from, and ranks sorting layers by name. Each
 * change to the list requests a redraw.
 */
#include "platform/engine/render/Drawable.h"

#include <vector>

#include "platform/base/PerModule.h"
#include "platform/engine/scene/Screen.h"

namespace Kiln {
namespace {

PerModule<std::vector<Drawable*>> drawables;

}  // namespace

int SortingLayerValue(std::string_view name) {
    if (name == "Background") return -1;
    if (name == "UI") return 1;
    return name == "DefaultTop" ? 2 : 0;
}

Drawable::~Drawable() {
    // A drawable destroyed when no list exists leaves it alone rather than reaching for it.
    if (listed && drawables.IfCreated()) SetListed(false);
}

std::span<Drawable* const> Drawable::All() {
    return *drawables;
}

void Drawable::SetListed(bool value) {
    if (listed == value) return;
    listed = value;
    if (listed) {
        drawables->push_back(this);
    } else {
        std::erase(*drawables, this);
    }
    Screen::RequestRedraw();
}

}  // namespace Kiln
