#pragma once

#include <string>

#include "framework/ui/BaseUI.h"
#include "lobby/Namespaces.h"

namespace Kiln {
class Text;
}

/// What the lobby's pages share. They are built-in resources, whichever package is the default.
namespace AssetsLobbyCoreApp::LobbyPages {

/// Empty when the page could not be made.
Ref<BaseUI> Open(const std::string& path, const UIParams& parameters = {});

/// Empty when it is not open.
Ref<BaseUI> Find(const std::string& path);

/// Harmless when it is not open, and at shutdown.
void Close(const std::string& path);

/// Gives the label the lobby's main font, if one is loaded.
void UseMainFont(const Ref<Text>& label);

/// The same for each label below `root` that has no font.
void FillInMainFont(const SceneObject& root);

}  // namespace AssetsLobbyCoreApp::LobbyPages
