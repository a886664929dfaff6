#pragma once

#include "games/quillon/Quillon.h"
#include "platform/base/Delegate.h"

namespace Kiln {
class Component;
}

/// Ends everything that one launch of the game has built on the toolkit, and its singletons and bus.
namespace QuillonApp::Teardown {

/// True from `Run` until the next scene has replaced the game's, and once the module is shutting down. The hidden and
/// destroy hooks that run then must start no load, request or flight; pages refuse to load.
bool IsUnderWay();

/// The list of singletons (components that are an `ISingle`), in the order of their making.
void AddMono(const Ref<Component>& singleton);
void RemoveMono(const Ref<Component>& singleton);

/// Ends the pools, masks, views, UI root and UI packages; then calls `beforeSingletons`; then disposes the singletons,
/// newest first, and the bus. A step that fails is logged, and the next still runs.
void Run(const Action& beforeSingletons = nullptr);

}  // namespace QuillonApp::Teardown
