/*
 * Reorders triangles so that their vertices are likely to be in the GPU's vertex cache still, and
 * measures how well an order does. The ordering is greedy: it takes a triangle, moves its corners
 * to the front of a modelled cache, rescores the vertices involved and picks the best open
 * triangle around them. Vertices are finally renumbered by first use, so that they are fetched
 * nearly in sequence.
 */
#include "pack/VertexOrder.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numeric>
#include <optional>
#include <span>

namespace Kiln::Pack {
namespace {

/// The cache that the scores model; what stays in a larger one stays in it too.
constexpr int kCacheSize = 32;
// Lower than the 1 that position 3 scores, and equal for all three corners, so the order within
// the last triangle doesn't matter.
constexpr float kLastTriangleScore = 0.75f;
constexpr float kCacheDecayPower = 1.5f;
// With the power below, a vertex with one triangle left gains 2 and one with four left gains 1.
constexpr float kValenceBoostScale = 2.0f;
constexpr float kValenceBoostPower = 0.5f;

/// Vertices that were just used score high, and so do those with few triangles left, which would be stranded.
float VertexScore(int cachePosition, std::uint32_t trianglesLeft) {
    // Returning early also avoids raising 0 to a negative power, which would be infinite.
    if (trianglesLeft == 0) return -1;
    float score = 0;
    if (cachePosition >= 0) {
        score = cachePosition < 3
                    ? kLastTriangleScore
                    : std::pow(1 - static_cast<float>(cachePosition - 3) / (kCacheSize - 3), kCacheDecayPower);
    }
    return score + kValenceBoostScale * std::pow(static_cast<float>(trianglesLeft), -kValenceBoostPower);
}

/// Each vertex's triangles that are not yet taken, in one array.
class TrianglesOfVertices {
public:
    TrianglesOfVertices(const std::vector<std::uint32_t>& indices, std::size_t vertexCount)
        : first(vertexCount + 1), left(vertexCount), triangles(indices.size()) {
        // Counts go one place to the right, so that the running sum leaves in `first[v]` where the
        // list of v starts. Indices 0 1 2 2 1 3 give counts 1, 2, 2, 1 and starts 0, 1, 3, 5, with
        // 6 as the end.
        for (const std::uint32_t vertex : indices) ++first[vertex + 1];
        std::partial_sum(first.begin(), first.end(), first.begin());
        for (std::size_t corner = 0; corner < indices.size(); ++corner) {
            const std::uint32_t vertex = indices[corner];
            // `left` serves as the fill position here and ends up as the number of open triangles.
            triangles[first[vertex] + left[vertex]++] = static_cast<std::uint32_t>(corner / 3);
        }
    }

    std::span<const std::uint32_t> Of(std::uint32_t vertex) const {
        return {triangles.data() + first[vertex], left[vertex]};
    }
    std::uint32_t Left(std::uint32_t vertex) const { return left[vertex]; }

