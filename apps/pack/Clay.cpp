/*
 * Turns lumps into a triangle mesh. A signed distance field combines the lumps in order, a grid
 * over their bounds samples it, and the mesher joins one vertex per crossed cell into quads. The
 * mesh is then simplified against the same field and reordered. The field keeps a reference to the
 * lumps, so they must outlive it.
 */
#include "pack/Clay.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "pack/Simplify.h"
#include "pack/VertexOrder.h"

namespace Kiln::Pack {
namespace {

using glm::ivec3;
using glm::vec3;

// The distance before any lump is applied: empty space, far from a surface.
constexpr float kFar = 1000;
// Keeps Apply from dividing by zero, and smoothstep's two edges apart, when a lump has no blend.
constexpr float kLeastBlend = 1e-4f;
constexpr float kMaxGridPoints = 16e6f;

/// The signed distance to a body's surface, negative inside, and its colour there.
class Field {
public:
    struct Sample {
        float distance = kFar;
        vec3 color{1};
    };

    explicit Field(const std::vector<Lump>& lumps) : lumps(lumps) {
        for (const Lump& lump : lumps) toLump.push_back(glm::inverse(lump.place));
    }

    // The order of the lumps counts: a cut or a coat of paint affects only what was applied before
    // it.
    Sample At(vec3 point) const {
        Sample body;
        for (std::size_t index = 0; index < lumps.size(); ++index) {
            Apply(lumps[index], DistanceTo(lumps[index], vec3(toLump[index] * glm::vec4(point, 1))), body);
        }
        return body;
    }

    // Central differences along each axis give the direction in which the distance grows, which is
    // outwards. Where they cancel out, up is returned, since a zero vector cannot be normalized.
    vec3 Normal(vec3 point, float step) const {
        vec3 slope(0);
        for (int axis = 0; axis < 3; ++axis) {
            vec3 offset(0);
            offset[axis] = step;
            slope[axis] = At(point + offset).distance - At(point - offset).distance;
        }
        return slope == vec3(0) ? vec3(0, 1, 0) : glm::normalize(slope);
    }

    /// As displayed. Flat ambient light shows no form, so the shade of hollows and undersides goes into it.
    vec3 ColorAt(vec3 point, vec3 normal) const { return At(point).color * Daylight(point, normal); }

private:
    // Over open flat ground a probe at `reach` finds that same distance and adds 0; if it finds
    // half of it, it adds 0.5. Full enclosure gives a factor of 0.68, a normal pointing straight
    // down 0.9, and both together 0.612.
    float Daylight(vec3 point, vec3 normal) const {
        constexpr float kProbes[] = {0.08f, 0.16f, 0.3f};
        constexpr float kHollowShade = 0.32f;
        constexpr float kUndersideShade = 0.1f;
        float enclosure = 0;
        for (const float reach : kProbes) {
            enclosure += std::clamp(1 - At(point + normal * reach).distance / reach, 0.0f, 1.0f);
        }
        return (1 - kHollowShade * enclosure / std::size(kProbes)) * (1 - kUndersideShade * (1 - normal.y) / 2);
    }

    /// Exact for a sphere, and close enough near an ellipsoid's surface.
    static float DistanceTo(const Lump& lump, vec3 point) {
        // Clamping takes out the stretch, leaving a plain ellipsoid. With radii 1 and a stretch of
        // 2 along x, the point (4, 0, 0) becomes (2, 0, 0) and its distance 2 * (2 - 1) / 2 = 1,
        // as the surface is at x = 3.
        const vec3 scaled = (point - glm::clamp(point, -lump.stretch, lump.stretch)) / lump.radii;
        const float reach = glm::length(scaled);
        // In the stretched core the formula below would divide zero by zero.
        if (reach == 0) return -std::min({lump.radii.x, lump.radii.y, lump.radii.z});
        return reach * (reach - 1) / glm::length(scaled / lump.radii);
    }

