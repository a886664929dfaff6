/*
 * Keeps a shader, a texture, keywords and named values for drawing. Each value is stored as a
 * Vec4, whether it was set as a float, a vector or a colour, so the typed accessors all end in
 * GetVector and SetVector.
 */
#include "platform/engine/render/Material.h"

#include "platform/engine/render/Redraw.h"

namespace Kiln {

Material::Material(const Shader* shader)
    : shader(shader ? shader : &Shader::Default()), properties{{std::string(kColorProperty), Vec4(1)}} {}

Ref<Material> Material::Clone() const {
    const Ref<Material> copy = New<Material>(shader);
    copy->name = name;
    copy->mainTexture = mainTexture;
    copy->properties = properties;
    copy->keywords = keywords;
    return copy;
}

// Only the address is kept, so the shader has to outlive the material.
void Material::SetShader(const Shader& value) {
    SetVisibleValue(shader, &value);
}

void Material::SetMainTexture(Ref<Texture> value) {
    SetVisibleValue(mainTexture, std::move(value));
}

Vec4 Material::GetVector(std::string_view property) const {
    const auto found = properties.find(property);
    return found == properties.end() ? Vec4(0) : found->second;
}

Color Material::GetColor(std::string_view property) const {
    const Vec4 value = GetVector(property);
    return {value.r, value.g, value.b, value.a};
}

// A new property starts at 0, which is what GetVector reported for it before.
void Material::SetVector(std::string_view property, Vec4 value) {
    SetVisibleValue(properties.try_emplace(std::string(property), 0).first->second, value);
}

void Material::SetColor(std::string_view property, Color value) {
    SetVector(property, {value.r, value.g, value.b, value.a});
}

// Enabling a keyword twice requests one redraw, as the second call changes nothing.
void Material::SetKeyword(std::string_view keyword, bool enabled) {
    const bool changed = enabled ? keywords.emplace(keyword).second : keywords.erase(std::string(keyword)) > 0;
    if (changed) Screen::RequestRedraw();
}

}  // namespace Kiln
