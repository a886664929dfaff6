/*
 * Compiles and links two sources into a program and then lists its active uniforms with their
 * locations and types. Later lookups read that list and do not ask GL again. A failure throws from
 * the constructor, where the `GlName` member already owns the program and deletes it. `Use` has to
 * come before `SetProperties`, because uniforms are set on the program in use.
 */
#include "platform/engine/render/GlProgram.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include <stdexcept>

#include "platform/engine/render/Material.h"

namespace Kiln {
namespace {

// The version has to come first in a shader. A fragment shader has no default precision for
// floats, and `sampler2D` would default to low.
constexpr std::string_view kPreamble = "#version 300 es\nprecision highp float;\nprecision highp sampler2D;\n";
constexpr GLsizei kMaxMessageLength = 1024;

void Attach(GLuint program, GLenum stage, std::string_view source) {
    // Lengths are passed along because a `string_view` need not end with a zero.
    const GLchar* pieces[] = {kPreamble.data(), source.data()};
    const GLint lengths[] = {static_cast<GLint>(kPreamble.size()), static_cast<GLint>(source.size())};
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 2, pieces, lengths);
    glCompileShader(shader);

    GLint compiled = GL_FALSE;
    char message[kMaxMessageLength] = {};
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    glGetShaderInfoLog(shader, kMaxMessageLength, nullptr, message);
    glAttachShader(program, shader);
    // An attached shader is only marked here and goes when the program does. Doing this before the
    // throw means that a failed compilation leaves no shader behind.
    glDeleteShader(shader);
    if (!compiled) throw std::runtime_error(fmt::format("A shader does not compile: {}", message));
}

void Link(GLuint program) {
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    char message[kMaxMessageLength] = {};
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    glGetProgramInfoLog(program, kMaxMessageLength, nullptr, message);
    if (!linked) throw std::runtime_error(fmt::format("A shader does not link: {}", message));
}

}  // namespace

GlProgram::GlProgram(std::string_view vertexSource, std::string_view fragmentSource) : program(GlName::Kind::Program) {
    Attach(program.Id(), GL_VERTEX_SHADER, vertexSource);
    Attach(program.Id(), GL_FRAGMENT_SHADER, fragmentSource);
    Link(program.Id());

    GLint count = 0;
    glGetProgramiv(program.Id(), GL_ACTIVE_UNIFORMS, &count);
    // Uniforms that the linker dropped as unused are not listed, so `Location` gives -1 for them.
    // `glUniform` calls ignore that location, and callers need no check.
    for (GLint index = 0; index < count; ++index) {
        char name[128] = {};
        GLint length = 0;
        GLenum type = 0;
        glGetActiveUniform(program.Id(), index, sizeof name, nullptr, &length, &type, name);
        uniforms[name] = {glGetUniformLocation(program.Id(), name), type};
    }
}

void GlProgram::Use() const {
    glUseProgram(program.Id());
}

int GlProgram::Location(std::string_view uniform) const {
    const auto found = uniforms.find(uniform);
    return found == uniforms.end() ? -1 : found->second.location;
}

void GlProgram::SetProperties(const Material& material) const {
    for (const auto& [name, uniform] : uniforms) {
        // Leaves the samplers `texture0` to `texture3` with the units they were given.
        if (!name.starts_with('_')) continue;
        const Vec4 value = material.GetVector(name);
        // A float takes the first component: a property of (0.5, 0, 0, 0) sets 0.5. Uniforms of
        // other types keep their values.
        if (uniform.type == GL_FLOAT) glUniform1f(uniform.location, value.x);
        if (uniform.type == GL_FLOAT_VEC4) glUniform4f(uniform.location, value.x, value.y, value.z, value.w);
    }
}

}  // namespace Kiln
