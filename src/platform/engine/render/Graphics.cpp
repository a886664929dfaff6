/*
 * Draws the screen in the frame loop when a redraw was requested, and draws captures and
 * off-screen cameras on demand. Their passes go through `Draw`, which makes the drawer on first
 * use, refuses to be nested and repeats the passes when the glyph atlas overflowed. `ReleaseKept`
 * drops the drawer, and the next drawing makes a new one. The inspector gets its counters and its
 * list of visible objects from here too.
 */
#include "platform/engine/render/Graphics.h"

#include <limits>
#include <stdexcept>

#include "platform/base/FrameLoop.h"
#include "platform/base/PerModule.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/render/FrameDrawer.h"
#include "platform/engine/render/GlState.h"
#include "platform/engine/render/LineRenderer.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/scene/Inspector.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/text/GlyphAtlas.h"
#include "platform/engine/text/TextRenderer.h"

namespace Kiln::Graphics {
namespace {

struct State {
    Event<void()> beforeDraw;
    Event<void()> releasingKept;
    // Empty until something is drawn, because its construction needs the GL context.
    std::optional<FrameDrawer> drawer;
    // What `ReadPixels` and `Clear` act on. When null, `ReadPixels` captures the screen instead.
    Ref<RenderTarget> activeTarget;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1};
    bool drawing = false;
};
PerModule<State> state;

class DrawingScope {
public:
    DrawingScope() {
        // When this throws, the destructor does not run, so the flag stays set for the drawing
        // that is still under way.
        if (std::exchange(state->drawing, true)) throw std::logic_error("Nothing can be rendered while drawing");
    }
    ~DrawingScope() { state->drawing = false; }
};

/// Draws again when the glyphs did not all fit into what was left of their atlas.
void Draw(FunctionRef<void(FrameDrawer&)> passes) {
    const DrawingScope scope;
    if (!state->drawer) state->drawer.emplace();
    // Earlier drawing of the same frame stays counted, but a repeated attempt does not: with 10
    // calls before and two attempts of 7, the result is 17.
    const int callsBefore = state->drawer->drawCalls;
    for (bool mayRetry = true; mayRetry;) {
        // Room is made only after an attempt has overflowed. When `MakeRoom` returns false, the
        // passes still run once more, and the loop then ends with whatever fits.
        if (GlyphAtlas::HasOverflowed()) mayRetry = GlyphAtlas::MakeRoom();
        // Only the last attempt stays on the screen.
        state->drawer->drawCalls = callsBefore;
        // Raised for each attempt, so a handler may run more than once for a picture. The drawing
        // flag is already set, so a handler cannot start another drawing.
        state->beforeDraw.Raise();
        passes(*state->drawer);
        if (!GlyphAtlas::HasOverflowed()) return;
    }
}

/// Before a pass into a target that is drawn only now and then.
void AwaitSoftwareDriver() {
    if (!state->drawer) state->drawer.emplace();
    state->drawer->AwaitSoftwareDriver();
}

void DrawFrame() {
    // The order matters: without graphics the request is not taken.
    if (!Screen::HasGraphics() || !Screen::TakeDrawRequest()) return;
    Draw([](FrameDrawer& drawer) { drawer.DrawScreen(); });
    Texture::EndDrawnFrame();
}

void ResetCounters() {
    if (!state->drawer) return;
    state->drawer->drawCalls = 0;
    state->drawer->glSeconds = 0;
}

/// From the top left. None when it is out of the camera's sight.
std::optional<Rect> ScreenRectOf(const Renderer& renderer, const Camera& camera) {
    const std::optional<Renderer::Bounds> bounds = renderer.LocalBounds();
    if (!bounds) return std::nullopt;
    // Starts with the bounds inside out, so that the first corner replaces both.
    Vec2 least(std::numeric_limits<float>::max());
    Vec2 greatest = -least;
    bool inFront = false;
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of `corner` choose between least and greatest for each axis: corner 5 takes the
        // greatest x and z and the least y.
        const Vec3 local = glm::mix(bounds->least, bounds->greatest, glm::bvec3(corner & 1, corner & 2, corner & 4));
        const Vec3 point = camera.WorldToScreenPoint(renderer.Host().RawTransform().TransformPoint(local));
        // One corner at or beyond the near plane is enough to count as in front.
        inFront |= point.z >= camera.NearClip();
        least = glm::min(least, Vec2(point));
        greatest = glm::max(greatest, Vec2(point));
    }
    const Rect rect = Rect::FromCorners(least, greatest);
    if (!inFront || rect.Intersection(camera.PixelRect()).IsEmpty()) return std::nullopt;
    // Turns the vertical axis over: on a screen 600 high, a box from y 100 to 150 begins 450 below
    // the top.
    return Rect{rect.x, Screen::Size().y - greatest.y, rect.width, rect.height};
}

