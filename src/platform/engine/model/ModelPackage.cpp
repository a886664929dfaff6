/*
 * Turns a model file into engine objects in two stages. The first reads and parses the file and
 * builds the ray trees, without making any engine object; the constructor then makes textures,
 * materials and meshes from the result. Indices in the data address these lists directly, so each
 * list keeps the order of its source. Templates are built on request from the kept scenes and
 * share those resources, until the file data is released.
 */
#include "platform/engine/model/ModelPackage.h"

#include <fmt/format.h>

#include "platform/engine/animation/Animator.h"
#include "platform/engine/model/LitShading.h"
#include "platform/engine/model/MeshCollider.h"
#include "platform/engine/model/MeshRenderer.h"

namespace Kiln {
namespace {

Ref<Texture> MakeTexture(ModelData::Picture picture) {
    const Ref<Texture> texture = New<Texture>(std::move(picture.pixels));
    texture->SetFilter(picture.filter);
    texture->SetWrap(picture.wrap);
    texture->MakeDrawOnly();
    return texture;
}

Ref<Material> MakeMaterial(const ModelData::Surface& surface, const std::vector<Ref<Texture>>& textures) {
    const Ref<Material> material = New<Material>();
    material->SetName(surface.name);
    material->SetColor(surface.color);
    material->SetColor(LitShading::kEmissionColor, surface.emission);
    material->SetFloat(LitShading::kGloss, surface.gloss);
    material->SetFloat(LitShading::kCutOff, surface.cutOff);
    // Black emission, the default of a surface, leaves the keyword off.
    material->SetKeyword(LitShading::kEmission, surface.emission != Color::Black());
    material->SetKeyword(LitShading::kAlphaCut, surface.alpha == ModelData::Alpha::Cut);
    material->SetKeyword(LitShading::kAlphaBlend, surface.alpha == ModelData::Alpha::Blend);
    material->SetKeyword(LitShading::kDoubleSided, surface.doubleSided);
    if (surface.picture) material->SetMainTexture(textures[*surface.picture]);
    return material;
}

ModelPackage::Imported WithTrees(ModelData data) {
    std::vector<TriangleTree> trees;
    trees.reserve(data.shapes.size());
    // Each tree keeps a reference to its `MeshData`. That object sits behind a shared pointer, so
    // it stays where it is when `data` is moved below.
    for (const ModelData::Shape& shape : data.shapes) trees.emplace_back(*shape.mesh);
    return {std::move(data), std::move(trees)};
}

template <class T>
void DestroyEach(std::vector<Ref<T>>& objects) {
    // The list is emptied before the first object is destroyed, so a second call, as when teardown
    // follows `ReleaseFileData`, finds nothing left to destroy.
    for (const Ref<T>& object : std::exchange(objects, {})) Destroy(object);
}

}  // namespace

ModelPackage::Imported ModelPackage::Import(const Path& file) {
    // Reading a pipe or a device might never end.
    if (!Files::Exists(file)) throw ModelError("there is no such file");
    std::string bytes;
    try {
        bytes = Files::Read(file, kMaxFileSize);
    } catch (const std::system_error& error) {
        if (error.code() == std::errc::file_too_large) {
            // The shift turns the limit of 67108864 bytes back into 64 MB.
            throw ModelError(fmt::format("the file is larger than {} MB", kMaxFileSize >> 20));
        }
        throw ModelError(fmt::format("the file cannot be read: {}", error.code().message()));
    }
    return WithTrees(ImportGltf(bytes, file.string()));
}

Ref<ModelPackage> ModelPackage::LoadFromFile(const Path& file) {
    return New<ModelPackage>(Import(file));
}

ModelPackage::ModelPackage(ModelData given) : ModelPackage(WithTrees(std::move(given))) {}

ModelPackage::ModelPackage(Imported imported) : data(std::move(imported.data)) {
    // Textures come first, because `MakeMaterial` looks them up by picture index. The pictures in
    // `data` are moved from here and must not be read again.
    for (ModelData::Picture& picture : data.pictures) textures.push_back(MakeTexture(std::move(picture)));
    for (const ModelData::Surface& surface : data.surfaces) materials.push_back(MakeMaterial(surface, textures));
    for (std::size_t shape = 0; shape < data.shapes.size(); ++shape) {
        meshes.push_back(New<Mesh>(data.shapes[shape].mesh, std::move(imported.trees[shape])));
    }
}

Ref<SceneObject> ModelPackage::LoadTemplate(std::string_view name) {
    // The first of several scenes with the same name wins. After `ReleaseFileData` the list is
    // empty, so every name ends in the error.
    const auto scene = std::ranges::find(data.scenes, name, &ModelData::Scene::name);
    if (scene == data.scenes.end()) throw ModelError(fmt::format("the model has no scene \"{}\"", name));

    // Stored before it is filled, so that the package still destroys it if a later step throws.
    // Each call makes a new template, even for a name that was loaded before.
    const Ref<SceneObject> root = templates.emplace_back(SceneObject::CreateTemplate(scene->name));
    for (const ModelData::Node& node : scene->roots) AddNode(node, root->GetTransform());
    if (scene->animator) root->AddComponent<Animator>()->SetController(scene->animator);
    return root;
}

void ModelPackage::AddNode(const ModelData::Node& node, const Ref<Transform>& parent) const {
    const Ref<SceneObject> object = SceneObject::Create(node.name, parent);
    const Ref<Transform> place = object->GetTransform();
    place->SetLocalPosition(node.pose.position);
    place->SetLocalRotation(node.pose.rotation);
    place->SetLocalScale(node.pose.scale);
    if (node.shape) {
        std::vector<Ref<Material>> partMaterials;
        // The shape's surfaces are listed by part, so the materials end up in the part order that
        // `MeshRenderer::SetMesh` expects.
        for (const std::size_t surface : data.shapes[*node.shape].surfaces) partMaterials.push_back(materials[surface]);
        object->AddComponent<MeshRenderer>()->SetMesh(meshes[*node.shape], std::move(partMaterials));
        object->AddComponent<MeshCollider>()->SetMesh(meshes[*node.shape]);
    }
    // Poses are relative to the parent node, hence the children hang below this node's transform.
    for (const ModelData::Node& child : node.children) AddNode(child, place);
}

void ModelPackage::ReleaseFileData() {
    // Meshes, materials and textures stay, since instances still draw with them.
    DestroyEach(templates);
    data = {};
}

void ModelPackage::OnTearDown() {
    // Users go before what they use: templates, then meshes, materials and at last the textures
    // that the materials refer to.
    ReleaseFileData();
    DestroyEach(meshes);
    DestroyEach(materials);
    DestroyEach(textures);
}

}  // namespace Kiln
