/*
 * Turns a Model element into a binary glTF file with sculpted meshes, a node tree, clips and an
 * animator description. ModelBuilder walks the children in document order: nodes gather their
 * lumps and reserve a mesh, and clips refer to nodes that were added before them. After the walk,
 * the reserved meshes are sculpted in parallel and then written one after another. Nodes, lumps
 * and animation keys all compute their positions and turns through Placement.
 */
#include <fmt/format.h>

#include <glm/gtc/color_space.hpp>
#include <glm/gtc/quaternion.hpp>

#include "pack/Clay.h"
#include "pack/Generators.h"
#include "pack/GlbWriter.h"
#include "pack/Job.h"

namespace Kiln::Pack {
namespace {

using glm::vec3;
using nlohmann::json;

vec3 VectorOf(pugi::xml_node element, const char* attribute, float fallback) {
    const std::vector<double> numbers = NumbersOf(element, attribute, 3);
    return numbers.empty() ? vec3(fallback) : vec3(numbers[0], numbers[1], numbers[2]);
}

vec3 ColorOf(pugi::xml_node element) {
    const std::string text = element.attribute("color").as_string("#ffffff");
    // Only lower-case digits pass. "#ff8000" is read as 255, 128 and 0, which become 1, about 0.5
    // and 0; these are still sRGB values.
    if (text.size() != 7 || text[0] != '#' || text.find_first_not_of("0123456789abcdef", 1) != std::string::npos) {
        throw SourceError(PlaceOf(element), "color: \"#rrggbb\" is expected");
    }
    const unsigned long bits = std::stoul(text.substr(1), nullptr, 16);
    return vec3(bits >> 16, bits >> 8 & 0xFF, bits & 0xFF) / 255.0f;
}

struct Placement {
    /// With the element's own "at" and "turn" applied inside it.
    Placement Then(pugi::xml_node element) const {
        // The outer turn acts on the element's offset, but the element's own turn, in degrees,
        // does not. From (1, 0, 0) with a quarter turn about y, an "at" of 0 0 2 lands at (3, 0,
        // 0).
        return {at + turn * VectorOf(element, "at", 0), turn * glm::quat(glm::radians(VectorOf(element, "turn", 0)))};
    }

    std::vector<float> Translation() const { return {at.x, at.y, at.z}; }
    // glTF wants w last, whereas the constructor of glm::quat takes it first.
    std::vector<float> Rotation() const { return {turn.x, turn.y, turn.z, turn.w}; }

    vec3 at{0};
    glm::quat turn{1, 0, 0, 0};
};

Lump LumpOf(pugi::xml_node element, const Placement& around) {
    static const std::map<std::string, Lump::Use> kUses = {
        {"Add", Lump::Use::Add}, {"Cut", Lump::Use::Cut}, {"Paint", Lump::Use::Paint}};
    const auto use = kUses.find(element.name());
    if (use == kUses.end()) throw SourceError(PlaceOf(element), fmt::format("<{}> is unknown", element.name()));
    ExpectElement(element, use->first, "at turn radii stretch blend color");
    const Placement place = around.Then(element);
    return {use->second,
            glm::translate(glm::mat4(1), place.at) * glm::mat4_cast(place.turn),
            VectorOf(element, "radii", 1),
            VectorOf(element, "stretch", 0),
            static_cast<float>(NumberOf(element, "blend", 0)),
            ColorOf(element)};
}

json AnimatorLayerOf(pugi::xml_node element) {
    json layer = {{"name", RequiredText(element, "name")}};
    for (const pugi::xml_node state : element.children()) {
        ExpectElement(state, "State", "name clip when is");
        const std::string name = RequiredText(state, "name");
        // Each state also gets one transition that leads to it, with the condition that the
        // parameter in "when" has the value of "is", or 1 without it.
        const json condition = {{"parameter", RequiredText(state, "when")}, {"value", NumberOf(state, "is", 1)}};
        layer["states"].push_back({{"name", name}, {"clip", state.attribute("clip").value()}});
        layer["transitions"].push_back({{"to", name}, {"conditions", json::array({condition})}});
    }
    return layer;
}

// Serves a single Build, since the writer, the node names and the bodies accumulate over the call.
class ModelBuilder {
public:
    std::string Build(pugi::xml_node model) {
        ExpectElement(model, "Model", "scene");
        json scene = {{"name", RequiredText(model, "scene")}};
        for (const pugi::xml_node element : model.children()) {
            const std::string_view tag = element.name();
            if (tag == "Clip") {
                AddClip(element);
            } else if (tag == "Parameter") {
                scene["extras"]["animator"]["parameters"].push_back(
                    {{"name", RequiredText(element, "name")}, {"type", RequiredText(element, "type")}});
            } else if (tag == "Layer") {
                scene["extras"]["animator"]["layers"].push_back(AnimatorLayerOf(element));
            } else {
                scene["nodes"].push_back(AddNode(element, {}));
            }
        }
        glb.description["scene"] = glb.Add("scenes", scene);
        // Fills the meshes that were reserved during the loop, so it has to come after the loop
        // and before Finish.
        AddSkins();
        return glb.Finish();
    }

private:
    struct Contents {
        std::vector<Lump> lumps;
        std::vector<int> children;
    };

