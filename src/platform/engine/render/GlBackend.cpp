/*
 * Draws each recorded pass from one vertex array whose two buffers are refilled for that pass.
 * `Submit` resets the state, uploads all vertices and indices at once and then runs the calls in
 * their recorded order. An ordinary call looks up its program, binds its textures, sets the
 * stencil and draws its range of indices, while a custom call runs code of its own on a freshly
 * reset context. Blending and masks come from `ResetGlState`, so whatever changes them must put
 * them back before the next ordinary call.
 */
#include "platform/engine/render/GlBackend.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstddef>

#include "platform/base/Guard.h"
#include "platform/engine/render/Material.h"

namespace Kiln {
namespace {

// Positions pass through as clip coordinates, so they have to be transformed before they are
// recorded. The slot is flat, because `Pick` compares it for equality and interpolation could
// spoil that. The locations are those that the constructor declares.
constexpr std::string_view kVertexSource = R"(
layout(location = 0) in vec4 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
layout(location = 3) in float slot;
out vec2 fragmentUv;
out vec4 fragmentColor;
flat out float fragmentSlot;
void main() {
    gl_Position = position;
    fragmentUv = uv;
    fragmentColor = color;
    fragmentSlot = slot;
})";

// Takes the place of a shader's source when a call has no material. A shader's source has to
// define `Shade` with this signature, since `main` calls it.
constexpr std::string_view kPlainShade = "vec4 Shade(vec4 texel, vec4 color, vec2 uv) { return texel * color; }";

// Slot n reads texture n - 1: slot 2 reads `texture1`. A slot that matches none, such as 0, leaves
// the texel white, so that the colour alone counts. A mask discards what is less than half opaque,
// because a discarded pixel leaves the stencil as it was.
constexpr std::string_view kFragmentSource = R"(
in vec2 fragmentUv;
in vec4 fragmentColor;
flat in float fragmentSlot;
uniform sampler2D texture0, texture1, texture2, texture3;
out vec4 result;

// The software driver samples for every pixel, wanted or not. Unwanted samples go to one texel, which stays cached.
vec4 Pick(sampler2D source, float slot, vec4 otherwise) {
    bool wanted = fragmentSlot == slot;
    vec4 texel = texture(source, fragmentUv * float(wanted));
    return wanted ? texel : otherwise;
}

void main() {
    vec4 texel = vec4(1.0);
#if TEXTURES > 0
    texel = Pick(texture0, 1.0, texel);
#endif
#if TEXTURES > 1
    texel = Pick(texture1, 2.0, texel);
#endif
#if TEXTURES > 2
    texel = Pick(texture2, 3.0, texel);
#endif
#if TEXTURES > 3
    texel = Pick(texture3, 4.0, texel);
#endif
    result = Shade(texel, fragmentColor, fragmentUv);
#if GREY
    result.rgb = vec3(dot(result.rgb, vec3(0.299, 0.587, 0.114)));
#endif
#if FORMS_MASK
    if (result.a < 0.5) discard;
#endif
})";

// GL takes an offset into the bound buffer through a pointer parameter.
const void* AsOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Whatever is not a float is normalised: a colour byte of 255 reaches the shader as 1.0. The
// pointer refers to the buffer bound to `GL_ARRAY_BUFFER` at this moment.
void DeclareAttribute(GLuint location, GLint size, GLenum type, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, type, type != GL_FLOAT, sizeof(GpuVertex), AsOffset(offset));
}

// A call that writes bits forms a mask: it leaves the colours alone and stores `value` in those
// bits wherever it draws. One that only tests draws where the tested bits equal those of `value`:
// with tested bits 1 and value 3, a stencil of 5 passes, since both have the lowest bit set.
void ApplyStencil(StencilUse use) {
    const bool writes = use.writtenBits != 0;
    glColorMask(!writes, !writes, !writes, !writes);
    if (!writes && use.testedBits == 0) return glDisable(GL_STENCIL_TEST);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(use.writtenBits);
    glStencilFunc(writes ? GL_ALWAYS : GL_EQUAL, use.value, use.testedBits);
    glStencilOp(GL_KEEP, GL_KEEP, writes ? GL_REPLACE : GL_KEEP);
}

}  // namespace

