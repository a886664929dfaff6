#pragma once

#include "framework/Framework.h"

/// The card-betting game (see docs/zambo.md). All of it belongs to the main thread.
namespace Zambo {

using namespace KavriFramework;

/// Makes the component types that the game's scene names known. Once for each module.
void RegisterZambo();

}  // namespace Zambo
