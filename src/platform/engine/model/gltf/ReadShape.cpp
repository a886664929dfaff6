#include <numeric>

#include "platform/engine/model/gltf/GltfFile.h"

namespace Kiln::Gltf {
namespace {

/// Empty when the primitive lacks it.
std::vector<Vec4> ReadAttribute(GltfFile& file, const tinygltf::Primitive& primitive, const std::string& name,
                                int least, int most, std::size_t vertexCount) {
    const auto accessor = primitive.attributes.find(name);
    if (accessor == primitive.attributes.end()) return {};
    std::vector<Vec4> values = file.ReadVectors(accessor->second, least, most);
    Require(values.size() == vertexCount, "a primitive's attributes differ in length");
    return values;
}

std::vector<MeshVertex> ReadVertices(GltfFile& file, const tinygltf::Primitive& primitive, int uvSet) {
    const std::vector<Vec4> positions = file.ReadVectors(primitive.attributes.at("POSITION"), 3, 3);
    const std::size_t count = positions.size();
    const std::vector<Vec4> normals = ReadAttribute(file, primitive, "NORMAL", 3, 3, count);
    const std::vector<Vec4> uvs = ReadAttribute(file, primitive, fmt::format("TEXCOORD_{}", uvSet), 2, 2, count);
    const std::vector<Vec4> colors = ReadAttribute(file, primitive, "COLOR_0", 3, 4, count);

    std::vector<MeshVertex> vertices(count);
    for (std::size_t index = 0; index < count; ++index) {
        MeshVertex& vertex = vertices[index];
        vertex.position = MirrorPoint(positions[index]);
        if (!normals.empty()) vertex.normal = MirrorPoint(normals[index]);
        if (!uvs.empty()) vertex.uv = {uvs[index].x, 1 - uvs[index].y};
        if (!colors.empty()) vertex.color = Color32::From(DisplayColor(colors[index]));
    }
    return vertices;
}

std::vector<std::uint32_t> ReadCorners(GltfFile& file, const tinygltf::Primitive& primitive, std::size_t vertexCount) {
    if (primitive.indices == -1) {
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
        primitive.indices == -1 ? vertices : At(root.accessors, primitive.indices, "accessor").count;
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

/// Gives each vertex the mean direction of the triangles around it.
void DeriveNormals(std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& triangles) {
    std::vector<glm::dvec3> sums(vertices.size(), glm::dvec3(0));
    for (std::size_t at = 0; at < triangles.size(); at += 3) {
        const auto corner = [&](int which) { return glm::dvec3(vertices[triangles[at + which]].position); };
        const glm::dvec3 face = glm::cross(corner(1) - corner(0), corner(2) - corner(0));
        for (int which = 0; which < 3; ++which) sums[triangles[at + which]] += face;
    }
    for (std::size_t index = 0; index < vertices.size(); ++index) {
        vertices[index].normal = sums[index] == glm::dvec3(0) ? Vec3(0, 1, 0) : Vec3(glm::normalize(sums[index]));
    }
}

void AppendPart(MeshData& mesh, const std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& triangles) {
    const auto firstVertex = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.parts.push_back(
        {static_cast<std::uint32_t>(mesh.indices.size()), static_cast<std::uint32_t>(triangles.size())});
    mesh.vertices.insert(mesh.vertices.end(), vertices.begin(), vertices.end());
    for (const std::uint32_t index : triangles) mesh.indices.push_back(firstVertex + index);
}

}  // namespace

ModelData::Shape ReadShape(GltfFile& file, const tinygltf::Mesh& source, std::size_t defaultSurface,
                           Allowance& triangles, LeftOut& leftOut) {
    const auto mesh = std::make_shared<MeshData>();
    ModelData::Shape shape{mesh};
    for (const tinygltf::Primitive& primitive : source.primitives) {
        Require(primitive.mode >= TINYGLTF_MODE_POINTS && primitive.mode <= TINYGLTF_MODE_TRIANGLE_FAN,
                "a primitive has an unknown mode");
        if (primitive.mode < TINYGLTF_MODE_TRIANGLES) {
            ++leftOut.pointsAndLines;
            continue;
        }
        // The format allows it, for extensions that give the positions in other ways.
        if (!primitive.attributes.contains("POSITION")) {
            ++leftOut.withoutPositions;
            continue;
        }

        triangles.Spend(TriangleCount(file.Root(), primitive));
        const tinygltf::Material* material =
            primitive.material == -1 ? nullptr : &At(file.Root().materials, primitive.material, "material");
        const int uvSet = material ? material->pbrMetallicRoughness.baseColorTexture.texCoord : 0;
        std::vector<MeshVertex> vertices = ReadVertices(file, primitive, uvSet);
        const auto triangles = Triangulate(ReadCorners(file, primitive, vertices.size()), primitive.mode);
        if (!primitive.attributes.contains("NORMAL")) DeriveNormals(vertices, triangles);
        AppendPart(*mesh, vertices, triangles);
        shape.surfaces.push_back(material ? static_cast<std::size_t>(primitive.material) : defaultSurface);
    }
    return shape;
}

}  // namespace Kiln::Gltf