    struct KnownNode {
        int index;
        Placement rest;
    };

    // Adds the nodes inside first, because this node's description needs their indices. Names must
    // be unique in the whole model, as clips find their nodes by name.
    int AddNode(pugi::xml_node element, const Placement& around) {
        ExpectElement(element, "Node", "name at turn detail roughness");
        const std::string name = RequiredText(element, "name");
        const Placement rest = around.Then(element);
        Contents contents;
        // Starts from an empty placement: the contents are relative to this node, whose own
        // position and turn go into its translation and rotation.
        Gather(element, {}, contents);

        json node = {{"name", name}, {"translation", rest.Translation()}, {"rotation", rest.Rotation()}};
        if (!contents.children.empty()) node["children"] = contents.children;
        if (!contents.lumps.empty()) node["mesh"] = AddMesh(element, contents.lumps);
        const int index = glb.Add("nodes", node);
        if (!nodes.try_emplace(name, index, rest).second) throw SourceError(PlaceOf(element), "the name is taken");
        return index;
    }

    void Gather(pugi::xml_node parent, const Placement& around, Contents& contents) {
        for (const pugi::xml_node element : parent.children()) {
            const std::string_view tag = element.name();
            if (tag == "Node") {
                contents.children.push_back(AddNode(element, around));
            } else if (tag == "Place") {
                ExpectElement(element, tag, "at turn");
                // A Place makes no node; its placement is folded into what it holds. A Node at 0
                // 0.5 0 inside a Place at 0 1 0 gets the translation (0, 1.5, 0).
                Gather(element, around.Then(element), contents);
            } else {
                contents.lumps.push_back(LumpOf(element, around));
            }
        }
    }

    /// The mesh is sculpted later, with the others.
    int AddMesh(pugi::xml_node element, const std::vector<Lump>& lumps) {
        // The empty object reserves an index, which the node needs at once. AddSkins later
        // replaces it with the real mesh.
        const int mesh = glb.Add("meshes", json::object());
        bodies.push_back({mesh, lumps, static_cast<float>(NumberOf(element, "detail", 0.05)),
                          NumberOf(element, "roughness", 1), PlaceOf(element)});
        return mesh;
    }

    /// Sculpting takes most of the time, so the meshes are sculpted side by side.
    void AddSkins() {
        std::vector<Skin> skins(bodies.size());
        ForEachInParallel(bodies.size(), [&](std::size_t index) {
            try {
                // Each call writes to its own element of `skins` and leaves `glb` alone, so no
                // lock is needed.
                skins[index] = Sculpt(bodies[index].lumps, bodies[index].detail);
            } catch (const std::invalid_argument& error) {
                throw SourceError(bodies[index].place, error.what());
            }
        });
        // The writer is filled in index order by one thread, so the file does not depend on which
        // mesh was finished first.
        for (std::size_t index = 0; index < bodies.size(); ++index) {
            Skin& skin = skins[index];
            // glTF takes vertex colours as linear values, while the lumps were given sRGB ones.
            for (vec3& color : skin.colors) color = glm::convertSRGBToLinear(color);
            const json finish = {{"metallicFactor", 0}, {"roughnessFactor", bodies[index].roughness}};
            const json primitive = {{"attributes",
                                     {{"POSITION", AddVectors(skin.positions)},
                                      {"NORMAL", AddVectors(skin.normals)},
                                      {"COLOR_0", AddVectors(skin.colors)}}},
                                    {"indices", glb.AddIndices(skin.indices)},
                                    {"material", glb.Add("materials", {{"pbrMetallicRoughness", finish}})}};
            glb.description["meshes"][bodies[index].mesh] = {{"primitives", json::array({primitive})}};
        }
    }

