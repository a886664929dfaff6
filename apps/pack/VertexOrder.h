#pragma once

#include <cstdint>
#include <vector>

namespace Kiln::Pack {

/// An order of a mesh's triangles, and a numbering of its vertices, in which each vertex is used again soon after it
/// was first used. A GL driver that shades vertices on the processor keeps only the last few hundred it shaded, and
/// shades a vertex again for every triangle that comes after it has been dropped.
struct VertexOrder {
    std::vector<std::uint32_t> indices;    ///< The triangles, in the new numbering.
    std::vector<std::uint32_t> oldVertex;  ///< Of each new number, the vertex it was.
};

/// Greedily takes next the triangle whose corners were used most recently, and that frees vertices soonest.
VertexOrder OrderForVertexReuse(const std::vector<std::uint32_t>& indices, std::size_t vertexCount);

/// How many times a FIFO cache of `size` vertices shades a vertex, on average, to draw `indices`.
double ShadingsPerVertex(const std::vector<std::uint32_t>& indices, std::size_t vertexCount, std::size_t size);

}  // namespace Kiln::Pack
