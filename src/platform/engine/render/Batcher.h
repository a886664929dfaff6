#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/engine/render/Color32.h"

namespace Kiln {

class Material;
class Texture;

struct Vertex {
    Vec3 position{0};
    Vec2 uv{0};  ///< (0, 0) is the texture's bottom-left corner.
    Color32 color{255, 255, 255, 255};
};

/// How geometry is coloured. The pointers need only live until the frame ends.
struct Paint {
    Texture* texture = nullptr;    ///< None: the material's main texture, or else plain white.
    Material* material = nullptr;  ///< None: texture times colour. A material with its own shader costs a draw call.
    Color tint{1, 1, 1, 1};        ///< Multiplies every vertex colour; use its alpha for inherited opacity.
    bool additive = false;
    bool grey = false;
};

/// What a custom draw is told about the pass it runs in.
struct CustomDrawContext {
    Mat4 viewProjection;
};

/// Collects the triangles of one frame, in painter's order and with both faces, and draws them in few calls.
/// Changes of matrix, tint, blending and clip rectangle cost no draw call, and a few textures share one.
/// Handed to `Drawable::Draw`; main thread only.
class Batcher {
public:
    Batcher();
    ~Batcher();

    /// Size in pixels of what is being drawn into: the camera's viewport, or the screen in the overlay pass.
    /// The render scale does not count here.
    Vec2 TargetSize() const;
    /// Maps what a model matrix yields to clip space. Each drawable starts with its camera's; in the overlay pass it
    /// starts with screen pixels, origin bottom-left.
    const Mat4& ViewProjection() const;
    void SetViewProjection(const Mat4& viewProjection);
    /// How many target pixels one unit of `model`'s space covers, at its origin.
    float PixelsPerUnit(const Mat4& model) const;

    /// A triangle list: three vertices each.
    void DrawTriangles(std::span<const Vertex> vertices, const Mat4& model, const Paint& paint);
    /// Four vertices a quad, in order around it.
    void DrawQuads(std::span<const Vertex> vertices, const Mat4& model, const Paint& paint);
    /// The least corner of `rect` shows the least corner of `uv`; in a y-down space pass a `uv` of negative height.
    void DrawRect(const Rect& rect, const Rect& uv, const Mat4& model, const Paint& paint);

    /// Limits drawing to the screen-aligned box around `rect`, within the clips already pushed.
    void PushClip(const Rect& rect, const Mat4& model);
    void PopClip();

    /// What is drawn between `BeginMask` and `EndMask` is not shown but forms a mask, wherever it is at least half
    /// opaque. Until `PopMask`, drawing is limited to the inside of the mask, or to its outside when `reversed`.
    /// Masks nest eight deep; deeper ones have no effect.
    void BeginMask();
    void EndMask(bool reversed = false);
    void PopMask();

    /// Runs `draw` at this place in the order, with the context current, the viewport set, the depth buffer cleared
    /// once for this camera, depth test and write on, and blending set for premultiplied colours. It may change any GL
    /// state but the framebuffer and viewport, and counts as one draw call. See GlProgram.h.
    void DrawCustom(std::function<void(const CustomDrawContext&)> draw);

    /// The recorded frame; for the renderer itself.
    struct Recording;
    Recording& GetRecording() { return *recording; }

private:
    std::unique_ptr<Recording> recording;
};

}  // namespace Kiln
