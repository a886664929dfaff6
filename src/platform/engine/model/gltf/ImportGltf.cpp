#include "platform/base/Log.h"
#include "platform/engine/model/gltf/GltfFile.h"
#include "platform/engine/render/PictureHeader.h"

namespace Kiln {
namespace Gltf {
namespace {

constexpr std::size_t kMaxNodes = 8192;
constexpr std::size_t kMaxNodeDepth = 64;
constexpr std::size_t kMaxNameLength = 1024;
constexpr std::size_t kMaxDrawnParts = 16384;
constexpr std::size_t kMaxTracks = 16384;

Pose PoseOf(const tinygltf::Node& node) {
    if (!node.matrix.empty()) {
        Require(node.matrix.size() == 16, "a node's matrix has the wrong length");
        Mat4 matrix;
        for (int index = 0; index < 16; ++index) matrix[index / 4][index % 4] = Sane(node.matrix[index]);
        const Mat4 mirror = glm::scale(Mat4(1), Vec3(-1, 1, 1));
        return Pose::Of(mirror * matrix * mirror);
    }
    const Vec4 turn = MirrorRotation(VectorOf(node.rotation, 4, {0, 0, 0, 1}));
    return {Vec3(MirrorPoint(VectorOf(node.translation, 3, Vec4(0)))),
            glm::normalize(Quat(turn.w, turn.x, turn.y, turn.z)), Vec3(VectorOf(node.scale, 3, Vec4(1)))};
}

ModelData::Alpha AlphaOf(const tinygltf::Material& material) {
    if (material.alphaMode == "BLEND") return ModelData::Alpha::Blend;
    return material.alphaMode == "MASK" ? ModelData::Alpha::Cut : ModelData::Alpha::Opaque;
}

/// The nodes must form trees, also those that no scene shows.
void CheckHierarchy(const std::vector<tinygltf::Node>& nodes) {
    std::vector<int> parents(nodes.size(), -1);
    for (int parent = 0; parent < std::ssize(nodes); ++parent) {
        for (const int child : nodes[parent].children) {
            Require(At(parents, child, "node") == -1, "a node has two parents");
            parents[child] = parent;
        }
    }
    for (int ancestor : parents) {
        for (std::size_t depth = 1; ancestor != -1; ancestor = parents[ancestor], ++depth) {
            Require(depth < kMaxNodeDepth, "the nodes form a cycle, or nest too deep");
        }
    }
}

class Importer {
public:
    Importer(std::string_view bytes, std::string_view name) : file(bytes, budget), root(file.Root()), name(name) {}

    ModelData Run() && {
        CheckHierarchy(root.nodes);
        ChargeShapes(file, budget);
        const std::map<int, std::size_t> surfaces = ReadSurfaces();
        LeftOut leftOut;
        for (const tinygltf::Mesh& mesh : root.meshes) model.shapes.push_back(ReadShape(file, mesh, surfaces, leftOut));
        for (int scene = 0; scene < std::ssize(root.scenes); ++scene) model.scenes.push_back(ReadScene(scene));
        Report(leftOut);
        return std::move(model);
    }

private:
    /// Only the materials that primitives use, in the file's order, and last the one of those that name none.
    std::map<int, std::size_t> ReadSurfaces() {
        const std::set<int> used = UsedMaterials(root);
        budget.Spend(used.size() + (used.contains(-1) ? 0 : 1), kSurfaceCost, "the model has too many materials");
        std::map<int, std::size_t> surfaces;
        for (const int material : used) {
            if (material == -1) continue;
            surfaces[material] = model.surfaces.size();
            model.surfaces.push_back(ReadSurface(root.materials[material]));
        }
        surfaces[-1] = model.surfaces.size();
        model.surfaces.emplace_back();
        return surfaces;
    }

    ModelData::Surface ReadSurface(const tinygltf::Material& material) {
        const tinygltf::PbrMetallicRoughness& base = material.pbrMetallicRoughness;
        ModelData::Surface surface{.name = material.name,
                                   .color = DisplayColor(VectorOf(base.baseColorFactor, 4, Vec4(1))),
                                   .gloss = 1 - std::clamp(Sane(base.roughnessFactor), 0.0f, 1.0f),
                                   .alpha = AlphaOf(material),
                                   .cutOff = Sane(material.alphaCutoff),
                                   .doubleSided = material.doubleSided};
        // Without the texture that confines it, the glow would cover the whole surface.
        if (material.emissiveTexture.index == -1) {
            surface.emission = DisplayColor(VectorOf(material.emissiveFactor, 3, {0, 0, 0, 1}));
        }
        if (base.baseColorTexture.index != -1) surface.picture = PictureOf(base.baseColorTexture.index);
        return surface;
    }

