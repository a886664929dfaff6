#pragma once

#include <cstdint>

#include "games/quillon/view/PageHelper.h"

namespace QuillonApp {

struct PostcardDotEvent;

/// The title and badges of the start page's postcard button. It asks for the counters whenever it comes on screen.
class PostcardEnterButton final : public Component {
public:
    /// Once, with the button that carries this behaviour.
    void SetData(const Ref<UiComponent>& parentCom);

    void OnEnable() override;

    std::int64_t receiveNum = 0;  ///< Received postcards that wait.
    std::int64_t awardNum = 0;    ///< Series gifts that can be claimed.

private:
    void OnPostcardDotEvent(const PostcardDotEvent& event);
    void ShowHints();

    Ref<UiText> Title;
    Ref<UiText> NumHint;
    Ref<UiObject> GiftHint;
    Ref<UiObject> SignHint;
    Ref<UiObject> RedHint;
    UI_PARTS(Title, NumHint, GiftHint, SignHint, RedHint)
};

}  // namespace QuillonApp
