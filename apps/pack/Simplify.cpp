/*
 * Thins out a triangle mesh by merging the two ends of an edge, shortest first, while the result
 * stays close to a given surface. Edges wait in a queue with the stamps their ends had when
 * offered; a merge raises the stamps around it, which outdates older entries without searching for
 * them. A merge is tested completely before it changes anything, first for its connections and
 * then against the surface. Removed vertices and triangles keep their slots, so numbers hold until
 * the rest is renumbered at the end.
 */
#include "pack/Simplify.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <queue>
#include <utility>

namespace Kiln::Pack {
namespace {

using glm::vec3;
using Triangle = std::array<std::uint32_t, 3>;

// Fills the corners of a removed triangle, and stands for the new number of a removed vertex.
constexpr std::uint32_t kNone = ~0u;
/// A triangle that turns further than this from the surface folds it, however near it stays.
constexpr float kLeastFacingCosine = 0.5f;
constexpr float kPlacedExactly = 1e-5f;
constexpr int kPlacingSteps = 3;

bool Contains(const Triangle& triangle, std::uint32_t vertex) {
    return std::ranges::find(triangle, vertex) != triangle.end();
}

struct Vertex {
    vec3 position;
    vec3 normal;
    vec3 color;
};

using Corners = std::array<Vertex, 3>;

// The order of the corners gives the direction. The length is twice the area, so it is zero for a
// triangle without any.
vec3 Facing(const Corners& corners) {
    return glm::cross(corners[1].position - corners[0].position, corners[2].position - corners[0].position);
}

/// The points of a triangle that are checked, as weights of its corners: a grid `spacing` apart, without the corners.
std::vector<vec3> CheckedPoints(const Corners& corners, float spacing) {
    float longest = 0;
    for (int side = 0; side < 3; ++side) {
        longest = std::max(longest, glm::distance(corners[side].position, corners[(side + 1) % 3].position));
    }
    // At least two steps, so that the middle of each side is checked even on a tiny triangle. A
    // longest side of 1 at a spacing of 0.3 takes 4 steps: 15 grid points, or 12 without the
    // corners.
    const int steps = std::max(2, static_cast<int>(std::ceil(longest / spacing)));
    std::vector<vec3> points;
    for (int first = 0; first <= steps; ++first) {
        for (int second = 0; first + second <= steps; ++second) {
            const int third = steps - first - second;
            if (first < steps && second < steps && third < steps) {
                points.push_back(vec3(first, second, third) / static_cast<float>(steps));
            }
        }
    }
    return points;
}

// A mixed normal is generally shorter than 1 and has to be normalized before its cosine is taken.
vec3 Mix(const Corners& corners, vec3 weights, vec3 Vertex::* member) {
    return weights.x * corners[0].*member + weights.y * corners[1].*member + weights.z * corners[2].*member;
}

class Simplifier {
public:
    // The skin needs a normal and a colour for each position, and three indices for each triangle.
    // The surface is only referred to, so it must outlive this object.
    Simplifier(const Skin& skin, const Surface& surface, const Tolerance& tolerance)
        : surface(surface),
          tolerance(tolerance),
          leastNormalCosine(std::cos(glm::radians(tolerance.normalDegrees))),
          around(skin.positions.size()),
          stamps(skin.positions.size()),
          fixed(skin.positions.size()) {
        for (std::size_t vertex = 0; vertex < skin.positions.size(); ++vertex) {
            vertices.push_back({skin.positions[vertex], skin.normals[vertex], skin.colors[vertex]});
        }
        for (std::size_t corner = 0; corner < skin.indices.size(); corner += 3) {
            const Triangle triangle{skin.indices[corner], skin.indices[corner + 1], skin.indices[corner + 2]};
            for (const std::uint32_t vertex : triangle) {
                around[vertex].push_back(static_cast<std::uint32_t>(triangles.size()));
            }
            triangles.push_back(triangle);
        }
        FixUnsharedEdges();
    }

    Skin Run() && {
        // An edge is offered from its lower-numbered end, so this first pass queues an edge
        // between two free vertices once.
        for (std::uint32_t vertex = 0; vertex < around.size(); ++vertex) Offer(vertex);
        while (!queue.empty()) {
            const Candidate next = queue.top();
            queue.pop();
            // Entries stay queued when a vertex changes. A differing stamp shows that the length,
            // or even the vertex, is out of date.
            if (stamps[next.kept] == next.keptStamp && stamps[next.gone] == next.goneStamp) Merge(next.kept, next.gone);
        }
        return Remaining();
    }

private:
    struct Candidate {
        // With std::greater the queue has its shortest edge on top.
        bool operator>(const Candidate& other) const { return length > other.length; }

        float length;
        std::uint32_t kept, gone;
        std::uint32_t keptStamp, goneStamp;
    };

