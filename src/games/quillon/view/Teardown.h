#pragma once

#include "games/quillon/Quillon.h"

/// Ends everything that one launch of the game has built on the toolkit, and its singletons and bus.
namespace QuillonApp::Teardown {

/// True from `Run` until the next scene has replaced the game's, and once the module is shutting down. The hidden and
/// destroy hooks that run then must start no load, request or flight; pages refuse to load.
bool IsUnderWay();

/// Ends the pools, masks, views, UI root and UI packages; then `ClearResourceseNode::ClearAllSingleton`. A step that
/// fails is logged, and the next still runs.
void Run();

}  // namespace QuillonApp::Teardown
