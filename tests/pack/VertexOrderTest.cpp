#include "pack/VertexOrder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <set>

#include "pack/Clay.h"

namespace Kiln::Pack {
namespace {

using Triangle = std::array<std::uint32_t, 3>;

/// A triangle with its winding, from whichever corner.
Triangle Canonical(Triangle triangle) {
    std::ranges::rotate(triangle, std::ranges::min_element(triangle));
    return triangle;
}

/// A tube of `around` x `along` quads, listed ring by ring but with each ring's vertices numbered far from the last's.
std::vector<std::uint32_t> Tube(std::uint32_t around, std::uint32_t along) {
    const auto vertex = [&](std::uint32_t ring, std::uint32_t step) { return (step % around) * (along + 1) + ring; };
    std::vector<std::uint32_t> indices;
    for (std::uint32_t ring = 0; ring < along; ++ring) {
        for (std::uint32_t step = 0; step < around; ++step) {
            const std::uint32_t a = vertex(ring, step), b = vertex(ring, step + 1), c = vertex(ring + 1, step + 1),
                                d = vertex(ring + 1, step);
            indices.insert(indices.end(), {a, b, c, a, c, d});
        }
    }
    return indices;
}

TEST(VertexOrder, KeepsEachTriangleAndItsWindingAndUsesVerticesSoonAgain) {
    constexpr std::uint32_t kAround = 200, kAlong = 60;
    const std::vector<std::uint32_t> indices = Tube(kAround, kAlong);
    const std::size_t vertexCount = kAround * (kAlong + 1);
    const VertexOrder order = OrderForVertexReuse(indices, vertexCount);

    const auto triangles = [](const std::vector<std::uint32_t>& list, auto name) {
        std::multiset<Triangle> all;
        for (std::size_t corner = 0; corner < list.size(); corner += 3)
            all.insert(Canonical({name(list[corner]), name(list[corner + 1]), name(list[corner + 2])}));
        return all;
    };
    EXPECT_EQ(triangles(order.indices, [&](std::uint32_t vertex) { return order.oldVertex.at(vertex); }),
              triangles(indices, [](std::uint32_t vertex) { return vertex; }));

    // Numbered by first use, so that the newest vertices also have neighbouring numbers.
    std::uint32_t next = 0;
    for (const std::uint32_t vertex : order.indices) {
        ASSERT_LE(vertex, next);
        if (vertex == next) ++next;
    }
    EXPECT_EQ(next, vertexCount);

    // A ring of 200 does not fit a cache of 32, so in the given order each vertex is shaded again for the next ring.
    EXPECT_GT(ShadingsPerVertex(indices, vertexCount, 32), 1.9);
    EXPECT_LT(ShadingsPerVertex(order.indices, vertexCount, 32), 1.6);
}

TEST(VertexOrder, SculptedSkinsComeInTheOrder) {
    const Skin skin = Sculpt({Lump{.radii = glm::vec3(1, 0.6f, 0.8f)}}, 0.05f);
    ASSERT_EQ(skin.normals.size(), skin.positions.size());
    ASSERT_EQ(skin.colors.size(), skin.positions.size());
    EXPECT_LT(ShadingsPerVertex(skin.indices, skin.positions.size(), 32), 1.6);
    // Each normal still belongs to its position: on an ellipsoid it points away from the centre.
    for (std::size_t vertex = 0; vertex < skin.positions.size(); vertex += 97)
        EXPECT_GT(glm::dot(skin.positions[vertex], skin.normals[vertex]), 0);
}

}  // namespace
}  // namespace Kiln::Pack
