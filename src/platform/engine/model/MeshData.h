#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/render/Color32.h"

namespace Kiln {

struct MeshVertex {
    Vec3 position{0};
    Vec3 normal{0};
    Vec2 uv{0};  ///< (0, 0) is the texture's bottom-left corner.
    Color32 color{255, 255, 255, 255};
};

/// Triangles whose corners run clockwise when seen from the front. A plain value, so any thread may use it.
struct MeshData {
    /// A run of `indices` that is drawn with one material.
    struct Part {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };

    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  ///< Three a triangle, all within `vertices`.
    std::vector<Part> parts;
};

}  // namespace Kiln
