/*
 * Wraps the UI manager's calls for pages addressed by path, and fills in fonts on labels.
 */
#include "lobby/canvases/LobbyPages.h"

#include "framework/ui/UIManager.h"
#include "lobby/patch/FontFallbackLoader.h"
#include "platform/engine/canvas/Text.h"

namespace AssetsLobbyCoreApp::LobbyPages {

Ref<BaseUI> Open(const std::string& path, const UIParams& parameters) {
    UIManager::Instance()->OpenUI(path, EnumResLoadType::Resources, parameters);
    // The page is looked up again after opening, so a failed opening shows as an empty reference.
    return Find(path);
}

Ref<BaseUI> Find(const std::string& path) {
    const auto pages = ITreeNodeExtend::FindNode<UIManager>();
    // Without a manager node there is no page to find, and the result is empty too.
    return pages ? pages->GetUI(path) : nullptr;
}

void Close(const std::string& path) {
    if (const auto pages = ITreeNodeExtend::FindNode<UIManager>()) pages->CloseUI(path);
}

void UseMainFont(const Ref<Text>& label) {
    if (const Ref<Font> font = FontFallbackLoader::LoadMainFont()) label->SetFont(font);
}

void FillInMainFont(const SceneObject& root) {
    for (const Ref<Text>& label : root.GetComponentsInChildren<Text>(true)) {
        // A font that is already set is kept.
        if (!label->GetFont()) UseMainFont(label);
    }
}

}  // namespace AssetsLobbyCoreApp::LobbyPages
