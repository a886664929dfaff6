#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/engine/render/Shader.h"
#include "platform/engine/render/Texture.h"

namespace Kiln {

/// A shader with values for its named properties. An unset property reads as 0, but "_Color" as white.
class Material : public Object {
public:
    /// Null: the default shader.
    explicit Material(const Shader* shader = nullptr);

    Ref<Material> Clone() const;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const Shader& GetShader() const { return *shader; }
    void SetShader(const Shader& value);

    /// Used for geometry that brings no texture of its own.
    const Ref<Texture>& MainTexture() const { return mainTexture; }
    void SetMainTexture(Ref<Texture> value);

    float GetFloat(std::string_view property) const { return GetVector(property).x; }
    Vec4 GetVector(std::string_view property) const;
    Color GetColor(std::string_view property = kColorProperty) const;
    void SetFloat(std::string_view property, float value) { SetVector(property, {value, 0, 0, 0}); }
    void SetVector(std::string_view property, Vec4 value);
    void SetColor(std::string_view property, Color value);
    /// The main colour, which tints whatever is drawn.
    void SetColor(Color value) { SetColor(kColorProperty, value); }

    /// Switches that a renderer with a program of its own reads, such as "_EMISSION".
    bool IsKeywordEnabled(std::string_view keyword) const { return keywords.contains(keyword); }
    void SetKeyword(std::string_view keyword, bool enabled);

private:
    static constexpr std::string_view kColorProperty = "_Color";

    std::string name;
    const Shader* shader;
    Ref<Texture> mainTexture;
    std::map<std::string, Vec4, std::less<>> properties;
    std::set<std::string, std::less<>> keywords;
};

}  // namespace Kiln