    /// An edge of a closed skin has two triangles, one on each side; a vertex at any other edge is left alone.
    void FixUnsharedEdges() {
        std::map<std::pair<std::uint32_t, std::uint32_t>, int> uses;
        for (const Triangle& triangle : triangles) {
            // Ordering the two ends makes 3-7 and 7-3 the same edge, as its two triangles run
            // along it in opposite directions.
            for (int side = 0; side < 3; ++side) ++uses[std::minmax(triangle[side], triangle[(side + 1) % 3])];
        }
        for (const auto& [edge, count] : uses) {
            // One triangle means an open border, three or more a place where sheets meet. Offer
            // passes over fixed vertices, so they neither move nor vanish.
            if (count != 2) fixed[edge.first] = fixed[edge.second] = true;
        }
    }

    std::vector<std::uint32_t> Ring(std::uint32_t vertex) const {
        std::vector<std::uint32_t> ring;
        for (const std::uint32_t triangle : around[vertex]) {
            for (const std::uint32_t corner : triangles[triangle]) {
                if (corner != vertex && std::ranges::find(ring, corner) == ring.end()) ring.push_back(corner);
            }
        }
        return ring;
    }

    void Offer(std::uint32_t vertex) {
        if (fixed[vertex] || around[vertex].empty()) return;
        for (const std::uint32_t neighbour : Ring(vertex)) {
            if (fixed[neighbour] || neighbour < vertex) continue;
            const float length = glm::distance(vertices[vertex].position, vertices[neighbour].position);
            queue.push({length, vertex, neighbour, stamps[vertex], stamps[neighbour]});
        }
    }

    /// Whether merging keeps the skin closed: a tetrahedron would fold flat, and the edge must have two triangles and
    /// its ends no other common neighbour.
    bool CanMerge(std::uint32_t kept, std::uint32_t gone) const {
        const std::vector<std::uint32_t> keptRing = Ring(kept);
        const std::vector<std::uint32_t> goneRing = Ring(gone);
        // Three neighbours rule out a merge in a larger skin too, not just in a tetrahedron.
        if (keptRing.size() <= 3 || goneRing.size() <= 3) return false;
        const auto common = std::ranges::count_if(
            keptRing, [&](std::uint32_t vertex) { return std::ranges::find(goneRing, vertex) != goneRing.end(); });
        const auto onEdge = std::ranges::count_if(
            around[kept], [&](std::uint32_t triangle) { return Contains(triangles[triangle], gone); });
        // The two common neighbours are the third corners of the edge's two triangles. With a
        // further one, its edges to both ends would become a single edge with four triangles.
        return common == 2 && onEdge == 2;
    }

    /// Near `point`, at `offset` outside the surface, with the normal and colour there.
    std::optional<Vertex> Placed(vec3 point, float offset) const {
        // Each step moves the point along the normal by the distance it is off: at 0.03 with an
        // offset of 0.01, it goes 0.02 inwards. On a curved surface that may miss, hence the
        // repeats; a point still off at the third sample gives no place.
        for (int step = 0; step < kPlacingSteps; ++step) {
            const SurfaceSample there = surface.sample(point);
            if (std::abs(there.distance - offset) <= kPlacedExactly) return Vertex{point, there.normal, there.color};
            point -= there.normal * (there.distance - offset);
        }
        return std::nullopt;
    }

    /// Replaces `kept` and `gone` by one vertex, between them or where either is, if the skin stays closed and near
    /// the surface.
    void Merge(std::uint32_t kept, std::uint32_t gone) {
        if (!CanMerge(kept, gone)) return;
        // A chord of a rounded surface cuts into it, so a new vertex lies half the tolerance outside.
        std::vector<Vertex> places;
        const vec3 between = (vertices[kept].position + vertices[gone].position) / 2.0f;
        if (const std::optional<Vertex> place = Placed(between, tolerance.distance / 2)) places.push_back(*place);
        places.push_back(vertices[kept]);
        places.push_back(vertices[gone]);
        // The order of the places is the order of preference, and the later ones are tested only
        // if the earlier do not fit.
        const auto fitting = std::ranges::find_if(places, [&](const Vertex& place) { return Fits(kept, gone, place); });
        if (fitting == places.end()) return;

        // Up to here nothing has changed, so a refused merge leaves the mesh as it was.
        vertices[kept] = *fitting;
        // The list is emptied before the loop, so that erasing below cannot alter what is being
        // walked through. An empty list also marks `gone` as removed for Offer and Remaining.
        for (const std::uint32_t triangle : std::exchange(around[gone], {})) {
            Triangle& corners = triangles[triangle];
            if (Contains(corners, kept)) {
                // A triangle on the merged edge collapses. It leaves the lists of its corners but
                // keeps its slot, because other lists hold triangles by number.
                for (const std::uint32_t corner : corners) std::erase(around[corner], triangle);
                corners.fill(kNone);
            } else {
                std::ranges::replace(corners, gone, kept);
                around[kept].push_back(triangle);
            }
        }
        // `gone` is no longer in any ring, so the loop below would miss it, and its queued edges
        // would still look current.
        ++stamps[gone];

        std::vector<std::uint32_t> changed = Ring(kept);
        changed.push_back(kept);
        // All stamps are raised before the first offer, since an offer records the stamps of both
        // ends and would otherwise be outdated by the next increment.
        for (const std::uint32_t vertex : changed) ++stamps[vertex];
        for (const std::uint32_t vertex : changed) Offer(vertex);
    }

