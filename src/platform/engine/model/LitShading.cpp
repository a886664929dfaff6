/*
 * Sets up the GL program, uniforms and state for drawing a lit mesh. Use picks a Variant from the
 * material, and ProgramFor compiles its program on first need and keeps it in the shared map. Use
 * then fills in the material, the matrices and, through SetLighting, the light, and ends with
 * culling, blending and depth writes. The caller draws afterwards, while that program and state
 * are still current.
 */
#include "platform/engine/model/LitShading.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/base/PerModule.h"
#include "platform/engine/model/Light.h"
#include "platform/engine/render/GlProgram.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/scene/SceneObject.h"

namespace Kiln::LitShading {
namespace {

// The locations are those of `Mesh::Attribute`.
constexpr std::string_view kVertexSource = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in vec4 color;
uniform mat4 toClip;
uniform mat3 normalToWorld;
uniform vec4 baseColor;
out vec3 worldNormal;
out vec2 surfaceUv;
out vec4 surfaceColor;
void main() {
    gl_Position = toClip * vec4(position, 1.0);
    worldNormal = normalToWorld * normal;
    surfaceUv = uv;
    surfaceColor = color * baseColor;
})";

// The texel is divided by its alpha to undo premultiplication, with 0.001 guarding against zero,
// and a blended pixel is multiplied by alpha again at the end. The highlight is sharp: at gloss 1,
// mirroring 1 gives 1, but 0.9 gives 0.9 / 21.7, about 0.04, before squaring.
constexpr std::string_view kFragmentSource = R"(
in vec3 worldNormal;
in vec2 surfaceUv;
in vec4 surfaceColor;
uniform sampler2D picture;
uniform vec3 ambient, light, toLight, halfway, emission;
uniform float _Gloss, _CutOff;
out vec4 pixel;
void main() {
    vec4 surface = surfaceColor;
#if TEXTURED
    vec4 texel = texture(picture, surfaceUv);
    surface *= vec4(texel.rgb / max(texel.a, 0.001), texel.a);
#endif
#if CUT
    if (surface.a < _CutOff) discard;
#endif
    vec3 normal = normalize(gl_FrontFacing ? worldNormal : -worldNormal);
    vec3 shade = surface.rgb * (ambient + light * max(dot(normal, toLight), 0.0));
    float mirroring = max(dot(normal, halfway), 0.0);
    float highlight = mirroring / mix(8.0 + 200.0 * _Gloss * _Gloss, 1.0, mirroring);
    shade += light * (_Gloss * highlight * highlight) + emission;
#if BLENDED
    pixel = vec4(min(shade, 1.0), 1.0) * surface.a;
#else
    pixel = vec4(shade, 1.0);
#endif
})";

/// What is compiled into a program, because a software driver pays for it at every pixel.
struct Variant {
    // The ordering lets a Variant be a map key.
    auto operator<=>(const Variant&) const = default;

    bool textured, cut, blended;
};

PerModule<std::map<Variant, GlProgram>> programs;

void ForgetPrograms() {
    // References from ProgramFor end here; the next use compiles anew.
    programs->clear();
}

const GlProgram& ProgramFor(Variant variant) {
    if (const auto known = programs->find(variant); known != programs->end()) return known->second;
    Graphics::ReleasingKept().Add(&ForgetPrograms);
    // {:d} writes a bool as 0 or 1, which #if can test; the default format would write true or
    // false.
    const std::string source = fmt::format("#define TEXTURED {:d}\n#define CUT {:d}\n#define BLENDED {:d}\n{}",
                                           variant.textured, variant.cut, variant.blended, kFragmentSource);
    return programs->try_emplace(variant, kVertexSource, source).first->second;
}

Vec3 Rgb(Color color) {
    return {color.r, color.g, color.b};
}

void Set(const GlProgram& program, std::string_view uniform, Vec3 value) {
    glUniform3fv(program.Location(uniform), 1, glm::value_ptr(value));
}

void SetLighting(const GlProgram& program, const Mat4& viewProjection) {
    const Light* light = Light::Current();
    // The depth row's direction points away from the viewer, so its negative points back. One
    // direction serves the whole view, even in perspective.
    const Vec3 toEye = -glm::normalize(Vec3(glm::row(viewProjection, 2)));
    // Without a light its colour is zero, so this only has to be a valid direction.
    const Vec3 toLight = light ? -light->Host().RawTransform().Forward() : toEye;
    const Vec3 between = toLight + toEye;
    Set(program, "ambient", Rgb(Graphics::AmbientLight()));
    Set(program, "light", light ? Rgb(light->GetColor()) * light->Intensity() : Vec3(0));
    Set(program, "toLight", toLight);
    // A light shining straight at the viewer makes the sum zero, which cannot be normalised. A
    // zero vector simply gives no highlight.
    Set(program, "halfway", between == Vec3(0) ? between : glm::normalize(between));
}

/// Unlike the inverse, the cofactors exist for a flattened matrix too.
glm::mat3 NormalMatrix(const glm::mat3& basis, bool isMirrored) {
    // For a scale of (1, 1, 0) only the third column, (0, 0, 1), remains, so a flat card keeps its
    // normal. The length does not matter, as the fragment shader normalises.
    const glm::mat3 cofactors(glm::cross(basis[1], basis[2]), glm::cross(basis[2], basis[0]),
                              glm::cross(basis[0], basis[1]));
    // A mirrored basis has a negative determinant, which turns the cofactors inward; the sign
    // undoes that.
    return isMirrored ? -cofactors : cofactors;
}

}  // namespace

void Use(const Material& material, Color tint, const Mat4& model, const Mat4& viewProjection) {
    const Variant variant{bool(material.MainTexture()), material.IsKeywordEnabled(kAlphaCut),
                          material.IsKeywordEnabled(kAlphaBlend)};
    const GlProgram& program = ProgramFor(variant);
    // Must come before the uniforms, since glUniform calls write to the program in use.
    program.Use();
    program.SetProperties(material);
    if (variant.textured) material.MainTexture()->Bind(0);

    const glm::mat3 basis(model);
    const bool isMirrored = glm::determinant(basis) < 0;
    const Color base = material.GetColor() * tint;
    glUniformMatrix4fv(program.Location("toClip"), 1, GL_FALSE, glm::value_ptr(viewProjection * model));
    glUniformMatrix3fv(program.Location("normalToWorld"), 1, GL_FALSE, glm::value_ptr(NormalMatrix(basis, isMirrored)));
    glUniform4f(program.Location("baseColor"), base.r, base.g, base.b, base.a);
    Set(program, "emission", material.IsKeywordEnabled(kEmission) ? Rgb(material.GetColor(kEmissionColor)) : Vec3(0));
    SetLighting(program, viewProjection);

    // Mirroring reverses the winding on screen: a scale of (-1, 1, 1) makes front faces
    // counter-clockwise.
    glFrontFace(isMirrored ? GL_CCW : GL_CW);
    // From here each state is set both ways, so nothing is left over from the previous draw.
    material.IsKeywordEnabled(kDoubleSided) ? glDisable(GL_CULL_FACE) : glEnable(GL_CULL_FACE);
    variant.blended ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    // A blended surface writes no depth, so it does not hide what is drawn behind it later.
    glDepthMask(!variant.blended);
}

}  // namespace Kiln::LitShading
