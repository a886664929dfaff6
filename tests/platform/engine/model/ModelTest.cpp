/*
 * Checks the import of binary glTF files and what becomes of them: the picture on screen, poses,
 * clips, ray hits, and the message when a file is refused. Most tests start from one small square,
 * change a single value of its JSON description or add a buffer view, and compare the outcome with
 * numbers that can be worked out by hand. The fixture turns such a file into a package, a template
 * and a live object for the tests that need a scene. The file tests skip the scene and reduce an
 * import to one line of text, so that a long table of cases can be compared as strings.
 */
#include <random>

#include "platform/engine/animation/Animator.h"
#include "platform/engine/model/Light.h"
#include "platform/engine/model/MeshCollider.h"
#include "platform/engine/model/MeshRenderer.h"
#include "platform/engine/model/ModelPackage.h"
#include "platform/engine/render/Camera.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"
#include "support/TestModel.h"
#include "support/graphics/Screenshot.h"

namespace Kiln::Testing {
namespace {

using Pack::GlbWriter;
using testing::HasSubstr;
using namespace std::string_view_literals;

// The path from an instantiated model to the node that holds the square: the root, the node
// "orvik", then its child, whose name contains a dot.
constexpr const char* kTooth = "orvik/lower_teeth.1";
constexpr const char* kPrimitive = "/meshes/0/primitives/0";

MATCHER_P(IsAbout, expected, "") {
    // An absolute distance, not a relative one. It forgives rounded inputs such as 0.866 for the
    // cosine of 30 degrees, but it would not forgive a clip that moves 4 units a second being read
    // a sixtieth of a second early, which is an error of about 0.067.
    return glm::distance(arg, expected) < 0.02f;
}

// Imports the bytes and returns the reason for a refusal, or an empty string if the import
// succeeds. Anything thrown that is not a std::exception escapes and fails the test.
std::string ComplaintAbout(std::string_view bytes) {
    try {
        ImportGltf(bytes);
        return {};
    } catch (const std::exception& error) {
        return error.what();
    }
}

/// With a clip "move" on the square, which plays while the flag "on" is set.
GlbWriter AnimatedModel(const std::string& path, const std::string& interpolation, const std::vector<float>& values) {
    // The flag is on by default, so the animator leaves "rest" for "moving" without help from the
    // test. Clearing the flag takes it back, which lets a test check that the resting pose
    // returns.
    GlbWriter glb = With(SquareModel(), "/scenes/0/extras/animator", R"({
        "parameters": [{"name": "on", "type": "bool", "default": true}],
        "layers": [{"states": [{"name": "rest"}, {"name": "moving", "clip": "move"}],
                    "transitions": [{"from": "rest", "to": "moving", "conditions": [{"parameter": "on"}]},
                                    {"to": "rest", "conditions": [{"parameter": "on", "value": false}]}]}]})");
    // Two keys, at 0 and 1 seconds. A rotation is a quaternion and takes four numbers a key, the
    // other paths three. With cubic splines each key needs three such groups, so the caller passes
    // three times as many values.
    const nlohmann::json sampler = {{"input", glb.AddFloats(std::vector<float>{0, 1}, 1)},
                                    {"output", glb.AddFloats(values, path == "rotation" ? 4 : 3)},
                                    {"interpolation", interpolation}};
    const nlohmann::json channel = {{"sampler", 0}, {"target", {{"node", 1}, {"path", path}}}};
    glb.Add("animations", {{"name", "move"}, {"samplers", {sampler}}, {"channels", {channel}}});
    return glb;
}

/// Red at the top left, green at the top right, blue at the bottom left, and clear.
GlbWriter TexturedModel() {
    Bitmap picture(2, 2);
    picture.At(0, 0) = {255, 0, 0, 255};
    picture.At(1, 0) = {0, 255, 0, 255};
    // The pixel at (1, 1) is left as the bitmap was made, which gives the clear corner that the
    // alpha test relies on.
    picture.At(0, 1) = {0, 0, 255, 255};
    GlbWriter glb = With(SquareModel(), "/materials/0/pbrMetallicRoughness/baseColorTexture/index", "0");
    // One pair for each corner of the square, in the order of its positions. Texture coordinates
    // count v from the top of the picture, so the bottom left corner has (0, 1).
    glb.description["meshes"][0]["primitives"][0]["attributes"]["TEXCOORD_0"] =
        glb.AddFloats(std::vector<float>{0, 1, 1, 1, 1, 0, 0, 0}, 2);
    glb.Add("images", {{"bufferView", glb.AddView(EncodePng(picture))}, {"mimeType", "image/png"}});
    glb.Add("textures", {{"source", 0}, {"sampler", glb.Add("samplers", {{"magFilter", 9728}})}});
    return glb;
}

class Models : public EngineTest {
protected:
    // Replaces whatever model was shown before, so that a loop can show one case after another
    // without the earlier square staying in the picture. The instance goes before the package it
    // came from. Both new ones are kept in the fixture, since a test may want to release or
    // destroy the package while the instance is still on screen.
    Ref<SceneObject> Show(const GlbWriter& glb) {
        DestroyNow(model);
        DestroyNow(package);
        package = New<ModelPackage>(ImportGltf(glb.Finish()));
        return model = Instantiate(package->LoadTemplate("orvik"));
    }

    /// Looks along -Z, with 100 pixels to a unit and the origin at (375, 812).
    Ref<Camera> AddCamera() {
        UseGraphics();
        Graphics::SetAmbientLight(Color::White());
        const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
        // The size is half the height of the view: 1624 pixels over 16.24 units makes 100 pixels
        // to a unit, so the square, 2 units wide, covers 200 pixels.
        camera->SetOrthographicSize(8.12f);
        // Magenta occurs in none of the test models, so a magenta pixel means that nothing was
        // drawn there.
        camera->SetBackgroundColor({1, 0, 1});
        camera->GetTransform()->SetLocalPosition({0, 0, 10});
        // The half turn makes the camera look back from z = 10 towards the origin. It also puts
        // negative x on the right of the screen, which cancels the mirroring of x on import: a
        // file's +x appears on the right.
        camera->GetTransform()->SetLocalEulerAngles({0, 180, 0});
        return camera;
    }