void ListRenderers(const Camera& camera, std::vector<VisibleObject>& objects) {
    for (const OrderedDrawable& entry : DrawablesOf(&camera)) {
        // Drawables that are not renderers are left out, as are renderers without bounds.
        const auto* renderer = dynamic_cast<const Renderer*>(entry.drawable);
        if (const std::optional<Rect> rect = renderer ? ScreenRectOf(*renderer, camera) : std::nullopt) {
            objects.push_back({renderer->Host().HierarchyPath(), renderer->ShownText(), *rect});
        }
    }
}

void ListWorldObjects(std::vector<VisibleObject>& objects) {
    for (const Camera* base : BaseCameras()) {
        // A camera with a target texture does not draw to the screen itself.
        if (base->TargetTexture()) continue;
        for (const Camera* camera : WithStack(*base)) ListRenderers(*camera, objects);
    }
}

}  // namespace

void Install() {
    RegisterComponents<Camera, SpriteRenderer, LineRenderer, TextRenderer, ParticleSystem>();
    // Goes first so that what other handlers of this phase draw is counted and not wiped.
    FrameLoop::On(FramePhase::Posted).AddFirst(&ResetCounters);
    FrameLoop::On(FramePhase::Draw).Add(&DrawFrame);
    Inspector::AddSource(&ListWorldObjects);
    Inspector::AddCounter("textures", &Texture::Count);
    Inspector::AddCounter("programs", [] { return GlName::Count(GlName::Kind::Program); });
    Inspector::AddCounter("drawCalls", &DrawCalls);
    Inspector::AddCounter("glSeconds", &GlSeconds);
}

Event<void()>& BeforeDraw() {
    return state->beforeDraw;
}

void ReleaseKept() {
    // The passes under way still use the drawer. Listeners let go of their things before it is
    // destroyed.
    if (state->drawing) throw std::logic_error("Drawing cannot let go of what it draws with");
    state->releasingKept.Raise();
    state->drawer.reset();
}

Event<void()>& ReleasingKept() {
    return state->releasingKept;
}

Bitmap CaptureScreen() {
    // Keeps the screen's size, so callers can cut out areas as usual.
    if (!Screen::HasGraphics()) return Bitmap(Screen::Width(), Screen::Height(), Color32::From(Color::Black()));
    AwaitSoftwareDriver();
    RenderTarget picture(Screen::Width(), Screen::Height());
    // `DrawScreen` draws into the bound framebuffer, so this redirects it. Declared after
    // `picture`, the binding ends before the target is destroyed.
    const FramebufferBinding binding(picture.Framebuffer());
    Draw([](FrameDrawer& drawer) { drawer.DrawScreen(); });
    return ReadFramebuffer(picture.Width(), picture.Height());
}

void SetActiveTarget(Ref<RenderTarget> target) {
    state->activeTarget = std::move(target);
}

Bitmap ReadPixels(const Rect& area) {
    if (state->activeTarget) return state->activeTarget->Read(area);
    const PixelArea wanted = PixelArea::Truncate(area);
    Bitmap part(wanted.width, wanted.height);
    // The area counts from the bottom and bitmaps from the top. With a screen 600 high, y 100 and
    // height 50 shift the capture by -450, so its row 450 becomes the first row of the part.
    part.Paste(CaptureScreen(), -wanted.x, wanted.y + wanted.height - Screen::Height());
    return part;
}

void Clear(Color color) {
    if (state->activeTarget) state->activeTarget->Clear(color);
    // The screen may be showing the target's texture, so it has to be drawn again.
    Screen::RequestRedraw();
}

void Render(const Camera& camera) {
    // A camera without a target texture has nothing to draw into here.
    if (!Screen::HasGraphics() || !camera.TargetTexture()) return;
    AwaitSoftwareDriver();
    Draw([&](FrameDrawer& drawer) { drawer.DrawOffScreen(camera); });
    Screen::RequestRedraw();
}

Color AmbientLight() {
    return state->ambientLight;
}

void SetAmbientLight(Color color) {
    SetVisibleValue(state->ambientLight, color);
}

int DrawCalls() {
    // The counters live in the drawer, so they read 0 before the first drawing and after
    // `ReleaseKept`.
    return state->drawer ? state->drawer->drawCalls : 0;
}

double GlSeconds() {
    return state->drawer ? state->drawer->glSeconds : 0;
}

}  // namespace Kiln::Graphics