    /// Such primitives are valid, but nothing of them is drawn, so the log says so.
    void Report(const LeftOut& leftOut) const {
        const std::string primitives =
            name.empty() ? "a model's primitives" : fmt::format("the primitives of {}", name);
        if (leftOut.pointsAndLines > 0) {
            Log::Warning(fmt::format("Not drawn: {} of {}, of points or lines", leftOut.pointsAndLines, primitives));
        }
        if (leftOut.withoutPositions > 0) {
            Log::Warning(
                fmt::format("Not drawn: {} of {}, which have no positions", leftOut.withoutPositions, primitives));
        }
    }

    /// None for a texture without a picture of its own, which an extension may supply; the surface is then plain.
    std::optional<std::size_t> PictureOf(int index) {
        const tinygltf::Texture& texture = At(root.textures, index, "texture");
        if (texture.source == -1) return std::nullopt;
        const auto [known, isNew] = pictures.try_emplace(index, model.pictures.size());
        if (!isNew) return known->second;

        ModelData::Picture& picture =
            model.pictures.emplace_back(ModelData::Picture{DecodeCharged(file.ImageBytes(texture.source))});
        if (texture.sampler != -1) {
            const tinygltf::Sampler& sampler = At(root.samplers, texture.sampler, "sampler");
            if (sampler.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST) picture.filter = TextureFilter::Point;
            if (sampler.wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE) picture.wrap = TextureWrap::Clamp;
        }
        return known->second;
    }

    /// Charges a texture's object, and its picture from the file's header before any of it is decoded, at what the
    /// picture costs at the larger of two moments: while it decodes, the picture and what its decoder holds beside it
    /// (no more than `PictureHeader::decodingBytes`); while it reaches the GL context, the picture and the context's
    /// copy. Then decodes it at the header's size, so that a damaged or lying file costs no more than was charged.
    Bitmap DecodeCharged(std::string_view bytes) {
        const PictureHeader header = ReadPictureHeader(bytes);
        const auto pixels = static_cast<std::size_t>(header.size.width) * header.size.height;
        const std::size_t decoding = pixels * sizeof(Color32) + header.decodingBytes;
        budget.Spend(1, kTextureCost, "the model has too many textures");
        budget.Spend(1, std::max(pixels * kPixelCost, decoding), "the model has too many texture pixels");
        return DecodeImage(bytes, header.size);
    }

    ModelData::Scene ReadScene(int index) {
        const tinygltf::Scene& source = root.scenes[index];
        NodePlaces places;
        ModelData::Scene scene{source.name, ReadNodes(source.nodes, {}, places)};
        scene.animator = ReadAnimator(file, index, places, tracks, budget);
        return scene;
    }

    std::vector<ModelData::Node> ReadNodes(const std::vector<int>& indices, std::vector<int> place,
                                           NodePlaces& places) {
        nodes.Spend(indices.size());
        budget.Spend(indices.size(), kNodeCost, "the model has too many nodes");
        std::vector<ModelData::Node> siblings;
        place.push_back(0);
        for (const int index : indices) {
            const tinygltf::Node& node = At(root.nodes, index, "node");
            Require(places.try_emplace(index, place).second, "a scene shows a node twice");
            Require(node.name.size() <= kMaxNameLength, "a node's name is too long");
            siblings.push_back({node.name, PoseOf(node), ShapeOf(node), ReadNodes(node.children, place, places)});
            ++place.back();
        }
        return siblings;
    }

    std::optional<std::size_t> ShapeOf(const tinygltf::Node& node) {
        if (node.mesh == -1) return std::nullopt;
        const MeshData& mesh = *At(model.shapes, node.mesh, "mesh").mesh;
        drawnParts.Spend(mesh.parts.size());
        const std::size_t triangles = mesh.indices.size() / 3;
        drawnTriangles.Spend(triangles);
        budget.Spend(triangles, kDrawnTriangleCost, "the model has too many drawn triangles");
        return node.mesh;
    }

    /// Before the file, which spends of it.
    MemoryBudget budget{kImportBudget};
    GltfFile file;
    const tinygltf::Model& root;
    std::string_view name;
    ModelData model;
    std::map<int, std::size_t> pictures;  ///< By the file's texture index.
    Allowance nodes{kMaxNodes, "nodes"};
    Allowance drawnParts{kMaxDrawnParts, "primitives"};
    Allowance drawnTriangles{kMaxDrawnTriangles, "drawn triangles"};
    Allowance tracks{kMaxTracks, "animation channels"};
};

}  // namespace
}  // namespace Gltf

ModelData ImportGltf(std::string_view bytes, std::string_view name) {
    return Gltf::Importer(bytes, name).Run();
}

}  // namespace Kiln
