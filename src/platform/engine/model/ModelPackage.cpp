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
    material->SetKeyword(LitShading::kEmission, surface.emission != Color::Black());
    material->SetKeyword(LitShading::kAlphaCut, surface.alpha == ModelData::Alpha::Cut);
    material->SetKeyword(LitShading::kAlphaBlend, surface.alpha == ModelData::Alpha::Blend);
    material->SetKeyword(LitShading::kDoubleSided, surface.doubleSided);
    if (surface.picture) material->SetMainTexture(textures[*surface.picture]);
    return material;
}

template <class T>
void DestroyEach(std::vector<Ref<T>>& objects) {
    for (const Ref<T>& object : std::exchange(objects, {})) Destroy(object);
}

}  // namespace

Ref<ModelPackage> ModelPackage::LoadFromFile(const Path& file) {
    // Reading a pipe or a device might never end.
    if (!Files::Exists(file)) throw ModelError("there is no such file");
    return New<ModelPackage>(ImportGltf(Files::Read(file, kMaxFileSize)));
}

ModelPackage::ModelPackage(ModelData given) : data(std::move(given)) {
    for (ModelData::Picture& picture : data.pictures) textures.push_back(MakeTexture(std::move(picture)));
    for (const ModelData::Surface& surface : data.surfaces) materials.push_back(MakeMaterial(surface, textures));
    for (const ModelData::Shape& shape : data.shapes) meshes.push_back(New<Mesh>(shape.mesh));
}

Ref<SceneObject> ModelPackage::LoadTemplate(std::string_view name) {
    const auto scene = std::ranges::find(data.scenes, name, &ModelData::Scene::name);
    if (scene == data.scenes.end()) throw ModelError(fmt::format("the model has no scene \"{}\"", name));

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
        for (const std::size_t surface : data.shapes[*node.shape].surfaces) partMaterials.push_back(materials[surface]);
        object->AddComponent<MeshRenderer>()->SetMesh(meshes[*node.shape], std::move(partMaterials));
        object->AddComponent<MeshCollider>()->SetMesh(meshes[*node.shape]);
    }
    for (const ModelData::Node& child : node.children) AddNode(child, place);
}

void ModelPackage::ReleaseFileData() {
    DestroyEach(templates);
    data = {};
}

void ModelPackage::OnTearDown() {
    ReleaseFileData();
    DestroyEach(meshes);
    DestroyEach(materials);
    DestroyEach(textures);
}

}  // namespace Kiln