    /// Whether each triangle at `kept` or `gone`, but not at both, still faces the same way once both are `place`, and
    /// then lies within the tolerance at each point checked. The distance alone, being the quickest to find and the
    /// likeliest to fail, is checked at every point first.
    bool Fits(std::uint32_t kept, std::uint32_t gone, const Vertex& place) const {
        struct Moved {
            Corners corners;
            vec3 facing;
            std::vector<vec3> points;
        };
        std::vector<Moved> moved;
        for (const std::uint32_t vertex : {kept, gone}) {
            for (const std::uint32_t triangle : around[vertex]) {
                const Triangle& indices = triangles[triangle];
                // A triangle with both ends disappears in the merge, so its shape does not matter.
                if (Contains(indices, kept) && Contains(indices, gone)) continue;
                Corners before, after;
                for (int corner = 0; corner < 3; ++corner) {
                    before[corner] = vertices[indices[corner]];
                    after[corner] = indices[corner] == vertex ? place : before[corner];
                }
                const vec3 facing = Facing(after);
                // A product of zero or less means that the triangle would turn by 90 degrees or
                // more.
                if (glm::dot(facing, Facing(before)) <= 0 || glm::length(facing) == 0) return false;
                moved.push_back({after, glm::normalize(facing), CheckedPoints(after, tolerance.spacing)});
            }
        }
        for (const Moved& triangle : moved) {
            for (const vec3 weights : triangle.points) {
                const vec3 point = Mix(triangle.corners, weights, &Vertex::position);
                // The distance has a sign, so its absolute value limits cutting into the surface
                // as well as standing off from it.
                if (std::abs(surface.distance(point)) > tolerance.distance) return false;
            }
        }
        return std::ranges::all_of(moved, [&](const Moved& triangle) {
            return std::ranges::all_of(
                triangle.points, [&](vec3 weights) { return FitsAt(triangle.corners, weights, triangle.facing); });
        });
    }

    // A larger cosine is a smaller angle, hence the lower limits: the flat triangle may lean up to
    // 60 degrees from the surface, the blended normal only up to the tolerance. Colour is judged
    // by its worst channel, so differences of 0.02, 0.05 and 0.01 fail a tolerance of 0.04.
    bool FitsAt(const Corners& corners, vec3 weights, vec3 facing) const {
        const SurfaceSample there = surface.sample(Mix(corners, weights, &Vertex::position));
        const vec3 color = glm::abs(Mix(corners, weights, &Vertex::color) - there.color);
        return glm::dot(facing, there.normal) >= kLeastFacingCosine &&
               glm::dot(glm::normalize(Mix(corners, weights, &Vertex::normal)), there.normal) >= leastNormalCosine &&
               std::max({color.r, color.g, color.b}) <= tolerance.color;
    }

    Skin Remaining() const {
        std::vector<std::uint32_t> renumbered(vertices.size(), kNone);
        Skin kept;
        for (std::uint32_t vertex = 0; vertex < vertices.size(); ++vertex) {
            // Vertices that no triangle uses are left out, including those unused from the start.
            // If 1 of 0 to 3 is gone, 2 and 3 become 1 and 2.
            if (around[vertex].empty()) continue;
            renumbered[vertex] = static_cast<std::uint32_t>(kept.positions.size());
            kept.positions.push_back(vertices[vertex].position);
            kept.normals.push_back(vertices[vertex].normal);
            kept.colors.push_back(vertices[vertex].color);
        }
        for (const Triangle& triangle : triangles) {
            // Removal fills all three corners, so looking at one is enough.
            if (triangle[0] == kNone) continue;
            for (const std::uint32_t corner : triangle) kept.indices.push_back(renumbered[corner]);
        }
        return kept;
    }

    const Surface& surface;
    Tolerance tolerance;
    float leastNormalCosine;
    std::vector<Vertex> vertices;
    std::vector<Triangle> triangles;
    std::vector<std::vector<std::uint32_t>> around;  ///< The triangles at each vertex.
    std::vector<std::uint32_t> stamps;               ///< Changed whenever a vertex's triangles change.
    std::vector<bool> fixed;
    std::priority_queue<Candidate, std::vector<Candidate>, std::greater<>> queue;
};

}  // namespace

Skin Simplified(const Skin& skin, const Surface& surface, const Tolerance& tolerance) {
    return Simplifier(skin, surface, tolerance).Run();
}

}  // namespace Kiln::Pack
