#pragma once

#include "platform/base/Files.h"
#include "platform/engine/model/ModelData.h"
#include "platform/engine/model/TriangleTree.h"
#include "platform/engine/scene/SceneObject.h"

namespace Kiln {

class Material;
class Mesh;

/// A loaded model file. It owns the meshes, materials and textures of all that is instanced from it, which therefore
/// shows only until the package is destroyed. Main thread only.
class ModelPackage final : public Object {
public:
    /// The file's bytes are held while it is imported, and count against the import's budget of 96 MB, so a larger
    /// file would leave too little for what is built of it.
    static constexpr std::uint64_t kMaxFileSize = 64U << 20;

    /// A checked model, with the ray trees of its shapes, in their order.
    struct Imported {
        ModelData data;
        std::vector<TriangleTree> trees;
    };

    /// Reads and checks the whole file, on any thread. Throws `ModelError`, saying what is wrong with it.
    static Imported Import(const Path& file);

    /// `Import` and the package, at once.
    static Ref<ModelPackage> LoadFromFile(const Path& file);

    explicit ModelPackage(ModelData data);
    explicit ModelPackage(Imported imported);

    /// The template made of the scene of that name; its root carries the `Animator`, if the scene has one.
    /// Throws `ModelError` when there is no such scene, or after `ReleaseFileData`.
    Ref<SceneObject> LoadTemplate(std::string_view name);

    /// Frees the templates and what they are made from. Instances keep working.
    void ReleaseFileData();

protected:
    void OnTearDown() override;

private:
    void AddNode(const ModelData::Node& node, const Ref<Transform>& parent) const;

    ModelData data;
    std::vector<Ref<Texture>> textures;
    std::vector<Ref<Material>> materials;
    std::vector<Ref<Mesh>> meshes;
    std::vector<Ref<SceneObject>> templates;
};

}  // namespace Kiln