    Ref<ModelPackage> package;
    Ref<SceneObject> model;
};

TEST_F(Models, ATexturedModelLooksAsItsFileHasItAlsoAfterTheFileDataHasGone) {
    AddCamera();
    // Moved by 2 units, the square's centre is at pixel 575, and its quarters have their centres
    // at 525 and 625 across, 762 and 862 down. The mask mode is what cuts out the clear quarter,
    // so the last of the four pixels shows the background.
    Show(With(With(TexturedModel(), "/nodes/1/translation", "[2, 0, 0]"), "/materials/0/alphaMode", R"("MASK")"));
    package->ReleaseFileData();
    Frame();
    const Screenshot shot;
    EXPECT_THAT(shot.At(525, 762), IsColor("#f00"));
    EXPECT_THAT(shot.At(625, 762), IsColor("#0f0"));
    EXPECT_THAT(shot.At(525, 862), IsColor("#00f"));
    EXPECT_THAT(shot.At(625, 862), IsColor("#f0f"));
    // Templates are built from the file data, so none can be made once it is released, although
    // the instance made earlier goes on being drawn.
    EXPECT_THROW(package->LoadTemplate("orvik"), ModelError);

    // Counted while the model is alive, so that the difference after the destruction is the
    // model's one texture, whatever other textures the engine holds.
    const int textures = Texture::Count();
    Destroy(package);
    Frames(2);
    EXPECT_EQ(Texture::Count(), textures - 1);
    EXPECT_THAT(Screenshot().At(525, 762), IsColor("#f0f"));
}

TEST_F(Models, MaterialsAndPosesDecideWhatIsSeen) {
    AddCamera();
    // The light shines along -Z, straight at the square. Facing it, a white surface gets 0.25 +
    // 0.5 = 0.75, which is bf. Turned by 60 degrees it gets 0.25 + 0.5 * 0.5 = 0.5, which is 80.
    Graphics::SetAmbientLight({0.25f, 0.25f, 0.25f});
    const Ref<Light> light = SceneObject::Create("Light")->AddComponent<Light>();
    light->SetIntensity(0.5f);
    light->GetTransform()->SetLocalEulerAngles({0, 180, 0});

    // A half turn about y shows the camera the back of the square, which is left out unless the
    // material is double-sided. The negative scale among the cases also reverses the winding, but
    // there the front must still be seen.
    const GlbWriter turnedAway = With(SquareModel(), "/nodes/1/rotation", "[0, 1, 0, 0]");
    // Black at half opacity. The alpha counts for nothing while the material is opaque, giving
    // plain black. Blended, half of the magenta behind comes through, giving 800080.
    const GlbWriter faint = With(SquareModel(), "/materials/0/pbrMetallicRoughness/baseColorFactor", "[0, 0, 0, 0.5]");
    const std::pair<GlbWriter, const char*> cases[] = {
        {SquareModel(), "#bfbfbf"},
        {With(SquareModel(), "/nodes/1/rotation", "[0, 0.5, 0, 0.866]"), "#808080"},
        {With(SquareModel(), "/nodes/1/scale", "[-1, 1, 1]"), "#bfbfbf"},
        {turnedAway, "#f0f"},
        {With(turnedAway, "/materials/0/doubleSided", "true"), "#bfbfbf"},
        {With(SquareModel(), "/materials/0/emissiveFactor", "[0, 1, 0]"), "#bfffbf"},
        {faint, "#000"},
        {With(faint, "/materials/0/alphaMode", R"("BLEND")"), "#800080"},
    };
    for (const auto& [glb, color] : cases) {
        Show(glb);
        // A point close to the middle of the square, (375, 812), so that it still lies on the
        // square when the 60 degree turn narrows it to 100 pixels.
        EXPECT_THAT(Screenshot().At(380, 800), IsColor(color))
            << glb.description["nodes"] << glb.description["materials"];
    }
}

TEST_F(Models, AnyIndexWidthStrideAndTopologyGivesTheSameSquare) {
    // Replaces the square's index accessor with one of the given component type and primitive
    // mode. The bytes are passed as a string_view with a known length, because they contain zeros
    // that would end a C string.
    const auto indexed = [](std::string_view bytes, int type, int count, int mode) {
        GlbWriter glb = With(SquareModel(), std::string(kPrimitive) + "/mode", std::to_string(mode));
        const int view = glb.AddView(bytes);
        glb.description["accessors"][1] = {
            {"bufferView", view}, {"componentType", type}, {"count", count}, {"type", "SCALAR"}};
        return glb;
    };
    GlbWriter interleaved = SquareModel();
    // Each vertex is a stray 9 followed by its position. The stride of 16 bytes steps over whole
    // vertices and the offset of 4 skips the first 9. If either were ignored, a 9 would be read as
    // a coordinate and the square would be torn apart.
    interleaved.AddFloats(std::vector<float>{9, -1, -1, 0, 9, 1, -1, 0, 9, 1, 1, 0, 9, -1, 1, 0}, 4);
    interleaved.description["bufferViews"][2]["byteStride"] = 16;
    interleaved.description["accessors"][0].update({{"bufferView", 2}, {"byteOffset", 4}});

    AddCamera();
    // The same two triangles as a list of six byte indices, as a strip of 16-bit indices in the
    // order 0 1 3 2, and as a fan 0 1 2 3. In a strip each second triangle has its winding
    // reversed, and a reader that forgot this would lose half of the square.
    for (const GlbWriter& glb : {interleaved, indexed("\0\1\2\0\2\3"sv, 5121, 6, 4),
                                 indexed("\0\0\1\0\3\0\2\0"sv, 5123, 4, 5), indexed("\0\1\2\3"sv, 5121, 4, 6)}) {
        Show(glb);
        // The rectangle leaves a margin round the square on all sides, so the count catches pixels
        // drawn in excess as well as missing ones.
        EXPECT_EQ(Screenshot().Count("#fff", {200, 600, 400, 400}), 200 * 200) << glb.description["accessors"];
    }
}

TEST_F(Models, OpaqueMeshesAreDrawnFirstAndTheNearestOfThemFirst) {
    const Ref<Camera> camera = AddCamera();
    // From the camera at z = 10, the tooth at z = 2 is nearer than the root's own square at z = 0.
    // The glass at z = 4 is the nearest of the three, yet it has to come last because it is
    // blended with what lies behind it.
    GlbWriter glb = With(With(SquareModel(), "/nodes/0/mesh", "0"), "/nodes/1/translation", "[0, 0, 2]");
    glb.Add("materials", {{"alphaMode", "BLEND"}});
    glb.Add("meshes", {{"primitives", {{{"attributes", {{"POSITION", 0}}}, {"indices", 1}, {"material", 1}}}}});
    glb.description["nodes"][0]["children"].push_back(
        glb.Add("nodes", {{"name", "glass"}, {"mesh", 1}, {"translation", {0, 0, 4}}}));
    Show(glb);
    const auto order = [&](const char* path) {
        return model->Find(path)->GetComponent<MeshRenderer>()->OrderIn(camera.Get()).value();
    };
    EXPECT_LT(order(kTooth), order("orvik"));
    EXPECT_LT(order("orvik"), order("orvik/glass"));
}

TEST_F(Models, PosesAndClipsAreMirroredInX) {
    // The matrix is written column by column and sends x to -2z, y to 2y and z to 2x, then moves
    // by (1, 2, 3). The file's point (1, 0, 0) lands on (1, 2, 1). With x mirrored on the way in
    // and out, (-1, 0, 0) has to land on (-1, 2, 1).
    Show(With(SquareModel(), "/nodes/1/matrix", "[0,0,-2,0, 0,2,0,0, 2,0,0,0, 1,2,3,1]"));
    EXPECT_THAT(model->Find(kTooth)->GetTransform()->TransformPoint({-1, 0, 0}), IsAbout(Vec3(-1, 2, 1)));
    // The plain square's file describes no animator, so none is added.
    EXPECT_FALSE(model->GetComponent<Animator>());

    // Where the file's point (1, 0, 0) is a quarter through the clip.
    const std::pair<GlbWriter, Vec3> cases[] = {
        {AnimatedModel("translation", "STEP", {2, 0, 0, 4, 0, 0}), {-3, 0, 0}},
        {AnimatedModel("translation", "LINEAR", {0, 0, 0, 4, 0, 0}), {-2, 0, 0}},
        {AnimatedModel("translation", "CUBICSPLINE", {9, 9, 9, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9}),
         {-1.5625f, 0, 0}},
        {AnimatedModel("scale", "LINEAR", {1, 1, 1, 5, 1, 1}), {-2, 0, 0}},
        {AnimatedModel("rotation", "LINEAR", {0, 0, 0, 1, 0, 0, 0.866f, 0.5f}), {-0.866f, 0.5f, 0}},
    };
    // At a quarter, STEP keeps the first key: 1 + 2 = 3. LINEAR adds a quarter of 4: 1 + 1 = 2.
    // The spline starts and ends at 0 with a starting tangent of 4, which gives 4 * (0.015625 -
    // 0.125 + 0.25) = 0.5625; its 9s are outer tangents and must not count. The rotation ends at
    // 120 degrees and has reached 30. The results then have their x mirrored.
    for (const auto& [glb, expected] : cases) {
        // A node without a name is animated all the same.
        const Ref<Transform> square = Show(With(glb, "/nodes/1/name", R"("")"))->GetTransform()->Child(0)->Child(0);
        // Enough frames for the animator to enter "moving" and bring the clip to a quarter of its
        // second.
        Frames(16);
        EXPECT_THAT(square->TransformPoint({-1, 0, 0}), IsAbout(expected)) << glb.description["animations"];
        model->GetComponent<Animator>()->SetBool("on", false);
        Frame();
        EXPECT_THAT(square->TransformPoint({-1, 0, 0}), IsAbout(Vec3(-1, 0, 0)));
    }
}

TEST_F(Models, ARayHitsTheNearestActiveCollider) {
    // The root shows the square at z = 0, and in front of it the tooth shows one of half the size
    // at z = 2, spanning x from -0.5 to 0.5. The tooth's depth is stretched by 4, so a hit
    // distance left in the collider's own scale would not come out as 8.
    Show(With(With(SquareModel(), "/nodes/0/mesh", "0"), "/nodes/1",
              R"({"name": "lower_teeth.1", "mesh": 0, "translation": [0, 0, 2], "scale": [0.5, 0.5, 4]})"));
    const auto hitAt = [](float x) {
        const auto hit = Physics::Raycast({{x, 0, 10}, {0, 0, -1}});
        return hit ? fmt::format("{} {}", hit->collider->Name(), hit->distance) : "";
    };
    // The three rays go through both squares, past the small one to the large one, and past both.
    EXPECT_EQ(hitAt(0), "lower_teeth.1 8");
    EXPECT_EQ(hitAt(0.7f), "orvik 10");
    EXPECT_EQ(hitAt(1.1f), "");
    // The same start as before but pointing away from the model: what lies behind a ray's origin
    // is no hit.
    EXPECT_FALSE(Physics::Raycast({{0, 0, 10}, {0, 0, 1}}));
    model->Find(kTooth)->SetLayer(Physics::kIgnoreRaycastLayer);
    EXPECT_EQ(hitAt(0), "orvik 10");
    model->SetActive(false);
    EXPECT_EQ(hitAt(0), "");
}

TEST(TriangleTrees, FindWhatTryingEveryTriangleFinds) {
    // A fixed seed makes a failing round come back on the next run. The braces below matter too:
    // they fix the order in which the three coordinates are drawn, which the arguments of a
    // function call would not.
    std::mt19937 random(1);
    const auto point = [&] {
        std::uniform_real_distribution<float> any(-1, 1);
        return Vec3{any(random), any(random), any(random)};
    };
    MeshData soup;
    // A deque leaves its elements where they are when it grows at the end, so the mesh that each
    // small tree was built from keeps its address.
    std::deque<MeshData> singles;
    std::vector<TriangleTree> singleTrees;
    // Builds 300 small triangles, each with corners within a third of a random offset from its
    // first one. Every triangle goes both into the common soup and into a tree of its own. No
    // corners are shared, so triangle n uses the indices 3n to 3n + 2.
    for (std::uint32_t first = 0; first < 900; first += 3) {
        const Vec3 centre = point();
        singles.push_back({{{centre}, {centre + point() / 3.0f}, {centre + point() / 3.0f}}, {0, 1, 2}});
        singleTrees.emplace_back(singles.back());
        soup.vertices.insert(soup.vertices.end(), singles.back().vertices.begin(), singles.back().vertices.end());
        soup.indices.insert(soup.indices.end(), {first, first + 1, first + 2});
    }
    const TriangleTree tree(soup);
    int hits = 0;
    for (int round = 0; round < 300; ++round) {
        // A third of the rays run exactly along an axis. Their two zero components are the hard
        // case for a box test that divides by the direction. The other directions are not
        // normalised, which does not disturb the comparison, as both sides get the same ray.
        const Ray ray{point(), round % 3 == 0 ? Vec3(0, -1, 0) : point()};
        std::optional<float> nearest;
        for (const TriangleTree& single : singleTrees) {
            // On the first hit value_or supplies that hit itself, so nearest starts from a real
            // distance and not from a made-up large one.
            if (const auto hit = single.Raycast(ray)) nearest = std::min(*hit, nearest.value_or(*hit));
        }
        // Compared exactly, and an empty result equals only an empty one. The large tree may skip
        // triangles but has to find the same nearest distance to the last bit.
        ASSERT_EQ(tree.Raycast(ray), nearest);
        hits += nearest.has_value();
    }
    // Without this the test would also pass if hardly a ray met a triangle.
    EXPECT_GT(hits, 30);
}

/// What the format's rules make of a small file: its counts, the corners of a few triangles, and its warnings; or why
/// it is refused.
std::string OutcomeOf(std::string_view bytes) {
    std::string warnings;
    // The listener writes to a local string, so it is removed on both ways out, before that string
    // is destroyed. On a refusal the warnings collected so far are dropped and only the reason is
    // returned.
    const Log::Listener listener = [&warnings](const LogEntry& entry) {
        warnings += fmt::format("; {}", entry.message);
    };
    Log::AddListener(listener);
    ModelData model;
    try {
        model = ImportGltf(bytes);
    } catch (const std::exception& error) {
        Log::RemoveListener(listener);
        return error.what();
    }
    Log::RemoveListener(listener);
    std::size_t vertices = 0;
    std::vector<std::uint32_t> corners;
    Vec3 least(0);
    Vec3 greatest(0);
    for (const ModelData::Shape& shape : model.shapes) {
        for (const MeshVertex& vertex : shape.mesh->vertices) {
            // The first vertex sets both bounds; starting from the zeros above would draw the
            // origin into the box. The count is raised in the second line and not in the first, as
            // both have to see it at 0.
            least = vertices == 0 ? vertex.position : glm::min(least, vertex.position);
            greatest = vertices++ == 0 ? vertex.position : glm::max(greatest, vertex.position);
        }
        corners.insert(corners.end(), shape.mesh->indices.begin(), shape.mesh->indices.end());
    }
    std::string triangles = fmt::format("{} triangles", corners.size() / 3);
    // Up to 12 corners, which are four triangles, are listed in full. Beyond that only the number
    // is given, so the expected text of a large model stays short. With no corners neither bracket
    // is written.
    for (std::size_t at = 0; corners.size() <= 12 && at < corners.size(); at += 3) {
        triangles += fmt::format("{}{} {} {}", at == 0 ? " (" : ", ", corners[at], corners[at + 1], corners[at + 2]);
    }
    if (!corners.empty() && corners.size() <= 12) triangles += ")";
    // Mirroring turns an x of 0 into -0, which would be printed as "-0". Adding 0 makes it a plain
    // 0.
    const auto point = [](Vec3 at) { return fmt::format("({:g} {:g} {:g})", at.x + 0, at.y + 0, at.z + 0); };
    return fmt::format("{} vertices, {}, {} pictures, within {} {}{}", vertices, triangles, model.pictures.size(),
                       point(least), point(greatest), warnings);
}

// The value's low 32 bits as four bytes in the machine's own order, which matches the file format
// on a little-endian machine.
std::string Word(std::size_t value) {
    const auto word = static_cast<std::uint32_t>(value);
    return {reinterpret_cast<const char*>(&word), 4};
}

std::string Floats(std::vector<float> numbers) {
    return {reinterpret_cast<const char*>(numbers.data()), numbers.size() * sizeof(float)};
}

/// The file with elements of an accessor replaced: those at `targets`, of that component type, by `values`.
std::string Sparse(GlbWriter glb, int accessor, std::string_view targets, int type, std::string_view values,
                   int count) {
    // The copy of the file gets two new buffer views, one for the element numbers to replace and
    // one for their new values. The count is passed apart from the bytes, so a case can claim more
    // elements than it supplies.
    glb.description["accessors"][accessor]["sparse"] = {
        {"count", count},
        {"indices", {{"bufferView", glb.AddView(targets)}, {"componentType", type}}},
        {"values", {{"bufferView", glb.AddView(values)}}}};
    return glb.Finish();
}

/// A file of that description and binary chunk.
std::string Assembled(std::string description, std::string_view binary) {
    // Pads with spaces to a multiple of 4. The negation wraps round in unsigned arithmetic, which
    // is harmless as 4 divides the range: a length of 10 gives 2 spaces, and a length of 12 gives
    // none.
    description.append(-description.size() % 4, ' ');
    const std::string chunks = Word(description.size()) + "JSON" + description + Word(binary.size()) +
                               std::string("BIN\0", 4) + std::string(binary);
    // The total counts the 12 bytes of this header as well as both chunks with their own headers.
    return "glTF" + Word(2) + Word(12 + chunks.size()) + chunks;
}

/// The file, with each text of its description that begins with "=" written as the number that follows, such as
/// "=1e0" as 1e0, as other writers spell numbers.
std::string Spelled(const GlbWriter& glb) {
    // The JSON library would write 1e0 back in its own spelling, so such numbers travel through
    // the tree as strings and are unquoted in the finished text. For "=1e0" the six characters
    // from quote to quote give way to the three after the equals sign. Such a string must not
    // contain a quote itself.
    std::string text = glb.description.dump();
    for (std::size_t at = text.find("\"="); at != std::string::npos; at = text.find("\"=", at)) {
        const std::size_t end = text.find('"', at + 2);
        text.replace(at, end + 1 - at, text.substr(at + 2, end - at - 2));
    }
    return Assembled(std::move(text), BinaryOf(glb));
}

/// The file, with the value at the JSON pointer written as `json`, which may be too large to build as a tree quickly.
/// At the end of a list, `json` may be several items, separated by commas.
std::string WithText(GlbWriter glb, const std::string& pointer, std::string_view json) {
    constexpr std::string_view kPlaceholder = "\"(placeholder)\"";
    // Only a short marker goes through the JSON tree. It is swapped, quotes included, for the real
    // text after the dump. Given "/materials/1" and "{},{}", a file with one material ends up with
    // three.
    glb.description[nlohmann::json::json_pointer(pointer)] = "(placeholder)";
    std::string text = glb.description.dump();
    return Assembled(text.replace(text.find(kPlaceholder), kPlaceholder.size(), json), BinaryOf(glb));
}

/// `count` copies of `item`, separated by commas.
std::string Repeated(std::string_view item, std::size_t count) {
    std::string text;
    text.reserve(count * (item.size() + 1));
    // Each copy is followed by a comma and the last comma is taken off again, so count has to be
    // at least 1: there would be nothing to remove from an empty text.
    for (std::size_t index = 0; index < count; ++index) (text += item) += ',';
    text.pop_back();
    return text;
}
/// `count` copies of `item` in lists of 50,000, within one list.
std::string Lists(std::string_view item, std::size_t count) {
    std::vector<std::string> lists;
    // A count of 120,000 gives lists of 50,000, 50,000 and 20,000 items.
    for (std::size_t first = 0; first < count; first += 50'000) {
        lists.push_back("[" + Repeated(item, std::min<std::size_t>(50'000, count - first)) + "]");
    }
    return "[" + fmt::format("{}", fmt::join(lists, ",")) + "]";
}

/// Objects that each begin with `head` and hold up to 65,536 of `count` copies of `item` in their list `member`,
/// separated by commas.
std::string Grouped(std::string_view head, std::string_view member, std::string_view item, std::size_t count) {
    constexpr std::size_t kListLength = 65'536;
    std::vector<std::string> objects;
    // For 80,000 items this makes two objects, with 65,536 and 14,464. A head that is not empty
    // has to bring its own trailing comma, since the member's name follows it directly.
    for (std::size_t first = 0; first < count; first += kListLength) {
        objects.push_back(
            fmt::format(R"({{{}"{}":[{}]}})", head, member, Repeated(item, std::min(kListLength, count - first))));
    }
    return fmt::format("{}", fmt::join(objects, ","));
}

/// The square moved by `channels` channels of `keys` keys of that path and interpolation, all zeros of the same two
/// accessors, which cost the file nothing.
std::string WithKeys(std::size_t channels, std::size_t keys, const std::string& path,
                     const std::string& interpolation) {
    // The eight zeros only serve to get a file with an animation; the sampler is pointed at new
    // accessors just below. Those have no buffer view and so read as zeros, which is why millions
    // of keys add only a few characters to the file.
    GlbWriter glb = AnimatedModel(path, interpolation, std::vector<float>(8, 0));
    // A cubic spline stores an incoming tangent, a value and an outgoing tangent for each key.
    const std::size_t values = interpolation == "CUBICSPLINE" ? 3 * keys : keys;
    glb.description["animations"][0]["samplers"][0].update(
        {{"input", glb.Add("accessors", {{"componentType", 5126}, {"count", keys}, {"type", "SCALAR"}})},
         {"output",
          glb.Add("accessors",
                  {{"componentType", 5126}, {"count", values}, {"type", path == "rotation" ? "VEC4" : "VEC3"}})}});
    nlohmann::json& list = glb.description["animations"][0]["channels"];
    // The first channel is there already, so one fewer is added, and channels must be at least 1.
    list.insert(list.end(), channels - 1, list[0]);
    return glb.Finish();
}

/// The square, drawn by `primitives` primitives of mesh 0 and by `meshes` more meshes, all of which read the positions
/// of one accessor of 20,000 elements, 240 KB: the square's corners again and again.
GlbWriter SharedPositions(int primitives, int meshes) {
    GlbWriter glb = SquareModel();
    std::vector<float> corners;
    for (int vertex = 0; vertex < 20'000; ++vertex) {
        // Goes through (-1, -1), (1, -1), (-1, 1), (1, 1) and starts again. Each position takes 12
        // bytes, hence 240 KB for 20,000. Only the first four are used by the square's indices,
        // but all of them are read as vertices.
        corners.insert(corners.end(), {vertex % 2 == 0 ? -1.0f : 1.0f, vertex / 2 % 2 == 0 ? -1.0f : 1.0f, 0});
    }
    const nlohmann::json primitive = {{"attributes", {{"POSITION", glb.AddFloats(corners, 3)}}}, {"indices", 1}};
    glb.description["meshes"][0]["primitives"] = nlohmann::json::array();
    // Primitives within one mesh share the vertices of an accessor, whereas each further mesh
    // builds its own. Thus 1,000 primitives still give 20,000 vertices, while 60 more meshes give
    // 61 * 20,000 = 1,220,000.
    for (int count = 0; count < primitives; ++count) glb.description["meshes"][0]["primitives"].push_back(primitive);
    for (int count = 0; count < meshes; ++count) glb.Add("meshes", {{"primitives", {primitive}}});
    return glb;
}

/// The square drawn once for each of `count` textures of a pixel, each by a primitive of a material of its own.
GlbWriter WithTextures(int count) {
    GlbWriter glb = SquareModel();
    const int picture = glb.AddView(EncodePng(Bitmap(1, 1)));
    glb.description["meshes"][0]["primitives"] = nlohmann::json::array();
    for (int texture = 0; texture < count; ++texture) {
        glb.Add("images", {{"bufferView", picture}, {"mimeType", "image/png"}});
        glb.Add("textures", {{"source", texture}});
        // The first round overwrites the square's own material; later ones extend the list by one.
        // Material, texture and image therefore carry the same number.
        glb.description["materials"][texture] = {
            {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", texture}}}}}};
        glb.description["meshes"][0]["primitives"].push_back(
            {{"attributes", {{"POSITION", 0}}}, {"indices", 1}, {"material", texture}});
    }
    return glb;
}

/// The square drawn by `materials` primitives, each of a material of its own, whose textures are taken in turn from
/// `textures` textures of one picture of `side` x `side` pixels.
GlbWriter WithSharedPicture(int materials, int textures, int side) {
    GlbWriter glb = SquareModel();
    glb.Add("images", {{"bufferView", glb.AddView(EncodePng(Bitmap(side, side)))}, {"mimeType", "image/png"}});
    for (int texture = 0; texture < textures; ++texture) glb.Add("textures", {{"source", 0}});
    glb.description["meshes"][0]["primitives"] = nlohmann::json::array();
    for (int material = 0; material < materials; ++material) {
        // The remainder deals the textures out in turn: with 8 materials and 1 texture all of them
        // share it, with 8 textures each gets its own.
        glb.description["materials"][material] = {
            {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", material % textures}}}}}};
        glb.description["meshes"][0]["primitives"].push_back(
            {{"attributes", {{"POSITION", 0}}}, {"indices", 1}, {"material", material}});
    }
    return glb;
}

/// The square's mesh as 1,000 copies of one triangle, shown by `nodes` nodes.
GlbWriter WithThousandTrianglesShownBy(int nodes, GlbWriter glb = SquareModel()) {
    std::string corners;
    // The corners 0, 1, 2 over and over, one byte each: 3,000 indices for 1,000 triangles on the
    // square's four vertices.
    for (int corner = 0; corner < 3000; ++corner) corners += static_cast<char>(corner % 3);
    glb.description["accessors"][1] = {
        {"bufferView", glb.AddView(corners)}, {"componentType", 5121}, {"count", 3000}, {"type", "SCALAR"}};
    // Starts at 1 because the square's own node already shows the mesh. With 200 nodes 200,000
    // triangles are drawn, though the mesh is stored once.
    for (int node = 1; node < nodes; ++node) {
        glb.description["nodes"][0]["children"].push_back(glb.Add("nodes", {{"name", "part"}, {"mesh", 0}}));
    }
    return glb;
}

/// The file with a chunk of an unknown type after its description.
std::string WithUnknownChunk(const GlbWriter& glb) {
    std::string bytes = glb.Finish();
    std::uint32_t jsonLength = 0;
    // After the 12 bytes of the file header come the length of the JSON chunk at 12, its type at
    // 16 and its text from 20 on. The new chunk goes right behind that text, and the total length
    // at 8 has to be corrected, or the file would be refused for that instead.
    std::memcpy(&jsonLength, &bytes[12], 4);
    bytes.insert(20 + jsonLength, Word(4) + "XTRA" + "data");
    return bytes.replace(8, 4, Word(bytes.size()));
}

TEST(ModelFiles, AreReadAsTheFormatSaysOrRefusedWithTheReason) {
    const GlbWriter plain = SquareModel();
    const GlbWriter textured = TexturedModel();
    const std::string square = "4 vertices, 2 triangles (0 2 1, 0 3 2), 0 pictures, within (-1 -1 0) (1 1 0)";
    const std::string nothing = "0 vertices, 0 triangles, 0 pictures, within (0 0 0) (0 0 0)";
    const std::string withoutPositions = "; Not drawn: 1 of a model's primitives, which have no positions";
    const std::string pointsOrLines = "; Not drawn: 1 of a model's primitives, of points or lines";
    GlbWriter secondPrimitive = plain;
    secondPrimitive.description["meshes"][0]["primitives"].push_back({{"attributes", {{"NORMAL", 0}}}});
    // Buffer 1 has neither an address nor a binary chunk of its own. That is accepted as long as
    // nothing reads it; a case further down points the positions at its view and is refused.
    GlbWriter unusedBuffer = With(plain, "/buffers/1", R"({"byteLength": 64})");
    unusedBuffer.Add("bufferViews", {{"buffer", 1}, {"byteLength", 64}});
    // Elements without views cost the file nothing, so the limits must hold before they are read.
    GlbWriter hiddenStrip = With(plain, "/meshes/1", R"({"primitives": [{"attributes": {"POSITION": 2}, "mode": 5}]})");
    // A strip makes two triangles fewer than it has corners, here 4,000,001. No node shows this
    // mesh, and it is refused nevertheless.
    hiddenStrip.Add("accessors", {{"componentType", 5126}, {"count", 4'000'003}, {"type", "VEC3"}});
    const GlbWriter zeros = With(plain, "/accessors/0", R"({"componentType": 5126, "count": 4, "type": "VEC3"})");
    // A buffer of 76 bytes, whose last, in a group of base64 digits of its own, is an index.
    GlbWriter fan = With(plain, std::string(kPrimitive) + "/mode", "6");
    fan.description["accessors"][1] = {
        {"bufferView", fan.AddView("\0\1\2\3"sv)}, {"componentType", 5121}, {"count", 4}, {"type", "SCALAR"}};
    const auto addressed = [&fan](std::string_view digits, std::string_view head = "data:;base64,") {
        return With(fan, "/buffers/0/uri", nlohmann::json(fmt::format("{}{}", head, digits)).dump()).Finish();
    };
    // Cuts the digits at the first padding sign. If there is none, find returns npos and substr
    // keeps the whole text.
    const auto unpadded = [](std::string digits) { return digits.substr(0, digits.find('=')); };
    // The minus sign belongs to the URL variant of base64, not to the plain alphabet that is read
    // here.
    std::string damaged = Base64(BinaryOf(fan));
    damaged[8] = '-';
    // Integers as other writers spell them: each of these is one.
    GlbWriter wholeNumbers = With(plain, "/buffers/1", R"({"uri": "data:;base64,AA==", "byteLength": "=1e0"})");
    wholeNumbers.Add("bufferViews", {{"buffer", 1}, {"byteLength", "=1.0"}});
    wholeNumbers.Add("bufferViews", {{"buffer", 1}, {"byteOffset", "=0.0"}, {"byteLength", "=10e-1"}});
    wholeNumbers.description["meshes"][0]["primitives"][0]["indices"] = "=1.0";
    wholeNumbers.description["accessors"][0]["componentType"] = "=5126.0";
    // Each channel builds its own keys, though all of them read the same accessors.
    GlbWriter sharedKeys = AnimatedModel("translation", "LINEAR", {0, 0, 0, 4, 0, 0});
    sharedKeys.description["animations"][0]["samplers"][0].update(
        {{"input", sharedKeys.Add("accessors", {{"componentType", 5126}, {"count", 400'000}, {"type", "SCALAR"}})},
         {"output", sharedKeys.Add("accessors", {{"componentType", 5126}, {"count", 400'000}, {"type", "VEC3"}})}});
    nlohmann::json& channels = sharedKeys.description["animations"][0]["channels"];
    // Four copies besides the first channel: five times 400,000 keys makes 2,000,000, although the
    // accessors hold only 400,000.
    channels.insert(channels.end(), 4, channels[0]);
    GlbWriter inlinedPicture = textured;
    inlinedPicture.description["images"][0] = {{"uri", "data:image/png;base64," + Base64(EncodePng(Bitmap(1, 1)))}};

    // Each pair is a file and its expected line. x is negated on import and the winding reversed,
    // so the file's triangles 0 1 2 and 0 2 3 are listed as 0 2 1 and 0 3 2. In the first sparse
    // case, corner 2 moves from (1, 1, 0) to (3, 3, 1) and arrives at x = -3, which stretches the
    // bounds to (-3 -1 0) and (1 3 1).
    const std::pair<std::string, std::string> cases[] = {
        // What the format allows.
        {With(plain, "/accessors/0", R"({"componentType": 5126, "count": 4, "type": "VEC3"})").Finish(),
         "4 vertices, 2 triangles (0 2 1, 0 3 2), 0 pictures, within (0 0 0) (0 0 0)"},
        {With(plain, "/accessors/1", R"({"componentType": 5125, "count": 6, "type": "SCALAR"})").Finish(),
         "4 vertices, 2 triangles (0 0 0, 0 0 0), 0 pictures, within (-1 -1 0) (1 1 0)"},
        {With(textured, "/textures/0", R"({"sampler": 0})").Finish(), square},
        {With(textured, "/textures/0", R"({"extensions": {"VENDOR_pictures": {"source": 0}}})").Finish(), square},
        {inlinedPicture.Finish(), "4 vertices, 2 triangles (0 2 1, 0 3 2), 1 pictures, within (-1 -1 0) (1 1 0)"},
        {unusedBuffer.Finish(), square},
        {With(plain, "/meshes/0/primitives/0/attributes", R"({"NORMAL": 0})").Finish(), nothing + withoutPositions},
        {secondPrimitive.Finish(), square + withoutPositions},
        {With(plain, std::string(kPrimitive) + "/mode", "0").Finish(), nothing + pointsOrLines},
        {With(plain, std::string(kPrimitive) + "/mode", "1").Finish(), nothing + pointsOrLines},
        {With(plain, std::string(kPrimitive) + "/mode", "3").Finish(), nothing + pointsOrLines},
        {With(plain, "/asset", R"({"version": "2.1", "minVersion": "2.0"})").Finish(), square},
        {Inlined(plain).Finish(), square},
        {Inlined(plain, "application/gltf-buffer").Finish(), square},
        {WithUnknownChunk(Inlined(plain)), square},
        {LenientSquareModel().Finish(), square},
        {addressed(Base64(BinaryOf(fan))), square},
        {addressed(unpadded(Base64(BinaryOf(fan)))), square},
        {addressed(unpadded(Base64(BinaryOf(fan) + "x"))), square},
        {Sparse(plain, 0, "\2"sv, 5121, Floats({3, 3, 1}), 1),
         "4 vertices, 2 triangles (0 2 1, 0 3 2), 0 pictures, within (-3 -1 0) (1 3 1)"},
        {Sparse(zeros, 0, "\1\0\3\0"sv, 5123, Floats({1, 0, 0, 0, 2, 0}), 2),
         "4 vertices, 2 triangles (0 2 1, 0 3 2), 0 pictures, within (-1 0 0) (0 2 0)"},
        {Spelled(wholeNumbers), square},
        {SharedPositions(1000, 0).Finish(), "20000 vertices, 2000 triangles, 0 pictures, within (-1 -1 0) (1 1 0)"},
        // What it does not, or the viewer lacks.
        {With(plain, "/asset/version", R"("1.0")").Finish(), "the model is glTF 1.0, and only 2.0 is read"},
        {With(plain, "/asset/version", R"("1.0.1-dev")").Finish(), "the model is glTF 1.0.1-dev, and only 2.0 is read"},
        {With(plain, "/asset/version", R"("3.0")").Finish(), "the model is glTF 3.0, and only 2.0 is read"},
        {With(plain, "/asset/version", "2.0").Finish(), "the model's version is no text"},
        {With(plain, "/asset", R"({"version": "2.0", "minVersion": 2.0})").Finish(),
         "the model's minVersion is no text"},
        {With(plain, "/asset", R"({"version": "2.1", "minVersion": "2.1"})").Finish(),
         "the model needs glTF 2.1, and only 2.0 is read"},
        {With(plain, "/asset", "{}").Finish(), "the model names no glTF version"},
        {With(plain, "/asset/version", R"("")").Finish(), R"(the model's version "" is no version number)"},
        {With(plain, "/asset", R"({"version": "2.0", "minVersion": "two"})").Finish(),
         R"(the model's minVersion "two" is no version number)"},
        {With(plain, "/extensionsRequired", R"([""])").Finish(), "the model needs an extension whose name is empty"},
        {With(plain, "/skins", "[{}]").Finish(), "the model's description is invalid: a skin has no joints"},
        {Spelled(With(wholeNumbers, "/buffers/1/byteLength", R"("=1.5")")),
         "the model's description is invalid: a buffer's byteLength is no count of bytes"},
        {Spelled(With(wholeNumbers, "/bufferViews/3/byteLength", R"("=1.5")")),
         "the model's description is invalid: 'byteLength' property is not a positive integer."},
        {With(unusedBuffer, "/accessors/0/bufferView", "2").Finish(), "buffer 1 has no data"},
        {WithUnknownChunk(plain), "the file's binary chunk must come second"},
        {With(plain, "/buffers/0/uri", R"("data:application/octet-stream,%00%00%80%BF")").Finish(),
         "a data: address is not in base64"},
        {With(Inlined(plain), "/buffers/0/byteLength", "100").Finish(), "buffer 0 holds less than its byteLength"},
        {addressed(damaged), "a data: address is not in base64"},
        {addressed(Base64(BinaryOf(fan)) + "AAAA"), "a data: address is not in base64"},
        {addressed(Base64(BinaryOf(fan)), "data:;base64"), "a data: address is not in base64"},
        {With(textured, "/images/0", "{}").Finish(), "an image has neither an address nor a buffer view"},
        {Sparse(plain, 0, "\4"sv, 5121, Floats({3, 3, 1}), 1), "a sparse accessor's index is out of range"},
        {Sparse(plain, 0, "\2\2"sv, 5121, Floats({3, 3, 1, 3, 3, 1}), 2), "a sparse accessor's indices do not ascend"},
        {Sparse(plain, 0, "\1\2"sv, 5121, Floats({3, 3, 1}), 2), "an accessor runs past its buffer view"},
        {Sparse(plain, 0, Floats({1}), 5126, Floats({3, 3, 1}), 1),
         "a sparse accessor's indices must be unsigned integers"},
        {With(plain, std::string(kPrimitive) + "/mode", "7").Finish(), "a primitive has an unknown mode"},
        {hiddenStrip.Finish(), "the model has too many triangles"},
        {With(plain, "/accessors/0", R"({"componentType": 5126, "count": 4000001, "type": "VEC3"})").Finish(),
         "the model has too many accessor elements without a buffer view"},
        {SharedPositions(1, 200).Finish(), "the model has too many vertices"},
        {sharedKeys.Finish(), "the model has too many animation keys"},
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        // The files are binary, so a failure is identified by its place in the table.
        EXPECT_EQ(OutcomeOf(cases[index].first), cases[index].second) << "case " << index;
    }
}

// Most limits are tried from both sides, with a file that just fits and one that is a little too
// large, so a change in what an import charges for shows up as a shifted border. When such a
// charge is changed on purpose, the counts in the table have to be worked out again.
TEST(ModelFiles, AreRefusedBeforeTheyWouldBuildMoreThanTheImportCanAfford) {
    const GlbWriter plain = SquareModel();
    const std::string square = "4 vertices, 2 triangles (0 2 1, 0 3 2), 0 pictures, within (-1 -1 0) (1 1 0)";
    const std::string accessor = R"({"componentType": 5126, "count": 1, "type": "SCALAR"})";
    const std::string sparse = R"({"componentType": 5126, "count": 1, "type": "SCALAR", "sparse": {"count": 1,
        "indices": {"bufferView": 1, "componentType": 5121}, "values": {"bufferView": 0}}})";
    // One byte for each index, all of them 0: 6.6 MB of file for 2.2 million triangles without any
    // area.
    GlbWriter triangles = plain;
    triangles.description["accessors"][1] = {{"bufferView", triangles.AddView(std::string(6'600'000, '\0'))},
                                             {"componentType", 5121},
                                             {"count", 6'600'000},
                                             {"type", "SCALAR"}};

    GlbWriter largePicture = TexturedModel();
    // Almost 10.9 million pixels of one colour, which compress to a small PNG. The size of the
    // file gives no hint of what decoding it would cost.
    largePicture.description["images"][0]["bufferView"] = largePicture.AddView(EncodePng(Bitmap(3300, 3300)));
    // A picture is charged from its header: one whose header claims 4096 x 4096 pixels, over a body that its decoder
    // would find damaged, is refused before it is decoded.
    const auto claimingLargeSize = [](std::string picture, std::size_t sizeAt, std::string_view size) {
        picture.replace(sizeAt, size.size(), size);
        GlbWriter glb = TexturedModel();
        glb.description["images"][0]["bufferView"] = glb.AddView(picture);
        return glb.Finish();
    };
    // The first 33 bytes of a PNG are its 8 byte signature and the whole header chunk of 25. Width
    // and height are stored at 16 and 20 as big-endian numbers, so the bytes 0 0 10 0 in
    // hexadecimal mean 4096.
    const std::string pngHeader = EncodePng(Bitmap(1, 1)).substr(0, 33);
    const std::string progressiveJpeg = EncodeJpeg(Bitmap(8, 8), {.scans = JpegScans::Progressive});
    // Finds the marker that begins a progressive frame. Two bytes of marker, two of length and one
    // of sample depth come before the height and width, which explains the offset of 5.
    const std::size_t jpegFrame = progressiveJpeg.find("\xFF\xC2"sv);
    // What a frame holds of the triangles that it draws is charged with the rest.
    GlbWriter mediumPicture = TexturedModel();
    mediumPicture.description["images"][0]["bufferView"] = mediumPicture.AddView(EncodePng(Bitmap(1600, 1600)));

    // Some borders depend on how things add up. 20 tracks of 80,000 keys pass with 1.6 million in
    // all, while a single track of 1.5 million does not, because only the track being read needs
    // room twice. Likewise 200 nodes are accepted with the plain square but not with a picture of
    // 1600 x 1600 pixels, since both draw on one budget.
    const std::pair<std::string, std::string> cases[] = {
        {WithText(plain, "/extras/numbers", Lists("1", 4'000'000)), square},
        {WithText(plain, "/extras/lists", Lists("[]", 2'000'000)),
         "the model's description holds too much in extras and extensions"},
        {WithText(plain, "/asset/numbers", Lists("1", 1'800'000)), square},
        {WithText(plain, "/asset/numbers", Lists("1", 2'400'000)), "the model's description holds too many numbers"},
        {WithText(plain, "/materials/1", Repeated("{}", 32'000)), square},
        {WithText(plain, "/materials/1", Repeated("{}", 62'000)),
         "the model's description holds too much in its materials"},
        {WithText(plain, "/accessors/2", Repeated(accessor, 65'000)), square},
        {WithText(plain, "/accessors/2", Repeated(sparse, 47'000)),
         "the model's description holds too much in its sparse accessors"},
        // A list's records, while it grows, take up to twice their room.
        {WithText(plain, "/materials/1", Repeated("{}", 33'000)),
         "the model's description holds too much in its materials"},
        // The parser's records of items within items.
        {WithText(plain, "/meshes/1", Grouped("", "primitives", R"({"attributes":{}})", 80'000)),
         square + "; Not drawn: 80000 of a model's primitives, which have no positions"},
        {WithText(plain, "/meshes/1", Grouped("", "primitives", R"({"attributes":{}})", 130'000)),
         "the model's description holds too much in its meshes"},
        {WithText(plain, "/meshes/1", Repeated(R"({"primitives":[{"attributes":{}}]})", 65'535)),
         "the model's description holds too much in its meshes"},
        {WithText(plain, "/meshes/1",
                  R"({"primitives":[)" + Grouped(R"("attributes":{},)", "targets", "{}", 560'000) + "]}"),
         "the model's description holds too much in its meshes"},
        {WithText(plain, "/animations/0", Grouped("", "samplers", R"({"input":0,"output":0})", 120'000)),
         "the model's description holds too much in its animations"},
        // Each written for the parser with all of its 19 digits.
        {WithText(plain, "/meshes/1", Grouped("", "weights", "1e18", 1'600'000)),
         "the model's description holds too much in its meshes"},
        {SharedPositions(1, 60).Finish(), "1220000 vertices, 122 triangles, 0 pictures, within (-1 -1 0) (1 1 0)"},
        {SharedPositions(1, 80).Finish(), "the model has too many vertices"},
        // A key as built and as read; only one track is read at a time.
        {WithKeys(1, 1'450'000, "translation", "LINEAR"), square},
        {WithKeys(1, 1'500'000, "translation", "LINEAR"), "the model has too many animation keys"},
        {WithKeys(1, 950'000, "rotation", "CUBICSPLINE"), square},
        {WithKeys(1, 1'000'000, "rotation", "CUBICSPLINE"), "the model has too many animation keys"},
        {WithKeys(20, 80'000, "scale", "LINEAR"), square},
        {triangles.Finish(), "the model has too many triangles"},
        {largePicture.Finish(), "the model has too many texture pixels"},
        {claimingLargeSize(pngHeader, 16, "\0\0\x10\0\0\0\x10\0"sv), "the model has too many texture pixels"},
        {claimingLargeSize(progressiveJpeg, jpegFrame + 5, "\x10\0\x10\0"sv), "the model has too many texture pixels"},
        {WithTextures(1900).Finish(), "4 vertices, 3800 triangles, 1900 pictures, within (-1 -1 0) (1 1 0)"},
        {WithTextures(2100).Finish(), "the model has too many textures"},
        // The triangles that draw them come last, but the textures take the most.
        {WithTextures(1995).Finish(), "the model has too many textures"},
        // A texture is decoded and charged once however many materials use it, but each texture of a picture is an
        // object of its own, with its own pixels.
        {WithSharedPicture(8, 1, 1600).Finish(), "4 vertices, 16 triangles, 1 pictures, within (-1 -1 0) (1 1 0)"},
        {WithSharedPicture(8, 8, 1600).Finish(), "the model has too many texture pixels"},
        {WithThousandTrianglesShownBy(200).Finish(),
         "4 vertices, 1000 triangles, 0 pictures, within (-1 -1 0) (1 1 0)"},
        {WithThousandTrianglesShownBy(201).Finish(), "the model has too many drawn triangles"},
        {WithThousandTrianglesShownBy(100, mediumPicture).Finish(),
         "4 vertices, 1000 triangles, 1 pictures, within (-1 -1 0) (1 1 0)"},
        {WithThousandTrianglesShownBy(200, mediumPicture).Finish(), "the model has too many drawn triangles"},
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        EXPECT_EQ(OutcomeOf(cases[index].first), cases[index].second) << "case " << index;
    }
}

TEST(ModelFiles, PrimitivesThatReadTheSameAccessorsShareVerticesAndTheirDerivedNormals) {
    // The square, again in front of itself from another accessor, and again from the first with a material.
    GlbWriter glb = SquareModel();
    const int nearer = glb.AddFloats(std::vector<float>{-1, -1, 2, 1, -1, 2, 1, 1, 2, -1, 1, 2}, 3);
    nlohmann::json& primitives = glb.description["meshes"][0]["primitives"];
    // The first two primitives now have no material at all, and the third names material 1, so the
    // numbering of the built surfaces cannot simply follow the file.
    primitives[0].erase("material");
    primitives.push_back({{"attributes", {{"POSITION", nearer}}}, {"indices", 1}});
    primitives.push_back({{"attributes", {{"POSITION", 0}}}, {"indices", 1}, {"material", 1}});
    // Materials that no primitive uses are not built.
    glb.description["materials"] = {{{"name", "unused"}}, {{"name", "enamel"}}, {{"name", "unused"}}};

    const ModelData model = ImportGltf(glb.Finish());
    const MeshData& mesh = *model.shapes.at(0).mesh;
    ASSERT_EQ(mesh.vertices.size(), 8);
    // The square's four vertices come first and the nearer four follow at 4 to 7. The third
    // primitive returns to 0 to 3 and adds none of its own.
    EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6, 0, 2, 1, 0, 3, 2}));
    // The file gives no normals, so they are derived from the triangles. The third primitive uses
    // the first one's vertices a second time, and the shared normals must still come out as +Z.
    for (const MeshVertex& vertex : mesh.vertices) EXPECT_THAT(vertex.normal, IsAbout(Vec3(0, 0, 1)));
    // One entry for each triangle: two from each of the first two primitives' ranges are not
    // listed separately, as the three entries stand for the three primitives. Surface 0 is
    // "enamel", and surface 1 stands for having no material.
    EXPECT_EQ(model.shapes[0].surfaces, (std::vector<std::size_t>{1, 1, 0}));
    ASSERT_EQ(model.surfaces.size(), 2);
    EXPECT_EQ(model.surfaces[0].name, "enamel");
}

TEST(ModelPackages, SayWhyAFileIsNotReadAndNameItInWarnings) {
    const TempFolder folder;
    // Returns the logged warnings after a successful import and the error's text after a failed
    // one. An exception of another type is marked as such, so a test also fails if the reason is
    // right but the type is not ModelError.
    const auto outcome = [](const Path& file) {
        std::string warnings;
        const Log::Listener listener = [&warnings](const LogEntry& entry) { warnings += entry.message; };
        Log::AddListener(listener);
        try {
            ModelPackage::Import(file);
        } catch (const ModelError& error) {
            warnings = error.what();
        } catch (const std::exception& error) {
            warnings = fmt::format("not a ModelError: {}", error.what());
        }
        Log::RemoveListener(listener);
        return warnings;
    };
    const Path points = folder / "points";
    Files::Write(points, With(SquareModel(), std::string(kPrimitive) + "/mode", "0").Finish());
    EXPECT_EQ(outcome(points),
              fmt::format("Not drawn: 1 of the primitives of {}, of points or lines", points.string()));
    EXPECT_EQ(outcome(folder / "none"), "there is no such file");
    // Makes reads fail while the file itself is intact. The hook stays in force until it is
    // replaced, so it has to be cleared before the next step, or that one would report the same
    // error.
    Files::SetFaultHook([](FileOperation operation, const Path&) { return operation == FileOperation::Read; });
    EXPECT_EQ(outcome(points), "the file cannot be read: Input/output error");
    Files::SetFaultHook({});

    // Resizing makes the file one byte too long without the test writing 64 MB. Its beginning is
    // still the valid model from above, so the length is the only thing that can be wrong.
    std::filesystem::resize_file(points, ModelPackage::kMaxFileSize + 1);
    EXPECT_EQ(outcome(points), "the file is larger than 64 MB");
}

TEST(BadModels, AreRefusedForWhatIsWrongWithThem) {
    const GlbWriter animated = AnimatedModel("scale", "LINEAR", {1, 1, 1, 2, 2, 2});
    const GlbWriter textured = TexturedModel();
    const GlbWriter plain = SquareModel();
    GlbWriter notANumber = plain;
    // 48 bytes are the square's four positions of three floats. A float with all of its bits set
    // is no number, and comparisons with it are false, so a range check written the wrong way
    // round would let it pass.
    notANumber.description["accessors"][0]["bufferView"] = notANumber.AddView(std::string(48, '\xFF'));

    // Several numbers are chosen to wrap round in 64 bits. The offset 18446744073709551612 is 2^64
    // - 4, so adding a length of 48 would give 44, which looks as if it were within the buffer.
    // The count 4611686018427387904 is 2^62, and multiplied by 12 bytes it would give 0. The
    // checks must not be fooled by such sums.
    const std::pair<GlbWriter, const char*> cases[] = {
        {With(plain, "/buffers/0/uri", R"("/etc/passwd")"), "another file"},
        {With(textured, "/images/0", R"({"uri": "../a.png"})"), "another file"},
        {With(plain, "/buffers/0/byteLength", "4000000000"), "longer than the file's binary chunk"},
        {With(plain, "/extras", std::string(100, '[') + std::string(100, ']')), "too large"},
        {With(plain, "/extensionsRequired", R"(["VENDOR_squeeze"])"), "VENDOR_squeeze"},
        {With(plain, "/nodes/1/children", "[0]"), "cycle"},
        {With(plain, "/nodes/0/children", "[1, 1]"), "two parents"},
        {With(plain, "/nodes/0/children", "[7]"), "no node 7"},
        {With(plain, "/scenes/0/nodes", "[0, 1]"), "twice"},
        {With(plain, "/nodes/1/mesh", "-2"), "no mesh -2"},
        {With(plain, "/nodes/1/scale", "[1, 1]"), "wrong length"},
        {With(plain, "/nodes/1/translation", "[1e300, 0, 0]"), "out of range"},
        {notANumber, "out of range"},
        {With(plain, std::string(kPrimitive) + "/material", "1"), "no material 1"},
        {With(plain, std::string(kPrimitive) + "/attributes/NORMAL", "1"), "unfit type"},
        {With(plain, "/accessors/0/count", "3"), "index is out of range"},
        {With(plain, "/accessors/0/count", "5"), "past its buffer view"},
        {With(plain, "/accessors/0/count", "4611686018427387904"), "too many"},
        {With(plain, "/accessors/0/byteOffset", "18446744073709551612"), "past its buffer view"},
        {With(plain, "/accessors/1/count", "5"), "incomplete"},
        {With(plain, "/bufferViews/0/byteOffset", "18446744073709551612"), "past its buffer"},
        {With(textured, "/bufferViews/3/byteLength", "100000"), "past its buffer"},
        {With(textured, "/textures/0/source", "3"), "no image 3"},
        {With(textured, "/accessors/2/count", "3"), "differ in length"},
        {With(animated, "/animations/0/channels/0/sampler", "1"), "no animation sampler 1"},
        {With(animated, "/animations/0/samplers/0/interpolation", R"("CUBICSPLINE")"), "differ in number"},
        {With(animated, "/animations/0/name", R"("other")"), R"(no animation "move")"},
        {With(animated, "/scenes/0/extras/animator/parameters", "[]"), R"(no parameter "on")"},
        {With(animated, "/scenes/0/extras/animator/parameters/0/default", R"("on")"),
         R"(the animator of scene "orvik" is invalid: JSON holds string where a number is needed)"},
    };
    // Only a part of the message is compared, enough to tell that the file was refused for the
    // intended reason.
    for (const auto& [glb, complaint] : cases) EXPECT_THAT(ComplaintAbout(glb.Finish()), HasSubstr(complaint));
}

TEST(BadModels, NoCutOrChangedByteIsReadOutOfBounds) {
    for (const std::string& whole :
         {AnimatedModel("scale", "LINEAR", {1, 1, 1, 2, 2, 2}).Finish(), LenientSquareModel().Finish()}) {
        // The whole file must import first; otherwise the refusals below would prove nothing.
        ASSERT_EQ(ComplaintAbout(whole), "");
        for (std::size_t at = 0; at < whole.size(); ++at) {
            // Every shorter beginning of the file, down to the empty one, has to be refused with a
            // reason.
            ASSERT_NE(ComplaintAbout(whole.substr(0, at)), "") << at;

            // Many of these are still valid; the sanitizers are the judge.
            std::string changed = whole;
            // A digit becomes 9, which mostly leaves the JSON readable and makes a count, an index
            // or an offset too large, so that the change reaches the checks behind the parser.
            // Other bytes are moved by 4.
            changed[at] = std::isdigit(static_cast<unsigned char>(whole[at])) ? '9' : static_cast<char>(whole[at] + 4);
            ComplaintAbout(changed);
        }
    }
}

}  // namespace
}  // namespace Kiln::Testing
