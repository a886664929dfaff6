#pragma once

#include "lobby/Namespaces.h"
#include "platform/base/Task.h"
#include "platform/engine/text/Font.h"

/// Installs the fonts of the lobby's package, which every game's texts fall back to. A failure is an error line and
/// never stops the launch. Main thread only.
namespace AssetsLobbyCoreApp::FontFallbackLoader {

/// Loads the main font, and makes the fonts of the package's list the global fallbacks, in the list's order.
Task<> LoadAndSetGlobalFallbackFonts();

/// Makes the package's emoji the only fallback of the default sprite asset.
Task<> LoadAndSetDefaultSpriteAsset();

/// Empty outside a launch; this call loads nothing.
Ref<Font> LoadMainFont();

/// Destroys the main font, the fallback fonts and the emoji.
void Clear();

}  // namespace AssetsLobbyCoreApp::FontFallbackLoader