    // A smooth minimum: `share` goes from 0, where the body is nearer by at least the blend, to 1,
    // where the lump is. In between, the last term fills the seam. With blend 0.2 and both
    // distances 0.1, share is 0.5 and the result 0.1 - 0.2 * 0.25 = 0.05.
    static void Apply(const Lump& lump, float distance, Sample& body) {
        const float blend = std::max(lump.blend, kLeastBlend);
        if (lump.use == Lump::Use::Paint) {
            body.color = glm::mix(lump.color, body.color, glm::smoothstep(-blend, blend, distance));
            return;
        }
        // Cutting is adding to the space around the body.
        const float side = lump.use == Lump::Use::Add ? 1 : -1;
        // For a cut the body's distance is negated, merged and negated back. At -0.5 in the body
        // and 0.2 outside a sharp cut, the result is -0.2: still inside, and 0.2 from the new
        // wall.
        const float present = side * body.distance;
        const float share = std::clamp(0.5f + 0.5f * (present - distance) / blend, 0.0f, 1.0f);
        body.distance = side * (glm::mix(present, distance, share) - blend * share * (1 - share));
        body.color = glm::mix(body.color, lump.color, share);
    }

    const std::vector<Lump>& lumps;
    std::vector<glm::mat4> toLump;
};

/// Samples a field on a grid, puts a vertex in each cell that the surface crosses, and a quad around each such edge.
class Mesher {
public:
    Mesher(const Field& field, vec3 least, vec3 greatest, float cell) : field(field), origin(least), cell(cell) {
        const vec3 points = glm::ceil((greatest - least) / cell) + 1.0f;
        // Written as a negation so that NaN is refused too. The count is checked as floats, before
        // it is turned into integers and memory. An extent of 1 with cells of 0.3 needs 4 cells,
        // so 5 points.
        if (!(cell > 0 && points.x * points.y * points.z <= kMaxGridPoints)) {
            throw std::invalid_argument("the detail is too fine");
        }
        size = points;
        distances.resize(static_cast<std::size_t>(size.x) * size.y * size.z);
        vertices.resize(distances.size());
    }

    // Each pass needs the one before: vertices read the distances, and quads read the vertices.
    // Quads start at 1 because they reach back to the cells at `at` - 1. The skin is moved out, so
    // a mesher runs once.
    Skin Run() && {
        ForEachPoint(ivec3(0), size, [this](ivec3 at) { distances[Index(at)] = field.At(Place(at)).distance; });
        ForEachPoint(ivec3(0), size - 1, [this](ivec3 at) { AddVertex(at); });
        ForEachPoint(ivec3(1), size - 1, [this](ivec3 at) {
            for (int axis = 0; axis < 3; ++axis) AddQuad(at, axis);
        });
        return std::move(skin);
    }

private:
    template <class Visit>
    static void ForEachPoint(ivec3 first, ivec3 end, Visit visit) {
        for (int z = first.z; z < end.z; ++z) {
            for (int y = first.y; y < end.y; ++y) {
                for (int x = first.x; x < end.x; ++x) visit(ivec3(x, y, z));
            }
        }
    }

    static ivec3 Unit(int axis) { return {axis % 3 == 0, axis % 3 == 1, axis % 3 == 2}; }
    std::size_t Index(ivec3 at) const { return (static_cast<std::size_t>(at.z) * size.y + at.y) * size.x + at.x; }
    vec3 Place(ivec3 at) const { return origin + vec3(at) * cell; }
    bool IsInside(ivec3 at) const { return distances[Index(at)] < 0; }

    void AddVertex(ivec3 corner) {
        vec3 sum(0);
        int crossings = 0;
        ForEachPoint(corner, corner + 2, [&](ivec3 from) {
            for (int axis = 0; axis < 3; ++axis) {
                const ivec3 to = from + Unit(axis);
                // Keeps the cell's own 12 edges out of 24 candidates. The first test must come
                // first, as it also stops IsInside from reading beyond the grid.
                if (from[axis] != corner[axis] || IsInside(from) == IsInside(to)) continue;
                const float here = distances[Index(from)];
                // Distances 0.1 and -0.3 put the crossing at 0.1 / 0.4, a quarter of the way. The
                // two ends lie on different sides, so the divisor is not zero.
                sum += glm::mix(Place(from), Place(to), here / (here - distances[Index(to)]));
                ++crossings;
            }
        });
        if (crossings == 0) return;

        const vec3 rough = sum / static_cast<float>(crossings);
        // The mean of the crossings lies off a curved surface, so it is moved along the normal by
        // its remaining distance.
        const vec3 point = rough - field.Normal(rough, cell / 4) * field.At(rough).distance;
        const vec3 normal = field.Normal(point, cell / 2);
        vertices[Index(corner)] = static_cast<std::uint32_t>(skin.positions.size());
        skin.positions.push_back(point);
        skin.normals.push_back(normal);
        skin.colors.push_back(field.ColorAt(point, normal));
    }

