#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/model/MeshData.h"
#include "platform/engine/model/Pose.h"
#include "platform/engine/render/Texture.h"

namespace Kiln {

/// A model file that is damaged, too large, or needs what the engine lacks.
class ModelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What a model file holds, in the engine's space and colours. Every index in it is valid. A plain value.
struct ModelData {
    enum class Alpha { Opaque, Cut, Blend };

    struct Picture {
        Bitmap pixels;
        TextureFilter filter = TextureFilter::Trilinear;
        TextureWrap wrap = TextureWrap::Repeat;
    };

    struct Surface {
        std::string name;
        Color color;
        Color emission = Color::Black();
        float gloss = 0;
        Alpha alpha = Alpha::Opaque;
        float cutOff = 0;
        bool doubleSided = false;
        std::optional<std::size_t> picture;
    };

    struct Shape {
        std::shared_ptr<const MeshData> mesh;
        std::vector<std::size_t> surfaces;  ///< One for each part.
    };

    struct Node {
        std::string name;
        Pose pose;
        std::optional<std::size_t> shape;
        std::vector<Node> children;
    };

    struct Scene {
        std::string name;
        std::vector<Node> roots;
        std::shared_ptr<const AnimatorController> animator;  ///< Null for none.
    };

    std::vector<Picture> pictures;
    std::vector<Surface> surfaces;
    std::vector<Shape> shapes;
    std::vector<Scene> scenes;
};

/// Reads a self-contained glTF 2.0 binary, as docs/models.md describes. Throws for any other bytes. Any thread.
/// `name`, the file's if it is known, goes into the warnings that the log gets.
ModelData ImportGltf(std::string_view bytes, std::string_view name = {});

}  // namespace Kiln
