/*
 * Times a frame against a minimal drawing of the same screen, so that the result depends less on
 * the speed of the machine. Each run draws the floor and then the frame, and the medians of both
 * go back as one pair. The floor's texture and program are made before the first timing.
 */
#include "drawing/DrawingFloor.h"

#include <GLES3/gl3.h>

#include "platform/engine/render/GlProgram.h"
#include "platform/engine/render/GlState.h"
#include "platform/engine/render/Texture.h"
#include "support/Report.h"

namespace Kiln::Bench {
namespace {

constexpr int kWidth = 750;
constexpr int kHeight = 1624;
constexpr int kLayers = 3;

class Floor {
public:
    void Draw() {
        ResetGlState();
        glViewport(0, 0, kWidth, kHeight);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindVertexArray(0);
        program.Use();
        texture.Bind(0);
        // No vertex buffer is needed: the shader makes the corners from the vertex number, 0 to 3
        // giving (0,0), (1,0), (0,1) and (1,1).
        for (int layer = 0; layer < kLayers; ++layer) glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }

private:
    Texture texture{Bitmap(kWidth, kHeight, {200, 120, 40, 128})};
    GlProgram program{R"(
        out vec2 uv;
        void main() {
            uv = vec2(gl_VertexID & 1, gl_VertexID >> 1);
            gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
        })",
                      R"(
        in vec2 uv;
        uniform sampler2D picture;
        out vec4 color;
        void main() { color = texture(picture, uv); })"};
};

double SecondsToFinish(FunctionRef<void()> draw) {
    return SecondsOf([&] {
        draw();
        // Without this the time would cover handing over the commands, not finishing them.
        glFinish();
    });
}

double Median(std::vector<double> samples) {
    std::ranges::sort(samples);
    // Needs at least one sample; of 101 it takes index 50.
    return samples[samples.size() / 2];
}

}  // namespace

std::string AgainstFloor::Describe() const {
    return fmt::format("{:.2f} ms, floor {:.2f} ms", frameSeconds * 1000, floorSeconds * 1000);
}

AgainstFloor MeasureAgainstFloor(FunctionRef<void()> frame, int runs) {
    Floor floor;
    std::vector<double> frames, floors;
    for (int run = 0; run < runs; ++run) {
        floors.push_back(SecondsToFinish([&] { floor.Draw(); }));
        frames.push_back(SecondsToFinish(frame));
    }
    return {Median(frames), Median(floors)};
}

}  // namespace Kiln::Bench
