/*
 * Sets up the engine's parts for a runtime in a single pass of six calls.
 */
#include "platform/engine/Engine.h"

#include "platform/engine/animation/Animator.h"
#include "platform/engine/assets/AssetLoader.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/canvas/Canvas.h"
#include "platform/engine/input/EventSystem.h"
#include "platform/engine/model/Light.h"
#include "platform/engine/model/MeshCollider.h"
#include "platform/engine/model/MeshRenderer.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/scene/Scenes.h"

namespace Kiln {

void RegisterEngine() {
    Scenes::Install();
    RegisterAssets();
    // This call registers just the types in its list, so a further component type has to be added
    // as another argument or be registered elsewhere.
    RegisterComponents<Animator, AudioSource, Light, MeshCollider, MeshRenderer>();
    Graphics::Install();
    EventSystem::Install();
    InstallCanvasUI();
}

}  // namespace Kiln
