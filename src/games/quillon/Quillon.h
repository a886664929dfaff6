#pragma once

#include "framework/Framework.h"

/// The lyric game's view framework: UI packages, load handles and the view tree.
namespace UISupport {

using namespace KavriFramework;

}  // namespace UISupport

/// The lyric puzzle game. All of it belongs to the main thread.
namespace QuillonApp {

using namespace UISupport;

/// Makes the component types that the game's scenes and templates name known. Once for each module.
void RegisterQuillon();

}  // namespace QuillonApp
