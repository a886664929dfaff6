/*
 * Measures what 500 sprites and 100 labels cost to draw, once as world objects and once as canvas
 * graphics. Each scene gets a runtime of its own and goes through two phases. First every sprite
 * moves in every frame, and the frame time is set against the drawing floor. Then nothing moves,
 * and the frames drawn and the allocations made are counted, with zero as the bound for both.
 */
#include "drawing/DrawingFloor.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/Random.h"
#include "platform/base/Runtime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/canvas/Canvas.h"
#include "platform/engine/canvas/Image.h"
#include "platform/engine/canvas/ScrollRect.h"
#include "platform/engine/canvas/Text.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/text/Fonts.h"
#include "platform/engine/text/TextRenderer.h"
#include "support/Report.h"
#include "support/graphics/HeadlessContext.h"
#include "support/graphics/SystemFonts.h"

using namespace Kiln;

namespace {

constexpr int kSprites = 500;
constexpr int kSpritesPerLabel = 5;
constexpr int kStillFrames = 1000;

/// Somewhere well inside the screen, of which one unit covers 100 pixels.
Ref<SceneObject> Scatter() {
    const Ref<SceneObject> object = SceneObject::Create("Thing");
    object->GetTransform()->SetPosition({Random::Range(-2.7f, 2.7f), Random::Range(-7.5f, 7.5f), 10});
    return object;
}

/// Sprites and labels alternate in the drawing order, which is the harder case for batching.
std::vector<Ref<Transform>> BuildWorld() {
    // Half the screen's height in units: 1624 pixels give 8.12, so the heights of up to 7.5 that
    // Scatter picks stay in view.
    SceneObject::Create("Camera")->AddComponent<Camera>()->SetOrthographicSize(Screen::Size().y / 200);
    const Ref<Sprite> picture = Sprite::Of(New<Texture>(Bitmap(64, 64, {40, 120, 200, 160})));
    std::vector<Ref<Transform>> movers;
    for (int i = 0; i < kSprites; ++i) {
        movers.push_back(Scatter()->GetTransform());
        movers.back()->Host().AddComponent<SpriteRenderer>()->SetSprite(picture);
        // Sprites 0, 5, ... 495 are each followed by a label, which makes 100. Labels are not
        // among the movers, so they stand still in both phases.
        if (i % kSpritesPerLabel != 0) continue;
        const Ref<TextRenderer> label = Scatter()->AddComponent<TextRenderer>();
        label->SetFontSize(28);
        label->SetText(fmt::format("得分 No.{:04}", i));
    }
    return movers;
}

/// The same as canvas graphics, inside a scroll view.
std::vector<Ref<Transform>> BuildCanvas() {
    const Ref<Canvas> canvas = SceneObject::Create("Canvas")->AddComponent<Canvas>();
    const Ref<RectTransform> content = RectTransform::Create("Content", canvas->GetTransform());
    content->Stretch();
    canvas->Host().AddComponent<ScrollRect>();
    const auto scatter = [&](Vec2 size) -> SceneObject& {
        const Ref<RectTransform> rect = RectTransform::Create("Thing", content->GetTransform());
        rect->SetSize(size);
        rect->SetAnchoredPosition({Random::Range(-270.0f, 270.0f), Random::Range(-750.0f, 750.0f)});
        return rect->Host();
    };
    const Ref<Sprite> picture = Sprite::Of(New<Texture>(Bitmap(64, 64, {40, 120, 200, 160})));
    std::vector<Ref<Transform>> movers;
    for (int i = 0; i < kSprites; ++i) {
        movers.push_back(scatter(picture->Size()).GetTransform());
        movers.back()->Host().AddComponent<Image>()->SetSprite(picture);
        // The label is made right after its sprite under the same parent, which keeps the two
        // kinds mixed as in the world scene.
        if (i % kSpritesPerLabel == 0)
            scatter({200, 40}).AddComponent<Text>()->SetText(fmt::format("得分 No.{:04}", i));
    }
    return movers;
}

void RunFrame() {
    // With this policy a frame in which nothing changed may go undrawn, which the still phase of
    // Measure relies on.
    Screen::BeginFrame(Screen::DrawPolicy::WhenChanged);
    FrameLoop::RunFrame();
}

/// `unit` is the length of one pixel in the movers' space.
void Measure(std::string_view where, std::vector<Ref<Transform>> (*build)(), float unit) {
    // The fixed seed scatters the things alike in every run of the benchmark. The runtime is
    // declared before the movers, so their references are released before it ends.
    const Runtime runtime({.seed = 1});
    RegisterEngine();
    Testing::UseGraphics();
    Fonts::SetDefault(Font::FromBytes("Sans", Testing::SystemTextFont()));
    const std::vector<Ref<Transform>> movers = build();

    const Bench::AgainstFloor moving = Bench::MeasureAgainstFloor([&] {
        // The direction turns by 0.2 radians for each frame counted, so a full turn takes about 31
        // frames. The steps of 3.3 pixels then nearly cancel out, and the movers circle near their
        // places instead of drifting off the screen.
        const float angle = static_cast<float>(FrameTime::FrameCount()) / 5;
        const Vec3 step = Vec3(std::cos(angle), std::sin(angle), 0) * 3.3f * unit;
        for (const Ref<Transform>& mover : movers) mover->SetLocalPosition(mover->LocalPosition() + step);
        RunFrame();
    });
    Bench::AtMost(fmt::format("500 moving sprites and 100 labels {} / drawing floor", where), moving.Ratio(), 2, "x",
                  moving.Describe());
    // Read before the still frames run, while the last frame run is still a moving one.
    Bench::AtMost("Draw calls of such a frame", Graphics::DrawCalls(), 10, "");

    int drawn = 0;
    // Both counts are totals over all 1,000 frames, the first one after the movement included, so
    // a single late redraw or allocation breaks the bound.
    const double allocations = Bench::AllocationsOf([&] {
        for (int frame = 0; frame < kStillFrames; ++frame) {
            RunFrame();
            drawn += Screen::WasDrawn();
        }
    });
    Bench::AtMost("Frames drawn of 1,000 once it stands still", drawn, 0, "");
    Bench::AtMost("Allocations in those frames", allocations, 0, "");
}

}  // namespace

int main() {
    // One pixel is 0.01 units in the world and 1 on the canvas, so both scenes move by the same
    // distance on the screen.
    Measure("in the world", BuildWorld, 0.01f);
    Measure("on a canvas", BuildCanvas, 1);
}