// The vertex array remembers the attributes and the index buffer, so one declaration serves all
// passes. It is unbound at the end so that later GL code cannot change it.
GlBackend::GlBackend() {
    glBindVertexArray(vertexArray.Id());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.Id());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer.Id());
    DeclareAttribute(0, 4, GL_FLOAT, offsetof(GpuVertex, x));
    DeclareAttribute(1, 2, GL_FLOAT, offsetof(GpuVertex, u));
    DeclareAttribute(2, 4, GL_UNSIGNED_BYTE, offsetof(GpuVertex, color));
    DeclareAttribute(3, 1, GL_FLOAT, offsetof(GpuVertex, slot));
    glBindVertexArray(0);
}

int GlBackend::Submit(const Batcher::Recording& pass, PixelArea viewport) {
    if (pass.calls.empty()) return 0;
    // Must precede the clear, which obeys the scissor and the write masks that the host may have
    // left.
    ResetGlState();
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    const bool usesDepth = std::ranges::any_of(pass.calls, [](const DrawCall& call) { return bool(call.custom); });
    // Clearing both is much cheaper than clearing one, since they share their memory.
    if (usesDepth || pass.usesStencil) glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    // Also binds the vertex array that `Draw` relies on.
    Upload(pass);
    for (const DrawCall& call : pass.calls) call.custom ? RunCustom(call) : Draw(call);

    // The host must not be able to change our vertex array, nor find its own drawing masked.
    glBindVertexArray(0);
    // This binding is not part of the vertex array, so it has to be undone separately.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    ResetGlState();
    return static_cast<int>(pass.calls.size());
}

// The entry is made before compiling. If that throws, it stays empty, and later calls with the
// same variant get null without compiling again.
const GlProgram* GlBackend::ProgramFor(const Variant& variant) {
    const auto [entry, isNew] = programs.try_emplace(variant);
    std::optional<GlProgram>& program = entry->second;
    if (isNew) {
        Guard("Compiling a shader", [&] {
            const std::string_view shade = variant.shader ? variant.shader->source : kPlainShade;
            // `{:d}` writes a flag as 0 or 1, which `#if` can evaluate, and not as "true". Two
            // textures in grey give `TEXTURES 2`, `GREY 1` and `FORMS_MASK 0`. The shade goes
            // before the main source because GLSL needs a function declared before its use.
            program.emplace(kVertexSource,
                            fmt::format("#define TEXTURES {}\n#define GREY {:d}\n#define FORMS_MASK {:d}\n{}\n{}",
                                        variant.textureCount, variant.grey, variant.formsMask, shade, kFragmentSource));
            // `glUniform1i` acts on the program in use. The program keeps the units, so setting
            // them once is enough.
            program->Use();
            for (int unit = 0; unit < variant.textureCount; ++unit) {
                glUniform1i(program->Location(fmt::format("texture{}", unit)), unit);
            }
        });
    }
    return program ? &*program : nullptr;
}

void GlBackend::Upload(const Batcher::Recording& pass) {
    glBindVertexArray(vertexArray.Id());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.Id());
    // Replaces the whole store, so that draws still pending keep the old data. The index buffer
    // needs no binding of its own, as it came with the vertex array.
    glBufferData(GL_ARRAY_BUFFER, std::span(pass.vertices).size_bytes(), pass.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, std::span(pass.indices).size_bytes(), pass.indices.data(), GL_STREAM_DRAW);
}

void GlBackend::Draw(const DrawCall& call) {
    const CallState& state = call.state;
    const Shader* shader = state.material ? &state.material->GetShader() : nullptr;
    const GlProgram* program = ProgramFor({shader, call.textureCount, state.grey, state.stencil.writtenBits != 0});
    if (!program) return;
    program->Use();
    // Materials with the same shader can share a program, which keeps its uniforms between draws,
    // so they are set for each call.
    if (state.material) program->SetProperties(*state.material);
    for (int unit = 0; unit < call.textureCount; ++unit) call.textures[unit]->Bind(unit);
    ApplyStencil(state.stencil);
    // The offset counts bytes: a call that starts at index 6 starts at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(call.indexCount), GL_UNSIGNED_INT,
                   AsOffset(call.firstIndex * sizeof(uint32_t)));
}

void GlBackend::RunCustom(const DrawCall& call) {
    // Unbound so that the custom code cannot change our attributes, and bound again below for the
    // calls that follow. The program and textures need no such care, because `Draw` sets those it
    // uses.
    glBindVertexArray(0);
    ResetGlState();
    glEnable(GL_DEPTH_TEST);
    Guard("A custom draw", [&] { call.custom(); });
    ResetGlState();
    glBindVertexArray(vertexArray.Id());
}

}  // namespace Kiln