    int AddVectors(const std::vector<vec3>& vectors) {
        std::vector<float> numbers;
        for (const vec3 vector : vectors) numbers.insert(numbers.end(), {vector.x, vector.y, vector.z});
        return glb.AddFloats(numbers, 3);
    }

    void AddClip(pugi::xml_node clip) {
        json animation = {{"name", RequiredText(clip, "name")}};
        for (const pugi::xml_node track : clip.children()) {
            ExpectElement(track, "Track", "node path");
            const auto node = nodes.find(RequiredText(track, "node"));
            if (node == nodes.end()) throw SourceError(PlaceOf(track), "no earlier node has that name");
            const std::string path = RequiredText(track, "path");
            // The sampler is pushed right after the channel, so the present size is its index.
            // With the two statements swapped, the index would be one too high.
            animation["channels"].push_back({{"sampler", animation["samplers"].size()},
                                             {"target", {{"node", node->second.index}, {"path", path}}}});
            animation["samplers"].push_back(AddKeys(track, path, node->second.rest));
        }
        glb.Add("animations", animation);
    }

    /// Cubic keys with level tangents, so that each motion eases in and out.
    json AddKeys(pugi::xml_node track, const std::string& path, const Placement& rest) {
        if (!track.first_child()) throw SourceError(PlaceOf(track), "a track needs a key");
        // An unknown path gets past this line with a width of 3, but KeyValue refuses it, and that
        // runs at least once because a key is required.
        const int width = path == "rotation" ? 4 : 3;
        std::vector<float> times;
        std::vector<float> values;
        for (const pugi::xml_node key : track.children()) {
            ExpectElement(key, "Key", "time at turn scale");
            times.push_back(static_cast<float>(NumberOf(key, "time", 0)));
            const std::vector<float> value = KeyValue(key, path, rest);
            // A cubic key consists of an in-tangent, the value and an out-tangent. A translation
            // of 0 1 0 is thus written as nine floats: 0 0 0, 0 1 0, 0 0 0.
            values.insert(values.end(), width, 0);
            values.insert(values.end(), value.begin(), value.end());
            values.insert(values.end(), width, 0);
        }
        return {{"input", glb.AddFloats(times, 1)},
                {"output", glb.AddFloats(values, width)},
                {"interpolation", "CUBICSPLINE"}};
    }

    static std::vector<float> KeyValue(pugi::xml_node key, const std::string& path, const Placement& rest) {
        // Moves and turns are applied inside the rest pose, so a key without "at" or "turn" gives
        // the rest pose itself. From an unturned rest at (0, 1, 0), an "at" of 0 0.5 0 gives (0,
        // 1.5, 0). A scale is taken as it stands.
        if (path == "translation") return rest.Then(key).Translation();
        if (path == "rotation") return rest.Then(key).Rotation();
        if (path != "scale") throw SourceError(PlaceOf(key.parent()), "path: translation, rotation or scale");
        const vec3 scale = VectorOf(key, "scale", 1);
        return {scale.x, scale.y, scale.z};
    }

    struct Body {
        int mesh;
        std::vector<Lump> lumps;
        float detail;
        double roughness;
        std::string place;
    };

    GlbWriter glb;
    std::map<std::string, KnownNode> nodes;
    std::vector<Body> bodies;
};

}  // namespace

void GenerateModel(Job& job) {
    const pugi::xml_document source = job.ReadXml();
    const pugi::xml_node model = source.document_element();
    // ToText drops the places, so the text given to Cached stays the same when elements merely
    // move to other lines. Build gets the element that still has them, for its errors.
    job.EmitBuiltinFile(job.AddressOf(job.Name()),
                        job.Cached(ToText(model), [&] { return ModelBuilder().Build(model); }));
}

}  // namespace Kiln::Pack
