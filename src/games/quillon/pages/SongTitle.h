#pragma once

#include <string>

#include "games/quillon/Quillon.h"
#include "platform/engine/tween/Tween.h"
#include "platform/toolkit/Ui.h"

namespace QuillonApp {

/// The song's name over the board. One that does not fit scrolls, with a second copy behind it.
class SongTitle : public Owner {
public:
    void Bind(const Ref<UiComponent>& group);
    void Show(const std::string& songName, const std::string& singer);
    void Stop();

private:
    void LanternTweenAnim(const Ref<UiText>& left, const Ref<UiText>& right);

    Ref<UiObject> icon;
    Ref<UiComponent> lantern;
    Ref<UiText> lantern1, lantern2;
    Tween scrolling;
    Routine timeDisposal;
};

}  // namespace QuillonApp
