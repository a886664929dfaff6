#pragma once

#include <string_view>

#include "framework/tree/TreeNodeMono.h"
#include "games/quillon/Quillon.h"
#include "platform/engine/text/TextStyle.h"

namespace Kiln {
class Camera;
class Text;
class Texture;
}  // namespace Kiln

namespace QuillonApp {

/// Renders a label into a texture. The start-up makes the node from its built-in template.
class TextRenderToTexture final : public TreeNodeMonoSingleton<TextRenderToTexture> {
public:
    /// Texture pixels to a unit of the label.
    static constexpr int renderSacale = 3;

    bool Init(const std::any& parameter) override;

    /// The caller owns the texture. Empty when the template lacks its camera or label.
    Ref<Texture> GetTexture2DByText(std::string_view text, float fontSize, Vec2 textSize, Color fontColor,
                                    FontStyle fontStyle = FontStyle::Normal);

private:
    Ref<Camera> renderCamera;
    Ref<Text> renderText;
};

}  // namespace QuillonApp
