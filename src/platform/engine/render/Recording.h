#pragma once

#include <array>
#include <vector>

#include "platform/engine/render/Batcher.h"

namespace Kiln {

/// On a software driver every texture of a call is sampled for every pixel of it, so a call takes only a few.
inline constexpr int kTexturesPerCall = 4;

/// A vertex in clip space.
struct GpuVertex {
    float x, y, z, w;
    float u, v;
    Color32 color;  ///< Premultiplied; alpha 0 makes it additive.
    float slot;     ///< Which texture of its call, from 1; 0 for none.
};

/// Each level of nested masks has one bit of the stencil buffer.
struct StencilUse {
    bool operator==(const StencilUse&) const = default;

    uint8_t value = 0;
    uint8_t testedBits = 0;   ///< Pixels are drawn where these equal `value`'s.
    uint8_t writtenBits = 0;  ///< When not 0, these take `value`'s, and no colour is drawn.
};

/// What all triangles of one call have in common, besides the textures.
struct CallState {
    bool operator==(const CallState&) const = default;

    const Material* material = nullptr;  ///< Only one whose shader has a source.
    bool grey = false;
    StencilUse stencil;
};

struct DrawCall {
    CallState state;
    size_t firstIndex = 0;
    size_t indexCount = 0;
    std::array<Texture*, kTexturesPerCall> textures{};
    int textureCount = 0;
    float coverage = 0;  ///< The area of its triangles, in whole targets.
    std::function<void()> custom;
};

/// One pass: what the batcher collects and `GlBackend` submits. Its vectors are kept from pass to pass.
struct Batcher::Recording {
    /// Edges in normalised device coordinates.
    struct Box {
        float left = -1, bottom = -1, right = 1, top = 1;
    };
    struct Mask {
        size_t firstCall = 0;
        size_t endCall = 0;
        StencilUse outer;
    };

    void BeginPass(Vec2 size);
    /// Also closes what the former drawable left open.
    void BeginDrawable(const Mat4& camera);

    /// Adds the triangles of `vertices` that `indexAt` names for 0 up to `indexCount`.
    template <class IndexAt>
    void Add(std::span<const Vertex> vertices, size_t indexCount, IndexAt indexAt, const Mat4& model,
             const Paint& paint);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    void AddClippedTriangle(uint32_t a, uint32_t b, uint32_t c);
    void AddIndices(uint32_t a, uint32_t b, uint32_t c);
    DrawCall& CallFor(const CallState& state, Texture* texture, size_t firstIndex);
    void CloseMask();

    std::vector<GpuVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCall> calls;

    Vec2 targetSize{1};
    Mat4 viewProjection{1};
    std::vector<Box> clips;
    std::vector<Mask> masks;
    StencilUse stencil;
    bool usesStencil = false;
    size_t firstOpenCall = 0;  ///< Earlier calls take no more triangles.
    float itemCoverage = 0;    ///< Of the item being added.
};

}  // namespace Kiln
