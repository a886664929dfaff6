/*
 * Imports arbitrary glTF models and checks that the indices in the result point at things that
 * exist. `Contained` first wraps an input that is just a JSON description in a sound binary
 * container. A model that imports is then walked through its nodes, surfaces and shapes, and a ray
 * is cast at its meshes. Exceptions of the import mean a rejected input; after it nothing is
 * caught.
 */
#include <cstring>

#include "fuzz/Fuzzer.h"
#include "platform/engine/model/ModelData.h"
#include "platform/engine/model/TriangleTree.h"
#include "support/TestModel.h"

namespace Kiln::Testing {
namespace {

// A binary glTF begins with a header of 12 bytes, followed by the first chunk's length and type at
// 4 bytes each. The description's length is therefore at 12, which is this offset less 8.
constexpr std::size_t kDescriptionOffset = 20;

// Two keys, at 0 and 1 seconds, turn node 1 from no rotation to half a turn about the y axis.
// Times have one float per key, rotations four.
Pack::GlbWriter AnimatedModel() {
    Pack::GlbWriter glb = SquareModel();
    const int times = glb.AddFloats(std::vector<float>{0, 1}, 1);
    const int turns = glb.AddFloats(std::vector<float>{0, 0, 0, 1, 0, 1, 0, 0}, 4);
    glb.Add("animations", {{"name", "open"},
                           {"samplers", {{{"input", times}, {"output", turns}, {"interpolation", "LINEAR"}}}},
                           {"channels", {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "rotation"}}}}}}});
    return With(glb, "/nodes/1/translation", "[0, 1, 0]");
}

/// Any edit that changes the description's length would spoil the container's lengths, and end at its first check.
/// So an input may also be a bare description, which gets a sound container and the seeds' buffer.
std::string Contained(const std::string& input) {
    if (input.starts_with("glTF")) return input;
    static const std::string sound = AnimatedModel().Finish();
    std::uint32_t soundLength = 0;
    std::memcpy(&soundLength, &sound[kDescriptionOffset - 8], 4);

    // Chunks must end on a multiple of 4, and JSON allows spaces as padding. The size is unsigned,
    // so its negation modulo 4 is what is missing: 5 bytes get 3 spaces, 8 get none.
    const std::string description = input + std::string(-input.size() % 4, ' ');
    std::string bytes = std::string(sound).replace(kDescriptionOffset, soundLength, description);
    const auto store = [&](std::size_t offset, std::uint32_t length) { std::memcpy(&bytes[offset], &length, 4); };
    // Both lengths have to follow the new description: the whole container's at 8 and the chunk's
    // at 12. The binary chunk behind it moves along unchanged.
    store(8, bytes.size());
    store(kDescriptionOffset - 8, description.size());
    return bytes;
}

// The reverse of `Contained`, for complete containers only, as it reads the length without
// checking the size.
std::string DescriptionOf(const std::string& bytes) {
    std::uint32_t length = 0;
    std::memcpy(&length, &bytes[kDescriptionOffset - 8], 4);
    return bytes.substr(kDescriptionOffset, length);
}

void CheckNodes(const ModelData& model, const std::vector<ModelData::Node>& nodes) {
    for (const ModelData::Node& node : nodes) {
        // A node without a shape is fine; an index has to be below the number of shapes.
        Require(!node.shape || *node.shape < model.shapes.size(), "a node's shape exists");
        CheckNodes(model, node.children);
    }
}

class Models : public Fuzzer {
public:
    std::vector<std::string> Seeds() override {
        const Pack::GlbWriter painted = With(AnimatedModel(), "/materials/0", R"({"alphaMode": "MASK",
            "alphaCutoff": 0.5, "doubleSided": true, "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}})");
        // Two primitives that share their vertices, integers written as floats, and a skin.
        Pack::GlbWriter shared = SquareModel();
        shared.description["meshes"][0]["primitives"].push_back({{"attributes", {{"POSITION", 0}}}, {"indices", 1.0}});
        shared.description["accessors"][1]["count"] = 6.0;
        shared.description["skins"] = {{{"joints", {1}}}};
        // Offers both forms of input, so the search can damage the container as well as the JSON
        // inside.
        return {SquareModel().Finish(), AnimatedModel().Finish(), DescriptionOf(painted.Finish()),
                LenientSquareModel().Finish(), DescriptionOf(shared.Finish())};
    }

    bool Feed(const std::string& input) override {
        ModelData model;
        try {
            model = ImportGltf(Contained(input));
        } catch (const std::exception&) {
            return false;
        }
        for (const ModelData::Scene& scene : model.scenes) CheckNodes(model, scene.roots);
        for (const ModelData::Surface& surface : model.surfaces)
            Require(!surface.picture || *surface.picture < model.pictures.size(), "a surface's picture exists");
        for (const ModelData::Shape& shape : model.shapes) {
            for (const std::size_t surface : shape.surfaces)
                Require(surface < model.surfaces.size(), "a shape's surface exists");
            // Building the tree and casting a ray makes it read the mesh's vertices and indices,
            // where a bad index would show. Whether the ray hits does not matter.
            TriangleTree(*shape.mesh).Raycast({{0, 0, -5}, {0, 0, 1}});
        }
        return true;
    }
};

}  // namespace

std::unique_ptr<Fuzzer> Fuzzer::Create() {
    return std::make_unique<Models>();
}

}  // namespace Kiln::Testing
