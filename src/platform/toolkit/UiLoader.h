#pragma once

#include "platform/toolkit/UiComponent.h"
#include "platform/toolkit/UiImage.h"

namespace Kiln {

/// Shows the picture or component of an address, fitted into its box.
class UiLoader : public UiComponent {
public:
    const std::string& Url() const { return url; }

    /// An empty or unknown address shows nothing.
    void SetUrl(std::string_view value);
    void SetTexture(const Ref<Texture>& texture);
    Ref<UiObject> Content() const { return content; }

    /// Whether it takes its content's size.
    void SetAutoSize(bool value);
    void SetFit(UiFit value);

protected:
    void OnResized() override;

private:
    void SetContent(const Ref<UiObject>& value);
    void FitContent();

    std::string url;
    Ref<UiObject> content;
    Vec2 contentSize{0};
    UiFit fit = UiFit::Contain;
    bool autoSize = false;
};

}  // namespace Kiln
