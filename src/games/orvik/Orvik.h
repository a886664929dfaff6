#pragma once

#include "framework/Framework.h"

/// The model viewer (see docs/models.md). All of it belongs to the main thread.
namespace Orvik {

using namespace KavriFramework;

/// Makes the component types that the viewer's scene names known. Once for each module.
void RegisterOrvik();

}  // namespace Orvik
