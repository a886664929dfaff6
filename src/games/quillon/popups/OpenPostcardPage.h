#pragma once

#include "games/quillon/maps/MapStruct.h"
#include "games/quillon/view/PageHelper.h"
#include "games/quillon/view/SubPopupBaseView.h"

namespace QuillonApp {

struct OpenPostcardData : PopupFreeData {
    OpenPostcardData() { ComponentName = "get_item_display"; }

    std::int64_t postcardID = 0;
    Ref<UiComponent> posObject;  ///< The button that the card flies into. Its graph "FX", if any, shows the burst.
    Action flyArrive;
    PreloadPostcard postcardData;  ///< It must have its `info`.
};

/// Reveals a postcard that was won. One tap draws the card and plays its snippet; the box then closes by itself, and
/// the card flies home.
class OpenPostcardPage final : public SubPopupBaseView {
public:
    void OnCreate() override;
    void OnDisable() override;
    void SetData(const std::shared_ptr<PopupFreeData>& data) override;

private:
    void MountBurst(const UiComponent& button);
    void Reveal();
    void OnDrawn();
    void FlyHome(const std::shared_ptr<OpenPostcardData>& won);

    Ref<UiLoader> iconLoader;
    Ref<UiText> titleText, itemDescText;
    Ref<UiTransition> get_award_anim, disappear;
    UI_PARTS(iconLoader, titleText, itemDescText, get_award_anim, disappear)

    Ref<UiComponent> postcard;
    Ref<UiTransition> draw_ppstcards_anim;
    Ref<SceneObject> fx;
    std::shared_ptr<OpenPostcardData> shown;  ///< Null while the box is closed.
    Vec3 cardCorner{0};
    Routine closing;
};

}  // namespace QuillonApp
