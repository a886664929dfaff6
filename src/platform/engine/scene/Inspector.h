#pragma once

#include <string>
#include <vector>

#include "platform/base/Delegate.h"
#include "platform/engine/scene/Math.h"

namespace Kiln {

struct VisibleObject {
    std::string path;  ///< Names joined by "/".
    std::string text;
    Rect rect;  ///< Screen pixels from the top left.
};

/// What the module shows of itself to a host or a test. Main thread only.
namespace Inspector {

/// A system lists what it has on the screen, back to front.
void AddSource(Delegate<void(std::vector<VisibleObject>&)> source);

/// Read after every frame by a host that measures, so keep it cheap. The desktop host knows "sceneObjects",
/// "uiObjects", "nodes", "textures", "errors", and, of the last frame, "drawCalls" and "glSeconds".
void AddCounter(std::string name, Delegate<double()> read);

std::vector<VisibleObject> VisibleObjects();

/// {"scene", "counters": {...}}, and with `withObjects` also "objects": [{"path", "text", "rect"}].
std::string Describe(bool withObjects);

}  // namespace Inspector
}  // namespace Kiln
