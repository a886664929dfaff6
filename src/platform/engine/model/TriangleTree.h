#pragma once

#include <limits>
#include <optional>
#include <span>

#include "platform/engine/model/MeshData.h"

namespace Kiln {

/// An axis-aligned box. It starts out empty.
struct Box {
    void Include(const Box& other) {
        least = glm::min(least, other.least);
        greatest = glm::max(greatest, other.greatest);
    }

    Vec3 least{std::numeric_limits<float>::max()};
    Vec3 greatest{std::numeric_limits<float>::lowest()};
};

/// A hierarchy of boxes over a mesh's triangles, so that a ray visits only the few near its path.
class TriangleTree {
public:
    /// `mesh` must outlive it, unchanged.
    explicit TriangleTree(const MeshData& mesh);

    /// None for a mesh without triangles.
    std::optional<Box> Bounds() const;

    /// How many lengths of its direction the ray travels to the first triangle, from either side.
    std::optional<float> Raycast(const Ray& ray) const;

private:
    /// A leaf has triangles. Any other node's children are the next node and `second`.
    struct Node {
        Box box;
        std::uint32_t firstTriangle = 0;
        std::uint32_t triangleCount = 0;
        std::uint32_t second = 0;
    };
    struct Entry;

    void Build(std::span<Entry> entries);
    void Visit(std::uint32_t index, const Ray& ray, double& nearest) const;
    Vec3 Corner(std::uint32_t triangle, int corner) const;

    const MeshData& mesh;
    std::vector<Node> nodes;
    std::vector<std::uint32_t> triangles;  ///< In leaf order.
};

}  // namespace Kiln
