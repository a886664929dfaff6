/*
 * Holds one content object, made from an address or a texture, and fits it again whenever the
 * content, the box or a setting changes.
 */
#include "platform/toolkit/UiLoader.h"

#include "platform/toolkit/UiMesh.h"

namespace Kiln {

void UiLoader::SetUrl(std::string_view value) {
    // The same address is loaded again only if it gave no content before.
    if (content && !value.empty() && value == url) return;
    url = value;
    SetContent(UiPackage::Create(url));
}

void UiLoader::SetTexture(const Ref<Texture>& texture) {
    url.clear();
    if (!texture) return SetContent(nullptr);
    const Ref<UiImage> image = New<UiImage>();
    image->SetTexture(texture);
    SetContent(image);
}

void UiLoader::SetContent(const Ref<UiObject>& value) {
    // The member already holds the new content when the old one is destroyed.
    DestroyNow(std::exchange(content, value));
    if (!content) return;
    // Kept because FitContent may resize the content, after which its own size is lost.
    contentSize = content->Size();
    content->SetPivot({0, 0});
    AddChild(content);
    FitContent();
}

void UiLoader::SetAutoSize(bool value) {
    autoSize = value;
    FitContent();
}

void UiLoader::SetFit(UiFit value) {
    fit = value;
    FitContent();
}

void UiLoader::OnResized() {
    UiComponent::OnResized();
    FitContent();
}

void UiLoader::FitContent() {
    if (!content) return;
    if (autoSize || Size() == Vec2(0)) Resize(contentSize);

    // An image fits its picture inside its own box, so it just gets the full size. Other content
    // is scaled about its top-left corner and centred: 200 x 100 contained in 100 x 100 gets scale
    // 0.5 and position (0, 25).
    if (const Ref<UiImage> image = content.As<UiImage>()) {
        image->SetFit(fit);
        image->SetSize(Size());
    } else if (fit == UiFit::Stretch || contentSize.x <= 0 || contentSize.y <= 0) {
        content->SetSize(Size());
    } else {
        const Vec2 fitted = UiMesh::FittedSize(contentSize, Size(), fit);
        content->SetScale(fitted / contentSize);
        content->SetPosition((Size() - fitted) / 2.0f);
        SetClipping(fit == UiFit::Cover);
    }
}

}  // namespace Kiln
