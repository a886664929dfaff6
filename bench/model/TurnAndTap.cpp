/*
 * Measures two costs of a 3D scene: drawing a sample model as it turns, against a bare drawing
 * floor, and casting rays from tapped points into a dense mesh. One camera, built first, serves
 * both. The model is destroyed before the ball is created, so the two measurements share the stage
 * but not each other's objects.
 */
#include "drawing/DrawingFloor.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/Random.h"
#include "platform/base/Runtime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/model/Light.h"
#include "platform/engine/model/MeshCollider.h"
#include "platform/engine/model/ModelPackage.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "support/Report.h"
#include "support/graphics/HeadlessContext.h"

using namespace Kiln;

namespace {

// Two triangles for each of 200 x 250 cells make the 100,000 that the tapping report states as
// fixed text, so the two must change together.
constexpr std::uint32_t kBallRows = 200;
constexpr std::uint32_t kBallColumns = 250;
constexpr int kTaps = 1000;
constexpr double kFrameMs = 16.6;

/// The viewer's camera and light, before a picture that fills the screen.
Ref<Camera> BuildStage() {
    const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->SetOrthographic(false);
    camera->SetFieldOfView(26);
    camera->GetTransform()->SetLocalPosition({0, -0.3f, 14});
    camera->GetTransform()->SetLocalEulerAngles({0, 180, 0});
    camera->Host().AddComponent<Light>();

    const Ref<SpriteRenderer> backdrop = SceneObject::Create("Backdrop")->AddComponent<SpriteRenderer>();
    backdrop->SetSprite(Sprite::Of(New<Texture>(Bitmap(100, 100, {240, 220, 235, 255}))));
    backdrop->SetSortingLayer("Background");
    backdrop->GetTransform()->SetLocalScale(Vec3(8));
    return camera;
}

void MeasureTurning() {
    // Dropping the running program's file name and then its folder leaves the build folder,
    // whatever the working directory.
    const Path build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    Ref<SceneObject> model;
    const double loading = Bench::SecondsOf([&] {
        model =
            Instantiate(ModelPackage::LoadFromFile(build / "content/builtin/OrvikModel/orvik")->LoadTemplate("orvik"));
    });
    for (const Transform* part : model->GetTransform()->Children()) {
        part->Host().SetActive(!part->Name().starts_with("upper_teeth_shut"));
    }
    const Bench::AgainstFloor turning = Bench::MeasureAgainstFloor([&] {
        // The angle runs from -50 to 49 degrees and then jumps back: a frame count of 130 gives 30
        // - 50 = -20. As the count advances the picture changes, so drawing on change has
        // something to draw.
        model->GetTransform()->SetLocalEulerAngles({0, static_cast<float>(FrameTime::FrameCount() % 100) - 50, 0});
        Screen::BeginFrame(Screen::DrawPolicy::WhenChanged);
        FrameLoop::RunFrame();
    });
    Bench::AtMost("Turning the sample model / drawing floor", turning.Ratio(), 4, "x", turning.Describe());
    Bench::Figure("Loading it", loading * 1000, "ms");
    DestroyNow(model);
}

/// A bumpy ball of two triangles for each row and column.
std::shared_ptr<MeshData> MakeBall() {
    const auto ball = std::make_shared<MeshData>();
    // There are 201 rings of vertices for 200 rows of triangles, since a row spans two rings.
    // Pitch goes from -90 degrees at ring 0 through 0 at ring 100 to 90 at the last.
    for (std::uint32_t row = 0; row <= kBallRows; ++row) {
        for (std::uint32_t column = 0; column < kBallColumns; ++column) {
            const Quat turn = FromEuler({180.0f * row / kBallRows - 90, 360.0f * column / kBallColumns, 0});
            ball->vertices.push_back({turn * Vec3(0, 0, Random::Range(1.4f, 1.5f))});
            if (row == kBallRows) continue;
            const std::uint32_t here = row * kBallColumns + column;
            // The remainder closes the seam: in row 0, column 249 takes vertex 0 as its neighbour,
            // not 250, which begins the next ring.
            const std::uint32_t beside = row * kBallColumns + (column + 1) % kBallColumns;
            ball->indices.insert(ball->indices.end(), {here, beside, here + kBallColumns, beside, beside + kBallColumns,
                                                       here + kBallColumns});
        }
    }
    return ball;
}

void MeasureTapping(const Camera& camera) {
    SceneObject::Create("Ball")->AddComponent<MeshCollider>()->SetMesh(New<Mesh>(MakeBall()));
    double slowest = 0;
    int hits = 0;
    for (int tap = 0; tap < kTaps; ++tap) {
        const Vec2 point(Random::Range(175.0f, 575.0f), Random::Range(700.0f, 1100.0f));
        // The slowest tap is kept rather than the mean, because the bound is one frame for a
        // single tap.
        slowest = std::max(
            slowest, Bench::SecondsOf([&] { hits += Physics::Raycast(camera.ScreenPointToRay(point)).has_value(); }));
    }
    Bench::AtMost("Slowest tap on a model of 100,000 triangles", slowest * 1000, kFrameMs, "ms",
                  fmt::format("{} of {} hit", hits, kTaps));
}

}  // namespace

int main() {
    // Declared first, so it is destroyed last, after the camera's reference.
    const Runtime runtime({.seed = 1});
    RegisterEngine();
    Testing::UseGraphics();
    const Ref<Camera> camera = BuildStage();
    MeasureTurning();
    MeasureTapping(*camera);
}
