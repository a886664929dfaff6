#pragma once

#include "platform/toolkit/UiPackage.h"

namespace Kiln {

/// How content of another shape goes into a box.
enum class UiFit { Stretch, Contain, Cover };

enum class UiSide { Left, Right, Top, Bottom };

/// Shows a picture; nothing until its texture has arrived.
class UiImage : public UiObject {
public:
    /// These keep its size, unless that is 0 x 0: then it takes the picture's.
    void SetPicture(UiPicture value);
    void SetTexture(const Ref<Texture>& texture) { SetPicture(UiPicture::Of(texture)); }
    const UiPicture& Picture() const { return picture; }
    Ref<Texture> GetTexture() const { return picture.GetTexture(); }

    Color GetColor() const override { return tint; }
    void SetColor(Color value) override;

    void SetFit(UiFit value);
    void SetCornerRadius(float value);

    /// The share of it that shows, counted from one side.
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value);
    void SetFillFrom(UiSide side);

protected:
    void DrawContent(const UiDrawContext& context) override;

private:
    Rect FilledArea() const;

    UiPicture picture;
    Color tint;
    UiFit fit = UiFit::Stretch;
    UiSide fillFrom = UiSide::Left;
    float fillAmount = 1;
    float cornerRadius = 0;
};

}  // namespace Kiln
