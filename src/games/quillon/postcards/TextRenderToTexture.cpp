/*
 * Draws a label with its own camera into a temporary target and copies the result into a new
 * texture. `Init` finds the camera and label and puts the node to sleep; each request wakes it for
 * a single render.
 */
#include "games/quillon/postcards/TextRenderToTexture.h"

#include "platform/engine/canvas/RectTransform.h"
#include "platform/engine/canvas/Text.h"
#include "platform/engine/render/Camera.h"

namespace QuillonApp {

bool TextRenderToTexture::Init(const std::any& parameter) {
    if (const Ref<SceneObject> child = Host().Find("RenderCamera"); child && !renderCamera)
        renderCamera = child->GetComponent<Camera>();
    if (const Ref<SceneObject> child = Host().Find("RenderCanvas"); child && !renderText)
        renderText = child->GetComponentInChildren<Text>(true);
    Host().SetActive(false);
    return TreeNodeMonoSingleton::Init(parameter);
}

Ref<Texture> TextRenderToTexture::GetTexture2DByText(std::string_view text, float fontSize, Vec2 textSize,
                                                     Color fontColor, FontStyle fontStyle) {
    if (!renderCamera || !renderText) return nullptr;
    const Vec2 size = textSize * float{renderSacale};
    // Rounded up so that no edge is cut, and at least 1 by 1: a label of 100.2 by 20 scales to
    // 300.6 by 60 and gets 301 by 60 pixels.
    const Vec2 pixels = glm::max(glm::ceil(size), Vec2(1));
    const Ref<RenderTarget> target = New<RenderTarget>(static_cast<int>(pixels.x), static_cast<int>(pixels.y));

    renderCamera->SetTargetTexture(target);
    Host().SetActive(true);
    renderText->SetText(std::string(text));
    renderText->SetColor(fontColor);
    renderText->SetFontStyle(fontStyle);
    renderText->SetFontSize(fontSize * renderSacale);
    renderText->GetRectTransform()->SetSize(size);
    renderCamera->Render();
    // The pixels are copied out here because the target is destroyed below, once the camera has
    // let go of it.
    const Ref<Texture> picture = New<Texture>(target->Read(Rect::FromCorners({}, pixels)));
    picture->SetFilter(TextureFilter::Trilinear);

    Host().SetActive(false);
    renderCamera->SetTargetTexture(nullptr);
    DestroyNow(target);
    return picture;
}

}  // namespace QuillonApp
