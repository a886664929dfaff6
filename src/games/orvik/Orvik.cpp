/*
 * Registers the viewer's three component types together, so its scene can name them.
 */
#include "games/orvik/Orvik.h"

#include "games/orvik/OrvikClick.h"
#include "games/orvik/OrvikLightChange.h"
#include "games/orvik/OrvikManager.h"

namespace Orvik {

void RegisterOrvik() {
    RegisterComponents<OrvikClick, OrvikLightChange, OrvikManager>();
}

}  // namespace Orvik
