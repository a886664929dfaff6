// The least that a program with a layered screen can cost: the host's GL context, and three blended quads over the
// whole of it. For each count on standard input it draws that many frames, and answers with their median in
// milliseconds. With `--samples N` it draws them as the viewer's camera draws on a driver that offers only multisampled
// renderbuffers: into N samples of colour and of depth and stencil, resolved by a blit, invalidated, and waited for.
// The line "let go" then deletes the samples, and later frames are drawn without them, as the lobby draws after the
// viewer.

#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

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

void DrawQuads(GLbitfield cleared) {
    glClear(cleared);
    for (int layer = 0; layer < kLayers; ++layer) glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void Draw() {
    DrawQuads(GL_COLOR_BUFFER_BIT);
    glFinish();
}

/// Colour in the window's format, and depth with stencil, each with the samples asked for.
class Samples {
public:
    explicit Samples(int count) {
        GLint alphaBits = 0;
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE,
                                              &alphaBits);
        glGenRenderbuffers(2, buffers);
        for (const auto& [buffer, format] :
             {std::pair{buffers[0], alphaBits > 0 ? GL_RGBA8 : GL_RGB8}, {buffers[1], GLenum{GL_DEPTH24_STENCIL8}}}) {
            glBindRenderbuffer(GL_RENDERBUFFER, buffer);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, format, kDesignWidth, kDesignHeight);
        }
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            throw std::runtime_error("the driver refused the samples");
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    Samples(const Samples&) = delete;
    Samples& operator=(const Samples&) = delete;
    /// Waits for the drawing that used them, which the software driver needs before it lets go of them.
    ~Samples() {
        glFinish();
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(2, buffers);
    }

    void Draw() const {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        DrawQuads(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, kDesignWidth, kDesignHeight, 0, 0, kDesignWidth, kDesignHeight, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        const GLenum resolved[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_STENCIL_ATTACHMENT};
        glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 2, resolved);
        glFinish();
    }

private:
    GLuint buffers[2] = {};
    GLuint framebuffer = 0;
};

std::optional<int> SamplesAsked(int count, char** arguments) {
    if (count == 3 && std::string_view(arguments[1]) == "--samples") return std::stoi(arguments[2]);
    if (count != 1) throw std::runtime_error("usage: kiln-floor [--samples N]");
    return std::nullopt;
}

}  // namespace

int main(int count, char** arguments) try {
    const std::optional<int> asked = SamplesAsked(count, arguments);
    const KilnHost::Window window(true);
    UseProgram();
    UseTexture();
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    std::optional<Samples> samples;
    if (asked) samples.emplace(*asked);
    for (std::string line; std::getline(std::cin, line);) {
        if (line == "let go") {
            samples.reset();
            std::cout << "let go" << std::endl;
            continue;
        }
        const int frames = std::stoi(line);
        const double seconds = Kiln::Bench::MedianSeconds(frames, [&] { samples ? samples->Draw() : Draw(); });
        if (glGetError() != GL_NO_ERROR) throw std::runtime_error("the driver refused a call");
        std::cout << seconds * 1000 << std::endl;
    }
} catch (const std::exception& error) {
    std::cerr << "kiln-floor: " << error.what() << '\n';
    return 1;
}
