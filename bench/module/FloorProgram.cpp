// The least that a program with a layered screen can cost: the host's GL context, and three blended quads over the
// whole of it. For each count on standard input it draws that many frames, and answers with their median in
// milliseconds.

#include <iostream>
#include <stdexcept>

#include <GLES3/gl3.h>

#include "host/Window.h"
#include "support/Report.h"

namespace {

using KilnHost::kDesignHeight, KilnHost::kDesignWidth;

constexpr int kLayers = 3;

constexpr const char* kVertexShader = R"(#version 300 es
    out vec2 uv;
    void main() {
        uv = vec2(gl_VertexID & 1, gl_VertexID >> 1);
        gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
    })";

constexpr const char* kFragmentShader = R"(#version 300 es
    precision highp float;
    in vec2 uv;
    uniform sampler2D picture;
    out vec4 color;
    void main() { color = texture(picture, uv); })";

void UseProgram() {
    const GLuint program = glCreateProgram();
    for (const auto& [kind, source] :
         {std::pair{GL_VERTEX_SHADER, kVertexShader}, {GL_FRAGMENT_SHADER, kFragmentShader}}) {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
    }
    glLinkProgram(program);
    glUseProgram(program);
}

void UseTexture() {
    const std::vector<std::uint32_t> pixels(kDesignWidth * kDesignHeight, 0x802878C8);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kDesignWidth, kDesignHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void Draw() {
    glClear(GL_COLOR_BUFFER_BIT);
    for (int layer = 0; layer < kLayers; ++layer) glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glFinish();
}

}  // namespace

int main() try {
    const KilnHost::Window window(true);
    UseProgram();
    UseTexture();
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (int frames = 0; std::cin >> frames;) {
        const double seconds = Kiln::Bench::MedianSeconds(frames, Draw);
        if (glGetError() != GL_NO_ERROR) throw std::runtime_error("the driver refused a call");
        std::cout << seconds * 1000 << std::endl;
    }
} catch (const std::exception& error) {
    std::cerr << "kiln-floor: " << error.what() << '\n';
    return 1;
}
