#pragma once

#include "lobby/Namespaces.h"
#include "lobby/rank/RankData.h"
#include "platform/engine/canvas/UIBehaviour.h"

namespace AssetsLobbyCoreApp {

/// A tab of the rank list: a button with the children "Image_SelectBg" and "Text_ToggleName".
class RankToggle final : public UIBehaviour {
public:
    bool IsSelect() const;
    void SetIsSelect(bool value);
    void SetToggleName(std::string name);

    void OnCreate() override;

    /// The list that a tap asks for.
    AssetsLobbyCoreApp::FirstLevelPage FirstLevelPage{};
    AssetsLobbyCoreApp::SecondLevelPage SecondLevelPage{};

private:
    void OnClickToggleBtn();
};

}  // namespace AssetsLobbyCoreApp
