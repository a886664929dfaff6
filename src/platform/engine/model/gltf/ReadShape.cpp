#include <map>
#include <numeric>
#include <set>

#include "platform/engine/model/gltf/GltfFile.h"

namespace Kiln::Gltf {
namespace {

constexpr int kNone = -1;

/// The accessors that a primitive's vertices are made of, each `kNone` where the primitive lacks it. Primitives of a
/// mesh that have the same share their vertices, as a file that splits one surface among materials means them to.
struct VertexSource {
    int positions;
    int normals;
    int uvs;
    int colors;

    auto operator<=>(const VertexSource&) const = default;
};

/// The primitives of these modes are drawn, if they have positions; points and lines are not.
bool IsOfTriangles(const tinygltf::Primitive& primitive) {
    Require(primitive.mode >= TINYGLTF_MODE_POINTS && primitive.mode <= TINYGLTF_MODE_TRIANGLE_FAN,
            "a primitive has an unknown mode");
    return primitive.mode >= TINYGLTF_MODE_TRIANGLES;
}

bool IsBuilt(const tinygltf::Primitive& primitive) {
    return IsOfTriangles(primitive) && primitive.attributes.contains("POSITION");
}

int AttributeOf(const tinygltf::Primitive& primitive, const std::string& name) {
    const auto accessor = primitive.attributes.find(name);
    return accessor == primitive.attributes.end() ? kNone : accessor->second;
}

const tinygltf::Material* MaterialOf(const tinygltf::Model& root, const tinygltf::Primitive& primitive) {
    return primitive.material == kNone ? nullptr : &At(root.materials, primitive.material, "material");
}

/// Of a primitive that is built.
VertexSource SourceOf(const tinygltf::Model& root, const tinygltf::Primitive& primitive) {
    const tinygltf::Material* material = MaterialOf(root, primitive);
    const int uvSet = material ? material->pbrMetallicRoughness.baseColorTexture.texCoord : 0;
    return {AttributeOf(primitive, "POSITION"), AttributeOf(primitive, "NORMAL"),
            AttributeOf(primitive, fmt::format("TEXCOORD_{}", uvSet)), AttributeOf(primitive, "COLOR_0")};
}

/// Empty for an attribute that the primitives lack.
std::vector<Vec4> ReadAttribute(GltfFile& file, int accessor, int least, int most, std::size_t vertexCount) {
    if (accessor == kNone) return {};
    std::vector<Vec4> values = file.ReadVectors(accessor, least, most);
    Require(values.size() == vertexCount, "a primitive's attributes differ in length");
    return values;
}

std::vector<std::uint32_t> ReadCorners(GltfFile& file, const tinygltf::Primitive& primitive, std::size_t vertexCount) {
    if (primitive.indices == kNone) {
        std::vector<std::uint32_t> corners(vertexCount);
        std::iota(corners.begin(), corners.end(), 0);
        return corners;
    }
    std::vector<std::uint32_t> corners = file.ReadIndices(primitive.indices);
    Require(*std::max_element(corners.begin(), corners.end()) < vertexCount, "an index is out of range");
    return corners;
}

/// From the accessors' counts alone, so that the triangles are charged before any of them is read or built.
std::size_t TriangleCount(const tinygltf::Model& root, const tinygltf::Primitive& primitive) {
    const std::size_t vertices = At(root.accessors, primitive.attributes.at("POSITION"), "accessor").count;
    const std::size_t corners =
        primitive.indices == kNone ? vertices : At(root.accessors, primitive.indices, "accessor").count;
    if (primitive.mode == TINYGLTF_MODE_TRIANGLES) return corners / 3;
    return corners > 2 ? corners - 2 : 0;
}

/// A list of triangles with the winding reversed, as mirroring calls for.
std::vector<std::uint32_t> Triangulate(std::vector<std::uint32_t> corners, int mode) {
    if (mode == TINYGLTF_MODE_TRIANGLES) {
        Require(corners.size() % 3 == 0, "a triangle is incomplete");
        for (std::size_t at = 0; at < corners.size(); at += 3) std::swap(corners[at + 1], corners[at + 2]);
        return corners;
    }
    std::vector<std::uint32_t> triangles;
    triangles.reserve(corners.size() > 2 ? 3 * (corners.size() - 2) : 0);
    for (std::size_t last = 2; last < corners.size(); ++last) {
        const std::size_t odd = last % 2;
        if (mode == TINYGLTF_MODE_TRIANGLE_FAN) {
            triangles.insert(triangles.end(), {corners[0], corners[last], corners[last - 1]});
        } else {
            triangles.insert(triangles.end(), {corners[last - 2], corners[last - odd], corners[last - 1 + odd]});
        }
    }
    return triangles;
}

/// A mesh's vertices of one source, and the parts that use them.
struct VertexRun {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    std::vector<std::size_t> parts;
};

/// Builds the vertices in the mesh, of one attribute at a time, so that no more than one of them is held as read.
VertexRun AppendVertices(GltfFile& file, MeshData& mesh, const VertexSource& source) {
    const std::size_t first = mesh.vertices.size();
    std::size_t count = 0;
    {
        const std::vector<Vec4> positions = file.ReadVectors(source.positions, 3, 3);
        count = positions.size();
        mesh.vertices.resize(first + count);
        for (std::size_t index = 0; index < count; ++index) {
            mesh.vertices[first + index].position = MirrorPoint(positions[index]);
        }
    }
    const auto fill = [&](int accessor, int least, int most, auto&& set) {
        const std::vector<Vec4> values = ReadAttribute(file, accessor, least, most, count);
        for (std::size_t index = 0; index < values.size(); ++index) set(mesh.vertices[first + index], values[index]);
    };
    fill(source.normals, 3, 3, [](MeshVertex& vertex, Vec4 normal) { vertex.normal = MirrorPoint(normal); });
    fill(source.uvs, 2, 2, [](MeshVertex& vertex, Vec4 uv) { vertex.uv = {uv.x, 1 - uv.y}; });
    fill(source.colors, 3, 4,
         [](MeshVertex& vertex, Vec4 color) { vertex.color = Color32::From(DisplayColor(color)); });
    return {static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(count), {}};
}

void AppendPart(MeshData& mesh, VertexRun& run, const std::vector<std::uint32_t>& triangles) {
    run.parts.push_back(mesh.parts.size());
    const std::size_t first = mesh.indices.size();
    mesh.parts.push_back({static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(triangles.size())});
    mesh.indices.resize(first + triangles.size());
    std::ranges::transform(triangles, mesh.indices.begin() + static_cast<std::ptrdiff_t>(first),
                           [&run](std::uint32_t index) { return run.first + index; });
}

/// Gives each vertex of the run the mean direction of the triangles around it, in all the parts that use it.
void DeriveNormals(MeshData& mesh, const VertexRun& run) {
    std::vector<glm::dvec3> sums(run.count, glm::dvec3(0));
    for (const std::size_t part : run.parts) {
        const MeshData::Part& triangles = mesh.parts[part];
        for (std::size_t at = triangles.first; at < triangles.first + triangles.count; at += 3) {
            const auto corner = [&](int which) { return glm::dvec3(mesh.vertices[mesh.indices[at + which]].position); };
            const glm::dvec3 face = glm::cross(corner(1) - corner(0), corner(2) - corner(0));
            for (int which = 0; which < 3; ++which) sums[mesh.indices[at + which] - run.first] += face;
        }
    }
    for (std::uint32_t index = 0; index < run.count; ++index) {
        mesh.vertices[run.first + index].normal =
            sums[index] == glm::dvec3(0) ? Vec3(0, 1, 0) : Vec3(glm::normalize(sums[index]));
    }
}

/// Makes room at once for what the mesh's primitives append to it, so that none of its lists moves as it grows.
void ReserveFor(const tinygltf::Model& root, const tinygltf::Mesh& source, MeshData& mesh) {
    std::set<VertexSource> sources;
    std::size_t vertices = 0;
    std::size_t triangles = 0;
    for (const tinygltf::Primitive& primitive : source.primitives) {
        if (!IsBuilt(primitive)) continue;
        triangles += TriangleCount(root, primitive);
        const VertexSource vertexSource = SourceOf(root, primitive);
        if (sources.insert(vertexSource).second)
            vertices += At(root.accessors, vertexSource.positions, "accessor").count;
    }
    mesh.vertices.reserve(vertices);
    mesh.indices.reserve(3 * triangles);
}

}  // namespace

void ChargeShapes(GltfFile& file, MemoryBudget& budget) {
    const tinygltf::Model& root = file.Root();
    for (const tinygltf::Mesh& mesh : root.meshes) {
        std::set<VertexSource> sources;
        for (const tinygltf::Primitive& primitive : mesh.primitives) {
            if (!IsBuilt(primitive)) continue;
            budget.Spend(TriangleCount(root, primitive), kTriangleCost, "the model has too many triangles");
            const VertexSource source = SourceOf(root, primitive);
            for (const int accessor :
                 {source.positions, source.normals, source.uvs, source.colors, primitive.indices}) {
                if (accessor != kNone) file.Charge(accessor);
            }
            if (sources.insert(source).second) {
                budget.Spend(At(root.accessors, source.positions, "accessor").count, kVertexCost,
                             "the model has too many vertices");
            }
        }
    }
}

std::set<int> UsedMaterials(const tinygltf::Model& root) {
    std::set<int> used;
    for (const tinygltf::Mesh& mesh : root.meshes) {
        for (const tinygltf::Primitive& primitive : mesh.primitives) {
            if (!IsBuilt(primitive)) continue;
            MaterialOf(root, primitive);
            used.insert(primitive.material);
        }
    }
    return used;
}

ModelData::Shape ReadShape(GltfFile& file, const tinygltf::Mesh& source, const std::map<int, std::size_t>& surfaces,
                           LeftOut& leftOut) {
    const auto mesh = std::make_shared<MeshData>();
    ModelData::Shape shape{mesh};
    ReserveFor(file.Root(), source, *mesh);
    std::map<VertexSource, VertexRun> runs;
    for (const tinygltf::Primitive& primitive : source.primitives) {
        if (!IsOfTriangles(primitive)) {
            ++leftOut.pointsAndLines;
            continue;
        }
        // The format allows it, for extensions that give the positions in other ways.
        if (!IsBuilt(primitive)) {
            ++leftOut.withoutPositions;
            continue;
        }

        const VertexSource vertices = SourceOf(file.Root(), primitive);
        auto [run, isNew] = runs.try_emplace(vertices);
        if (isNew) run->second = AppendVertices(file, *mesh, vertices);
        AppendPart(*mesh, run->second, Triangulate(ReadCorners(file, primitive, run->second.count), primitive.mode));
        shape.surfaces.push_back(surfaces.at(primitive.material));
    }
    for (const auto& [vertices, run] : runs) {
        if (vertices.normals == kNone) DeriveNormals(*mesh, run);
    }
    return shape;
}

}  // namespace Kiln::Gltf
