/*
 * Builds a binary tree of boxes over a mesh's triangles and finds the nearest hit of a ray in it.
 * Nodes lie in one array in depth-first order, which puts a first child right after its parent. A
 * cast starts at node 0 and hands the nearest distance so far from node to node, so that boxes
 * beyond it are skipped.
 */
#include "platform/engine/model/TriangleTree.h"

#include <algorithm>

namespace Kiln {
namespace {

constexpr std::size_t kTrianglesPerLeaf = 8;
constexpr double kMiss = std::numeric_limits<double>::infinity();

/// Keeps rounding from letting a ray slip between two neighbours.
constexpr double kSeamTolerance = 1e-9;

// Intersects the ray's spans between the box's three pairs of planes. For x from 2 to 4, origin 0
// and direction (2, 0, 0), x gives entry 1 and exit 2. Starting the entry at 0 rules out boxes
// behind the origin.
bool Crosses(const Box& box, const Ray& ray, double limit) {
    double entry = 0;
    double exit = limit;
    for (int axis = 0; axis < 3; ++axis) {
        const double toLeast = double{box.least[axis]} - ray.origin[axis];
        const double toGreatest = double{box.greatest[axis]} - ray.origin[axis];
        const double step = ray.direction[axis];
        // A ray parallel to these planes would divide by zero; it either stays between them or
        // misses.
        if (step == 0) {
            if (toLeast > 0 || toGreatest < 0) return false;
            continue;
        }
        entry = std::max(entry, (step > 0 ? toLeast : toGreatest) / step);
        exit = std::min(exit, (step > 0 ? toGreatest : toLeast) / step);
    }
    return entry <= exit * (1 + kSeamTolerance);
}

// Solves for the distance and the weights of `b` and `c` at the hit. With a (0, 0, 0), b (1, 0,
// 0), c (0, 1, 0), origin (0.25, 0.25, 1) and direction (0, 0, -1), both weights are 0.25 and the
// distance is 1.
double DistanceToTriangle(const Ray& ray, glm::dvec3 a, glm::dvec3 b, glm::dvec3 c) {
    const glm::dvec3 direction(ray.direction);
    const glm::dvec3 normal = glm::cross(b - a, c - a);
    // Negative from behind, which the divisions below cancel, so both sides are hit. Zero means a
    // parallel ray or a triangle without area.
    const double facing = -glm::dot(direction, normal);
    if (facing == 0) return kMiss;

    const glm::dvec3 offset = glm::dvec3(ray.origin) - a;
    const glm::dvec3 sweep = glm::cross(offset, direction);
    const double towardsB = glm::dot(c - a, sweep) / facing;
    const double towardsC = glm::dot(a - b, sweep) / facing;
    const double distance = glm::dot(offset, normal) / facing;
    const bool isInside = std::min({towardsB, towardsC, 1 - towardsB - towardsC}) >= -kSeamTolerance;
    return isInside && distance >= 0 ? distance : kMiss;
}

int LongestAxis(const Box& box) {
    const Vec3 size = box.greatest - box.least;
    if (size.x >= size.y && size.x >= size.z) return 0;
    return size.y >= size.z ? 1 : 2;
}

}  // namespace

struct TriangleTree::Entry {
    float centre[3];
    std::uint32_t triangle;
};

TriangleTree::TriangleTree(const MeshData& mesh) : mesh(mesh) {
    std::vector<Entry> entries(mesh.indices.size() / 3);
    for (std::uint32_t triangle = 0; triangle < entries.size(); ++triangle) {
        const Vec3 centre = (Corner(triangle, 0) + Corner(triangle, 1) + Corner(triangle, 2)) / 3.0f;
        entries[triangle] = {{centre.x, centre.y, centre.z}, triangle};
    }
    if (!entries.empty()) Build(entries);
}

/// Halving at the median keeps the depth logarithmic, whatever the mesh.
void TriangleTree::Build(std::span<Entry> entries) {
    // An index, since the recursion appends to `nodes` and may move them, which would leave a
    // reference dangling.
    const std::size_t index = nodes.size();
    nodes.emplace_back();
    if (entries.size() <= kTrianglesPerLeaf) {
        Node& leaf = nodes.back();
        leaf.firstTriangle = static_cast<std::uint32_t>(triangles.size());
        leaf.triangleCount = static_cast<std::uint32_t>(entries.size());
        for (const Entry& entry : entries) {
            triangles.push_back(entry.triangle);
            for (int corner = 0; corner < 3; ++corner) {
                const Vec3 point = Corner(entry.triangle, corner);
                leaf.box.Include({point, point});
            }
        }
        return;
    }

    // A few centres tell well enough along which axis they all spread.
    Box spread;
    // More than eight entries remain here, so the step is at least 1. A hundred entries are
    // sampled every 12th, which makes nine centres.
    for (std::size_t at = 0; at < entries.size(); at += entries.size() / kTrianglesPerLeaf) {
        const Vec3 centre(entries[at].centre[0], entries[at].centre[1], entries[at].centre[2]);
        spread.Include({centre, centre});
    }
    const std::size_t half = entries.size() / 2;
    std::nth_element(
        entries.data(), entries.data() + half, entries.data() + entries.size(),
        [axis = LongestAxis(spread)](const Entry& a, const Entry& b) { return a.centre[axis] < b.centre[axis]; });

    Build(entries.first(half));
    // Must stand between the two calls: the first subtree is complete, so the next node appended
    // is the second child.
    nodes[index].second = static_cast<std::uint32_t>(nodes.size());
    Build(entries.subspan(half));
    nodes[index].box = nodes[index + 1].box;
    nodes[index].box.Include(nodes[nodes[index].second].box);
}

std::optional<Box> TriangleTree::Bounds() const {
    if (nodes.empty()) return std::nullopt;
    return nodes.front().box;
}

std::optional<float> TriangleTree::Raycast(const Ray& ray) const {
    double nearest = kMiss;
    if (!nodes.empty()) Visit(0, ray, nearest);
    if (nearest == kMiss) return std::nullopt;
    return static_cast<float>(nearest);
}

void TriangleTree::Visit(std::uint32_t index, const Ray& ray, double& nearest) const {
    const Node& node = nodes[index];
    if (!Crosses(node.box, ray, nearest)) return;
    // Only inner nodes have no triangles, as `Build` never gets an empty span.
    if (node.triangleCount == 0) {
        Visit(index + 1, ray, nearest);
        // Whatever the first child hit already limits this visit.
        return Visit(node.second, ray, nearest);
    }
    for (const std::uint32_t triangle : std::span(triangles).subspan(node.firstTriangle, node.triangleCount)) {
        nearest =
            std::min(nearest, DistanceToTriangle(ray, Corner(triangle, 0), Corner(triangle, 1), Corner(triangle, 2)));
    }
}

Vec3 TriangleTree::Corner(std::uint32_t triangle, int corner) const {
    // Widened before multiplying, since three times a large triangle number can exceed 32 bits.
    return mesh.vertices[mesh.indices[std::size_t{triangle} * 3 + corner]].position;
}

}  // namespace Kiln
