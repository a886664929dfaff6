#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/scene/Scenes.h"
#include "support/RuntimeTest.h"

namespace Kiln::Testing {

/// A runtime with the engine, but no GL context.
class EngineTest : public RuntimeTest {
protected:
    void OnStart() override { RegisterEngine(); }
};

}  // namespace Kiln::Testing