    // The four cells around a crossed edge each have a vertex, so no unset entry is read here.
    // Swapping the two directions reverses the winding, which keeps the triangles facing outwards
    // whichever end is inside.
    void AddQuad(ivec3 at, int axis) {
        if (IsInside(at) == IsInside(at + Unit(axis))) return;
        ivec3 across = Unit(axis + 1);
        ivec3 along = Unit(axis + 2);
        if (!IsInside(at)) std::swap(across, along);
        for (const ivec3 corner : {at, at - across, at - across - along, at, at - across - along, at - along}) {
            skin.indices.push_back(vertices[Index(corner)]);
        }
    }

    const Field& field;
    vec3 origin;
    float cell;
    ivec3 size{};
    std::vector<float> distances;
    std::vector<std::uint32_t> vertices;  ///< Of each cell, by its least corner.
    Skin skin;
};

/// Where vertices are a few pixels apart as drawn: well within a pixel of the surface, and below a visible step of
/// light or colour.
Tolerance ToleranceFor(float detail) {
    return {.distance = detail / 12, .normalDegrees = 2.5f, .color = 3.0f / 255, .spacing = detail};
}

/// The mesher goes through the grid slice by slice, and a triangle's corners can lie a whole slice of vertices apart.
Skin InOrderForVertexReuse(const Skin& skin) {
    VertexOrder order = OrderForVertexReuse(skin.indices, skin.positions.size());
    Skin ordered{.indices = std::move(order.indices)};
    // oldVertex gives the former number of each new vertex, so copying in its order matches the
    // renumbered indices.
    for (const std::uint32_t vertex : order.oldVertex) {
        ordered.positions.push_back(skin.positions[vertex]);
        ordered.normals.push_back(skin.normals[vertex]);
        ordered.colors.push_back(skin.colors[vertex]);
    }
    return ordered;
}

}  // namespace

Skin Sculpt(const std::vector<Lump>& lumps, float detail) {
    vec3 least(std::numeric_limits<float>::max());
    vec3 greatest = -least;
    // Only added lumps can enlarge the body. The blend and two cells of margin leave room for
    // bulging seams and keep the surface off the grid's border, where no quads are made.
    for (const Lump& lump : lumps) {
        if (lump.use != Lump::Use::Add) continue;
        vec3 reach(lump.blend + 2 * detail);
        for (int axis = 0; axis < 3; ++axis) {
            // Sums the turned axes' absolute parts to get an upright box: half sizes of 1, turned
            // by 45 degrees about z, reach 1.41 along x.
            reach += glm::abs(vec3(lump.place[axis])) * (lump.radii + lump.stretch)[axis];
        }
        least = glm::min(least, vec3(lump.place[3]) - reach);
        greatest = glm::max(greatest, vec3(lump.place[3]) + reach);
    }
    const Field field(lumps);
    // With no added lump the bounds stay inverted, the skin stays empty, and the check below
    // throws.
    Skin skin = least.x < greatest.x ? Mesher(field, least, greatest, detail).Run() : Skin();
    if (skin.indices.empty()) throw std::invalid_argument("the lumps leave no surface");
    const float normalStep = detail / 2;
    // The distance has a function of its own because a full sample evaluates the field eleven
    // times.
    const Surface surface{[&](vec3 point) { return field.At(point).distance; },
                          [&](vec3 point) {
                              const vec3 normal = field.Normal(point, normalStep);
                              return SurfaceSample{field.At(point).distance, normal, field.ColorAt(point, normal)};
                          }};
    return InOrderForVertexReuse(Simplified(skin, surface, ToleranceFor(detail)));
}

}  // namespace Kiln::Pack
