/*
 * Simplifies a finely cut ball and checks that far fewer triangles still describe it. FineBall
 * makes the input, whose exact surface kBall can give at any point, so the result is measured
 * against the true ball and not against the input mesh. Simplified may renumber vertices, so
 * triangles and rims are compared by the places of their corners, while closedness is read from
 * the vertex numbers within one skin.
 */
#include "pack/Simplify.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <tuple>

namespace Kiln::Pack {
namespace {

using glm::vec3;
using Edge = std::pair<std::uint32_t, std::uint32_t>;
using Place = std::tuple<float, float, float>;

/// White, turning red across z = 0.5.
vec3 BallColor(vec3 point) {
    // Below z = 0.4 the ball is plain white and above 0.6 plain red; at 0.5 the mix is (1, 0.5,
    // 0.5). Only the band between gives the colour tolerance something to limit.
    return glm::mix(vec3(1), vec3(1, 0, 0), glm::smoothstep(0.4f, 0.6f, point.z));
}

/// A ball of radius 1 around the origin.
const Surface kBall{
    [](vec3 point) { return glm::length(point) - 1; },
    [](vec3 point) { return SurfaceSample{glm::length(point) - 1, glm::normalize(point), BallColor(point)}; }};

constexpr Tolerance kTolerance{.distance = 0.004f, .normalDegrees = 2.5f, .color = 3.0f / 255, .spacing = 0.06f};

/// The ball from an octahedron whose faces are each cut into `cuts` x `cuts` triangles; only its upper half when
/// `open`, which leaves it a rim.
Skin FineBall(int cuts, bool open = false) {
    Skin skin;
    // Keyed by whole-number lattice points, which compare exactly, so faces that meet at an edge
    // share its vertices. Keyed by rounded positions, a seam could open and the ball would not be
    // closed.
    std::map<std::tuple<int, int, int>, std::uint32_t> numbers;
    const auto vertex = [&](glm::ivec3 lattice) {
        // The number offered is the index that the push below will fill; for a known point it is
        // ignored.
        const auto [known, added] =
            numbers.try_emplace({lattice.x, lattice.y, lattice.z}, static_cast<std::uint32_t>(skin.positions.size()));
        if (added) {
            const vec3 point = glm::normalize(vec3(lattice));
            skin.positions.push_back(point);
            skin.normals.push_back(point);
            skin.colors.push_back(BallColor(point));
        }
        return known->second;
    };
    for (const int x : {-1, 1}) {
        for (const int y : {-1, 1}) {
            for (const int z : {-1, 1}) {
                if (open && z < 0) continue;
                glm::ivec3 a(x, 0, 0), b(0, y, 0), c(0, 0, z);
                // An odd number of negative signs mirrors the face and would turn its winding
                // inward; swapping two corners turns it back.
                if (x * y * z < 0) std::swap(b, c);  // anticlockwise from outside
                // The three weights add up to `cuts`: i = j = 0 is corner a, i = cuts is corner b
                // and j = cuts is corner c.
                const auto at = [&](int i, int j) { return vertex(a * (cuts - i - j) + b * i + c * j); };
                for (int i = 0; i < cuts; ++i) {
                    for (int j = 0; i + j < cuts; ++j) {
                        skin.indices.insert(skin.indices.end(), {at(i, j), at(i + 1, j), at(i, j + 1)});
                        // The second triangle fills the gap between two upright ones and has no
                        // room in the last place of a row. A face gets cuts * cuts triangles, so
                        // 24 cuts make 8 * 576 = 4608 in the closed ball.
                        if (i + j + 1 < cuts) {
                            skin.indices.insert(skin.indices.end(), {at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
                        }
                    }
                }
            }
        }
    }
    return skin;
}

// Edges run in winding direction, and the multiset keeps repeats, so that an edge used twice the
// same way can be counted.
std::multiset<Edge> DirectedEdges(const Skin& skin) {
    std::multiset<Edge> edges;
    for (std::size_t corner = 0; corner < skin.indices.size(); corner += 3) {
        for (int side = 0; side < 3; ++side) {
            edges.emplace(skin.indices[corner + side], skin.indices[corner + (side + 1) % 3]);
        }
    }
    return edges;
}

/// The places of the edges that only one triangle has.
std::set<std::pair<Place, Place>> Rim(const Skin& skin) {
    const std::multiset<Edge> edges = DirectedEdges(skin);
    const auto place = [&](std::uint32_t vertex) {
        const vec3 point = skin.positions[vertex];
        return Place(point.x, point.y, point.z);
    };
    std::set<std::pair<Place, Place>> rim;
    for (const auto& [from, to] : edges) {
        // A neighbour with the same winding runs along the shared edge the other way, so an edge
        // without its reverse lies on the rim.
        if (!edges.contains({to, from})) rim.emplace(place(from), place(to));
    }
    return rim;
}

/// Of the triangle at `corner`, from whichever corner.
std::array<Place, 3> PlaceOf(const Skin& skin, std::size_t corner) {
    std::array<Place, 3> places;
    for (int side = 0; side < 3; ++side) {
        const vec3 point = skin.positions[skin.indices[corner + side]];
        places[side] = {point.x, point.y, point.z};
    }
    // Rotating keeps the winding, which sorting would lose: (q, r, p) with p smallest becomes (p,
    // q, r), not to be confused with (p, r, q).
    std::ranges::rotate(places, std::ranges::min_element(places));
    return places;
}

std::set<std::array<Place, 3>> Places(const Skin& skin) {
    std::set<std::array<Place, 3>> places;
    for (std::size_t corner = 0; corner < skin.indices.size(); corner += 3) places.insert(PlaceOf(skin, corner));
    return places;
}

/// Each edge once in each direction: closed, and wound alike.
void ExpectClosed(const Skin& skin) {
    const std::multiset<Edge> edges = DirectedEdges(skin);
    for (const auto& [from, to] : edges) {
        ASSERT_EQ(edges.count({from, to}), 1u);
        ASSERT_EQ(edges.count({to, from}), 1u);
    }
}

TEST(Simplify, MergesTrianglesWhereTheSurfaceIsEvenAndKeepsTheSkinClosedAndNearIt) {
    const Skin fine = FineBall(24);
    const Skin simple = Simplified(fine, kBall, kTolerance);
    // The loops below index normals and colours by position, so the sizes must agree first.
    ASSERT_EQ(simple.normals.size(), simple.positions.size());
    ASSERT_EQ(simple.colors.size(), simple.positions.size());
    EXPECT_LT(simple.indices.size(), fine.indices.size() / 2);

    ExpectClosed(simple);
    // A vertex carries the normal and colour of its place; each triangle faces out, and each new one keeps near the
    // ball, its normals and its colours between its corners too.
    for (std::size_t vertex = 0; vertex < simple.positions.size(); ++vertex) {
        const SurfaceSample there = kBall.sample(simple.positions[vertex]);
        EXPECT_NEAR(glm::distance(simple.normals[vertex], there.normal), 0, 1e-3f);
        EXPECT_NEAR(glm::distance(simple.colors[vertex], there.color), 0, 1e-3f);
    }
    const std::set<std::array<Place, 3>> kept = Places(fine);
    for (std::size_t corner = 0; corner < simple.indices.size(); corner += 3) {
        // Blends the values at the three corners. Weights that add up to 1 give a point on the
        // triangle, and {-1, 1, 0} gives the side from the first corner to the second.
        const auto at = [&](const std::vector<vec3>& values, vec3 weights) {
            return weights.x * values[simple.indices[corner]] + weights.y * values[simple.indices[corner + 1]] +
                   weights.z * values[simple.indices[corner + 2]];
        };
        const vec3 facing = glm::cross(at(simple.positions, {-1, 1, 0}), at(simple.positions, {-1, 0, 1}));
        // The ball is centred on the origin, so the triangle's own centre serves as the outward
        // direction.
        ASSERT_GT(glm::dot(facing, at(simple.positions, vec3(1.0f / 3))), 0);
        // Triangles taken over unchanged must face out but are not held to the tolerance. Places
        // are compared exactly, so a triangle with any moved corner counts as new.
        if (kept.contains(PlaceOf(simple, corner))) continue;
        for (const vec3 weights : {vec3(1.0f / 3), vec3(0.5f, 0.5f, 0), vec3(0, 0.5f, 0.5f), vec3(0.5f, 0, 0.5f)}) {
            const vec3 point = at(simple.positions, weights);
            const SurfaceSample there = kBall.sample(point);
            ASSERT_LT(std::abs(there.distance), kTolerance.distance * 1.5f);
            const vec3 colorError = glm::abs(at(simple.colors, weights) - there.color);
            ASSERT_LT(std::max({colorError.r, colorError.g, colorError.b}), kTolerance.color * 1.5f);
            // Blending shortens a normal, so it is normalised first. A larger cosine means a
            // smaller angle: the limit is 2.5 * 1.5 = 3.75 degrees.
            ASSERT_GT(glm::dot(glm::normalize(at(simple.normals, weights)), there.normal),
                      std::cos(glm::radians(kTolerance.normalDegrees * 1.5f)));
        }
    }
}

TEST(Simplify, LeavesARimWhereItIs) {
    const Skin fine = FineBall(24, true);
    const Skin simple = Simplified(fine, kBall, kTolerance);
    EXPECT_LT(simple.indices.size(), fine.indices.size() / 2);
    // The upper half ends in a rim of 4 * 24 = 96 edges at z = 0. Equal sets mean that none was
    // merged, split, moved or turned round.
    EXPECT_EQ(Rim(simple), Rim(fine));
}

}  // namespace
}  // namespace Kiln::Pack