    // Swaps the triangle behind the open part and shrinks that part, so the list's order changes.
    // The triangle must still be open for this vertex. One call per corner also suits a triangle
    // that names a vertex twice, as it is then listed twice.
    void Take(std::uint32_t vertex, std::uint32_t triangle) {
        const auto begin = triangles.begin() + first[vertex];
        const auto found = std::find(begin, begin + left[vertex], triangle);
        std::iter_swap(found, begin + --left[vertex]);
    }

private:
    std::vector<std::uint32_t> first;
    std::vector<std::uint32_t> left;
    std::vector<std::uint32_t> triangles;
};

/// Numbers the vertices in the order in which `indices` first use them.
VertexOrder Renumbered(const std::vector<std::uint32_t>& indices, std::size_t vertexCount) {
    constexpr std::uint32_t kNone = ~0u;
    std::vector<std::uint32_t> newVertex(vertexCount, kNone);
    VertexOrder order;
    order.indices.reserve(indices.size());
    for (const std::uint32_t vertex : indices) {
        if (newVertex[vertex] == kNone) {
            newVertex[vertex] = static_cast<std::uint32_t>(order.oldVertex.size());
            order.oldVertex.push_back(vertex);
        }
        order.indices.push_back(newVertex[vertex]);
    }
    return order;
}

}  // namespace

VertexOrder OrderForVertexReuse(const std::vector<std::uint32_t>& indices, std::size_t vertexCount) {
    const std::size_t triangleCount = indices.size() / 3;
    const auto corners = [&](std::size_t triangle) { return std::span(indices).subspan(triangle * 3, 3); };
    TrianglesOfVertices open(indices, vertexCount);
    std::vector<int> cachePosition(vertexCount, -1);
    std::vector<float> vertexScore(vertexCount);
    for (std::uint32_t vertex = 0; vertex < vertexCount; ++vertex)
        vertexScore[vertex] = VertexScore(-1, open.Left(vertex));
    std::vector<float> triangleScore(triangleCount);
    const auto scoreTriangle = [&](std::uint32_t triangle) {
        float sum = 0;
        for (const std::uint32_t vertex : corners(triangle)) sum += vertexScore[vertex];
        triangleScore[triangle] = sum;
    };
    for (std::uint32_t triangle = 0; triangle < triangleCount; ++triangle) scoreTriangle(triangle);

    std::vector<bool> taken(triangleCount);
    std::vector<std::uint32_t> ordered;
    ordered.reserve(indices.size());
    std::vector<std::uint32_t> cache;
    std::size_t nextUntaken = 0;
    std::optional<std::uint32_t> best;
    for (std::size_t count = 0; count < triangleCount; ++count) {
        // Happens at the start and whenever no triangle around the cache is open. `nextUntaken`
        // moves only forwards, so these searches add up to one pass over the triangles.
        if (!best) {
            while (taken[nextUntaken]) ++nextUntaken;
            best = static_cast<std::uint32_t>(nextUntaken);
        }
        const std::uint32_t triangle = *best;
        taken[triangle] = true;
        std::vector<std::uint32_t> used(corners(triangle).begin(), corners(triangle).end());
        for (const std::uint32_t vertex : used) {
            ordered.push_back(vertex);
            // Must come before the rescoring below, which reads how many triangles each vertex has
            // left.
            open.Take(vertex, triangle);
        }

        // The corners go to the front of the cache, and what falls off its end is no longer cached.
        for (const std::uint32_t vertex : cache) {
            if (std::ranges::find(used, vertex) == used.end()) used.push_back(vertex);
        }
        // `used` can hold 35 vertices, the 32 cached and 3 new ones. Those past the end are
        // rescored as uncached before being dropped.
        for (std::size_t position = 0; position < used.size(); ++position) {
            const std::uint32_t vertex = used[position];
            cachePosition[vertex] = position < kCacheSize ? static_cast<int>(position) : -1;
            vertexScore[vertex] = VertexScore(cachePosition[vertex], open.Left(vertex));
        }
        cache.assign(used.begin(), used.begin() + std::min<std::size_t>(used.size(), kCacheSize));

        best.reset();
        // An open triangle's corners each have a triangle left and score above 0, so any candidate
        // beats this. On a tie the first one found stays.
        float bestScore = -1;
        // Vertex scores changed only for these vertices, so only their open triangles need a new
        // sum.
        for (const std::uint32_t vertex : used) {
            for (const std::uint32_t neighbour : open.Of(vertex)) {
                scoreTriangle(neighbour);
                if (triangleScore[neighbour] > bestScore) {
                    bestScore = triangleScore[neighbour];
                    best = neighbour;
                }
            }
        }
    }
    return Renumbered(ordered, vertexCount);
}

// Simulates a first-in, first-out cache of `size` vertices, where a hit doesn't renew a vertex's
// place. Indices 0 1 2 2 1 3 with size 3 shade 4 times for 4 vertices, giving 1, the lowest
// possible for a non-empty list. With size 0 each index misses, giving 6 / 4 = 1.5.
double ShadingsPerVertex(const std::vector<std::uint32_t>& indices, std::size_t vertexCount, std::size_t size) {
    std::vector<bool> cached(vertexCount);
    std::vector<bool> used(vertexCount);
    std::deque<std::uint32_t> fifo;
    std::size_t shadings = 0;
    for (const std::uint32_t vertex : indices) {
        used[vertex] = true;
        if (cached[vertex]) continue;
        ++shadings;
        cached[vertex] = true;
        fifo.push_back(vertex);
        if (fifo.size() > size) {
            cached[fifo.front()] = false;
            fifo.pop_front();
        }
    }
    const auto distinct = std::ranges::count(used, true);
    // Divides by the vertices that were used, not by `vertexCount`, and an empty list gives 0.
    return distinct == 0 ? 0 : static_cast<double>(shadings) / static_cast<double>(distinct);
}

}  // namespace Kiln::Pack
