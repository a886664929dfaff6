// The memory that importing and showing a model takes above the level of the program that shows it. Each file is
// loaded in a child process of its own, which reports its resident high-water mark.
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>

#include "pack/GlbWriter.h"
#include "platform/base/Device.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/Runtime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/model/ModelPackage.h"
#include "platform/engine/render/Bitmap.h"
#include "platform/engine/render/Camera.h"
#include "support/Report.h"
#include "support/TestModel.h"
#include "support/graphics/HeadlessContext.h"

using namespace Kiln;
using Pack::GlbWriter;

namespace {

/// A phone ends an app at 300 to 500 MB, and the app itself takes some of that.
constexpr double kBoundMb = 100;

/// A member of /proc/self/status, in MB.
double StatusMb(std::string_view name) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(name)) return std::stod(line.substr(name.size() + 1)) / 1024;
    }
    return 0;
}

/// The frames whose time the animator row compares: a few seconds at the viewer's 60 a second.
constexpr int kTimedFrames = 120;

/// Sets up as the viewer does: its heap, its camera.
Ref<Camera> SetUpViewer() {
    // As the module sets the heap while a game runs.
    Device::ReturnLargeBlocksAtOnce();
    Device::KeepHeapTopForDrawing(true);
    RegisterEngine();
    Testing::UseGraphics();
    const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->SetOrthographic(false);
    // As the viewer's camera does, so that its samples are in the level.
    camera->allowMsaa = true;
    camera->GetTransform()->SetLocalPosition({0, 0, 14});
    camera->GetTransform()->SetLocalEulerAngles({0, 180, 0});
    return camera;
}

/// In the child: shows the model and prints the median seconds of a frame that draws it while it plays.
int TimeFrames(const Path& file) {
    const Runtime runtime({.seed = 1});
    const Ref<Camera> camera = SetUpViewer();
    const Ref<SceneObject> model = Instantiate(ModelPackage::LoadFromFile(file)->LoadTemplate("orvik"));
    const auto frame = [] {
        Screen::BeginFrame(Screen::DrawPolicy::Always);
        FrameLoop::RunFrame();
    };
    frame();
    fmt::print("{}\n", Bench::MedianSeconds(kTimedFrames, frame));
    return 0;
}

/// In the child: shows the model and prints the median seconds of its animation phase alone, which is the animators'
/// share of a frame without the drawing that would hide it. Each sample runs the phase a few times, since one takes
/// microseconds.
int TimeAnimation(const Path& file) {
    constexpr int kPhasesASample = 10;
    const Runtime runtime({.seed = 1});
    const Ref<Camera> camera = SetUpViewer();
    const Ref<SceneObject> model = Instantiate(ModelPackage::LoadFromFile(file)->LoadTemplate("orvik"));
    Screen::BeginFrame(Screen::DrawPolicy::Always);
    FrameLoop::RunFrame();
    fmt::print("{}\n", Bench::MedianSeconds(kTimedFrames, [] {
                           for (int phase = 0; phase < kPhasesASample; ++phase)
                               FrameLoop::On(FramePhase::Animation).Raise();
                       }) / kPhasesASample);
    return 0;
}

/// In the child: shows the model and prints "peak MB" or "refused after peak MB: why". Behind the camera, unless
/// `inView`, the meshes are uploaded as for drawing, but not drawn, so that what the import takes is seen apart from
/// what drawing takes: the desktop's software rasterizer bins every triangle that it draws, as a phone's tiling GPU
/// does.
int Measure(const Path& file, bool inView) {
    const Runtime runtime({.seed = 1});
    const Ref<Camera> camera = SetUpViewer();
    // The viewer has its programs once it has shown a model.
    const auto show = [](Ref<ModelPackage> package, Vec3 place) {
        const Ref<SceneObject> model = Instantiate(package->LoadTemplate("orvik"));
        model->GetTransform()->SetLocalPosition(place);
        Screen::BeginFrame(Screen::DrawPolicy::Always);
        FrameLoop::RunFrame();
        DestroyNow(model);
        Destroy(package);
        FrameLoop::RunFrame();
    };
    show(New<ModelPackage>(ImportGltf(Testing::SquareModel().Finish())), Vec3(0));

    // Forgets the high-water mark of the set-up.
    std::ofstream("/proc/self/clear_refs") << "5";
    const double level = StatusMb("VmRSS:");
    try {
        show(ModelPackage::LoadFromFile(file), inView ? Vec3(0) : Vec3(0, 0, 100));
    } catch (const std::exception& error) {
        // As the viewer refuses the file: a picture's decoder, for one, throws errors of its own.
        fmt::print("refused after {:.1f} MB: {}\n", StatusMb("VmHWM:") - level, error.what());
        return 0;
    }
    fmt::print("{:.1f}\n", StatusMb("VmHWM:") - level);
    return 0;
}

/// Runs this program on the file in a child, in the mode `--measure`, `--drawn`, `--frames` or `--animation`, and gives
/// its answer.
std::string MeasureInChild(const Path& file, std::string_view mode = "--measure") {
    const std::string command =
        fmt::format("'{}' {} '{}'", std::filesystem::read_symlink("/proc/self/exe").string(), mode, file.string());
    FILE* pipe = popen(command.c_str(), "r");
    std::string answer;
    char buffer[512];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) answer += buffer;
    if (pipe) pclose(pipe);
    while (!answer.empty() && answer.back() == '\n') answer.pop_back();
    return answer;
}

/// A file that is refused shows the peak until it was, without a bound. `mode` is `--measure`, or `--drawn` to draw
/// the model in view.
void Row(const Path& folder, std::string_view what, const std::string& bytes, std::string_view mode = "--measure") {
    const Path file = folder / "model";
    std::ofstream(file, std::ios::binary) << bytes;
    const std::string answer = MeasureInChild(file, mode);
    const std::string size = fmt::format("a file of {:.1f} MB", static_cast<double>(bytes.size()) / (1 << 20));
    if (answer.empty()) {
        Bench::PrintRow(what, 0, "MB", "", "MISS", fmt::format("{}, no answer", size));
    } else if (answer.starts_with("refused after ")) {
        const std::size_t colon = answer.find(':');
        Bench::Figure(what, std::stod(answer.substr(14)), "MB",
                      fmt::format("{}, refused:{}", size, answer.substr(colon + 1)));
    } else {
        Bench::AtMost(what, std::stod(answer), kBoundMb, "MB", size);
    }
}

/// The median seconds that the child gives in `mode` for the model of `bytes`.
double SecondsInChild(const Path& folder, const std::string& bytes, std::string_view mode) {
    const Path file = folder / "model";
    std::ofstream(file, std::ios::binary) << bytes;
    const std::string answer = MeasureInChild(file, mode);
    return answer.empty() ? 0.0 : std::stod(answer);
}

/// How much longer a frame of the model of `bytes` takes than one of the square.
void FramesRow(const Path& folder, std::string_view what, const std::string& bytes) {
    const double square = SecondsInChild(folder, Testing::SquareModel().Finish(), "--frames");
    const double model = SecondsInChild(folder, bytes, "--frames");
    Bench::AtMost(what, model / square, 2, "x",
                  fmt::format("{:.3f} ms a frame against {:.3f} ms", model * 1000, square * 1000));
}

/// How much longer the animation phase of the model of `bytes` takes than that of `reference`.
void AnimationRow(const Path& folder, std::string_view what, const std::string& bytes, const std::string& reference) {
    const double plain = SecondsInChild(folder, reference, "--animation");
    const double model = SecondsInChild(folder, bytes, "--animation");
    Bench::AtMost(what, model / plain, 2, "x",
                  fmt::format("{:.1f} us a phase against {:.1f} us", model * 1e6, plain * 1e6));
}

/// The square, with an animator of `parameters` parameters and `transitions` transitions from its first state, each
/// on a condition that never holds. All names are `nameLength` bytes long and differ only in their last bytes.
GlbWriter WithLongNamedAnimator(std::size_t parameters, std::size_t transitions, std::size_t nameLength) {
    const auto name = [&](std::string_view kind, std::size_t index) {
        std::string text = fmt::format("{}{:08}", kind, index);
        return std::string(nameLength - text.size(), '_') + text;
    };
    nlohmann::json animator = {{"parameters", nlohmann::json::array()}};
    for (std::size_t index = 0; index < parameters; ++index) {
        animator["parameters"].push_back({{"name", name("p", index)}, {"type", "int"}});
    }
    nlohmann::json layer = {{"states", nlohmann::json::array({{{"name", name("s", 0)}}, {{"name", name("s", 1)}}})}};
    const nlohmann::json condition = {{"parameter", name("p", parameters - 1)}, {"value", 1}};
    for (std::size_t index = 0; index < transitions; ++index) {
        layer["transitions"].push_back(
            {{"from", name("s", 0)}, {"to", name("s", 1)}, {"conditions", nlohmann::json::array({condition})}});
    }
    animator["layers"] = nlohmann::json::array({layer});
    GlbWriter glb = Testing::SquareModel();
    glb.description["scenes"][0]["extras"]["animator"] = std::move(animator);
    return glb;
}

/// The square, with `count` copies of `item` in the list `list` of its description.
GlbWriter WithMany(const char* list, const nlohmann::json& item, std::size_t count) {
    GlbWriter glb = Testing::SquareModel();
    for (std::size_t index = 0; index < count; ++index) glb.description[list].push_back(item);
    return glb;
}

/// `count` numbers at the JSON pointer.
GlbWriter WithExtraNumbers(std::size_t count, const std::string& pointer) {
    GlbWriter glb = Testing::SquareModel();
    // In lists that each stay within the length that a list may have.
    constexpr std::size_t kListLength = 50'000;
    nlohmann::json lists = nlohmann::json::array();
    for (std::size_t index = 0; index < count; ++index) {
        if (index % kListLength == 0) lists.push_back(nlohmann::json::array());
        lists.back().push_back(index % 10);
    }
    glb.description[nlohmann::json::json_pointer(pointer)] = std::move(lists);
    return glb;
}

/// `count` empty lists in the extras, in lists of 50,000.
GlbWriter WithExtraLists(std::size_t count) {
    GlbWriter glb = Testing::SquareModel();
    glb.description["extras"] = nlohmann::json::array();
    for (std::size_t index = 0; index < count; ++index) {
        if (index % 50'000 == 0) glb.description["extras"].push_back(nlohmann::json::array());
        glb.description["extras"].back().push_back(nlohmann::json::array());
    }
    return glb;
}

/// `meshes` meshes, each of `vertices` vertices from one shared accessor and shown by a node of its own.
GlbWriter WithSharedVertices(std::size_t meshes, std::size_t vertices) {
    GlbWriter glb = Testing::SquareModel();
    std::vector<float> corners;
    for (std::size_t vertex = 0; vertex < vertices; ++vertex) {
        corners.insert(corners.end(), {vertex % 2 == 0 ? -1.0f : 1.0f, vertex / 2 % 2 == 0 ? -1.0f : 1.0f, 0});
    }
    const int positions = glb.AddFloats(corners, 3);
    for (std::size_t mesh = 0; mesh < meshes; ++mesh) {
        const int shape =
            glb.Add("meshes", {{"primitives", {{{"attributes", {{"POSITION", positions}}}, {"indices", 1}}}}});
        glb.description["nodes"][0]["children"].push_back(glb.Add("nodes", {{"name", "part"}, {"mesh", shape}}));
    }
    return glb;
}

/// One mesh of `runs` primitives, each of `vertices` vertices of its own accessor.
GlbWriter WithVertexRuns(std::size_t runs, std::size_t vertices) {
    GlbWriter glb = Testing::SquareModel();
    std::vector<float> corners;
    for (std::size_t vertex = 0; vertex < vertices; ++vertex) {
        corners.insert(corners.end(), {vertex % 2 == 0 ? -1.0f : 1.0f, vertex / 2 % 2 == 0 ? -1.0f : 1.0f, 0});
    }
    for (std::size_t run = 0; run < runs; ++run) {
        glb.description["meshes"][0]["primitives"].push_back(
            {{"attributes", {{"POSITION", glb.AddFloats(corners, 3)}}}, {"indices", 1}});
    }
    return glb;
}

/// A grid of `side` x `side` vertices with normals and texture coordinates, two triangles a square, each written once.
GlbWriter WithGrid(std::uint32_t side) {
    GlbWriter glb = Testing::SquareModel();
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> uvs;
    std::vector<std::uint32_t> indices;
    for (std::uint32_t row = 0; row < side; ++row) {
        for (std::uint32_t column = 0; column < side; ++column) {
            const float x = static_cast<float>(column) / side;
            const float y = static_cast<float>(row) / side;
            positions.insert(positions.end(), {x, y, 0});
            normals.insert(normals.end(), {0, 0, 1});
            uvs.insert(uvs.end(), {x, y});
            if (row + 1 == side || column + 1 == side) continue;
            const std::uint32_t here = row * side + column;
            indices.insert(indices.end(), {here, here + 1, here + side, here + 1, here + side + 1, here + side});
        }
    }
    const nlohmann::json attributes = {{"POSITION", glb.AddFloats(positions, 3)},
                                       {"NORMAL", glb.AddFloats(normals, 3)},
                                       {"TEXCOORD_0", glb.AddFloats(uvs, 2)}};
    glb.description["meshes"][0]["primitives"][0] = {{"attributes", attributes}, {"indices", glb.AddIndices(indices)}};
    return glb;
}

/// The square, drawn again by `count` primitives of as many materials.
GlbWriter WithUsedMaterials(int count) {
    GlbWriter glb = Testing::SquareModel();
    for (int material = 1; material < count; ++material) {
        glb.Add("materials", nlohmann::json::object());
        glb.description["meshes"][0]["primitives"].push_back(
            {{"attributes", {{"POSITION", 0}}}, {"indices", 1}, {"material", material}});
    }
    return glb;
}

/// The square drawn once for each picture, by a primitive whose material has it as its texture; and `unread` bytes in a
/// buffer view that nothing reads.
GlbWriter WithPictures(const std::vector<std::string>& pictures, std::size_t unread = 0) {
    GlbWriter glb = Testing::SquareModel();
    const int uvs = glb.AddFloats(std::vector<float>{0, 1, 1, 1, 1, 0, 0, 0}, 2);
    glb.description["meshes"][0]["primitives"] = nlohmann::json::array();
    glb.description["materials"] = nlohmann::json::array();
    for (const std::string& picture : pictures) {
        const char* type = picture.starts_with("\x89PNG") ? "image/png" : "image/jpeg";
        const int image = glb.Add("images", {{"bufferView", glb.AddView(picture)}, {"mimeType", type}});
        const int texture = glb.Add("textures", {{"source", image}});
        const int material =
            glb.Add("materials", {{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", texture}}}}}});
        glb.description["meshes"][0]["primitives"].push_back(
            {{"attributes", {{"POSITION", 0}, {"TEXCOORD_0", uvs}}}, {"indices", 1}, {"material", material}});
    }
    if (unread > 0) glb.AddView(std::string(unread, '\0'));
    return glb;
}

/// The square with a texture of `side` x `side` pixels.
GlbWriter WithTexture(int side) {
    return WithPictures({EncodePng(Bitmap(side, side, {200, 100, 50, 255}))});
}

/// A quality at which a JPEG file of noise of 4,096 x 4,096 takes 4.4 MB, and so fits in a file beside 55 MB of other
/// data, and one of 2,800 x 2,800 leaves the budget room for its pixels.
constexpr int kSmallerJpegQuality = 20;

/// A JPEG file of `side` x `side` pixels of noise, in several scans and at full colour, so that it keeps most of its
/// coefficients while it decodes.
std::string NoisyJpeg(int side, int quality = 95) {
    std::minstd_rand random(1);
    std::vector<unsigned char> row(static_cast<std::size_t>(side) * 3);
    const JpegPixels pixels{.width = side, .height = side, .channels = 3, .row = [&](int) {
                                for (unsigned char& channel : row) channel = static_cast<unsigned char>(random());
                                return row.data();
                            }};
    return EncodeJpeg(pixels, {.quality = quality, .scans = JpegScans::Progressive, .fullColour = true});
}

/// The square's mesh with `count` triangles, each of the first corner thrice.
GlbWriter WithTriangles(std::size_t count) {
    GlbWriter glb = Testing::SquareModel();
    glb.description["accessors"][1] = {{"bufferView", glb.AddView(std::string(3 * count, '\0'))},
                                       {"componentType", 5121},
                                       {"count", 3 * count},
                                       {"type", "SCALAR"}};
    return glb;
}

/// The model with its first mesh shown by no node, which still builds it: the node shows the square in its place.
GlbWriter Unshown(GlbWriter glb) {
    const int square = glb.AddIndices(std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
    glb.description["nodes"][1]["mesh"] =
        glb.Add("meshes", {{"primitives", {{{"attributes", {{"POSITION", 0}}}, {"indices", square}}}}});
    return glb;
}

/// The square's mesh with `count` copies of one of its triangles, as 16-bit indices; as one strip over its corners
/// 0, 1, 2, 0, 1, 2 ... if `strip`.
GlbWriter WithRepeatedTriangle(std::size_t count, bool strip = false) {
    GlbWriter glb = Testing::SquareModel();
    const std::size_t indices = strip ? count + 2 : 3 * count;
    std::string bytes(2 * indices, '\0');
    for (std::size_t index = 0; index < indices; ++index) bytes[2 * index] = static_cast<char>(index % 3);
    glb.description["accessors"][1] = {
        {"bufferView", glb.AddView(bytes)}, {"componentType", 5123}, {"count", indices}, {"type", "SCALAR"}};
    if (strip) glb.description["meshes"][0]["primitives"][0]["mode"] = 5;
    return glb;
}

/// The square's mesh with `triangles` copies of one of its triangles, shown by `nodes` nodes in all.
GlbWriter WithMeshShownBy(std::size_t nodes, std::size_t triangles) {
    GlbWriter glb = WithRepeatedTriangle(triangles);
    for (std::size_t node = 1; node < nodes; ++node) {
        glb.description["nodes"][0]["children"].push_back(glb.Add("nodes", {{"name", "part"}, {"mesh", 0}}));
    }
    return glb;
}

/// An animator that plays a clip of `channels` channels, which all read the keys of one pair of accessors.
GlbWriter WithKeys(std::size_t channels, std::size_t keys, const char* interpolation = "LINEAR") {
    GlbWriter glb = Testing::With(Testing::SquareModel(), "/scenes/0/extras/animator", R"({
        "parameters": [{"name": "on", "type": "bool", "default": true}],
        "layers": [{"states": [{"name": "moving", "clip": "move"}]}]})");
    std::vector<float> times;
    std::vector<float> values;
    const bool isCubic = std::string_view(interpolation) == "CUBICSPLINE";
    for (std::size_t key = 0; key < keys; ++key) {
        times.push_back(static_cast<float>(key));
        for (int value = 0; value < (isCubic ? 3 : 1); ++value) {
            values.insert(values.end(), {0, static_cast<float>(key % 2), 0});
        }
    }
    const nlohmann::json sampler = {
        {"input", glb.AddFloats(times, 1)}, {"output", glb.AddFloats(values, 3)}, {"interpolation", interpolation}};
    const nlohmann::json channel = {{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}}}};
    glb.Add("animations", {{"name", "move"}, {"samplers", {sampler}}, {"channels", nlohmann::json(channels, channel)}});
    return glb;
}

/// `count` copies of `item` in the list `member` of items of the list `list`, each of which holds at most as many as a
/// list may.
GlbWriter WithNested(const char* list, nlohmann::json outer, const char* member, const nlohmann::json& item,
                     std::size_t count) {
    constexpr std::size_t kListLength = 65'536;
    GlbWriter glb = Testing::SquareModel();
    for (std::size_t first = 0; first < count; first += kListLength) {
        outer[member] = nlohmann::json(std::min(kListLength, count - first), item);
        glb.Add(list, outer);
    }
    return glb;
}

/// `count` empty morph targets, in primitives of meshes that no node shows.
GlbWriter WithMorphTargets(std::size_t count) {
    constexpr std::size_t kListLength = 65'536;
    GlbWriter glb = Testing::SquareModel();
    for (std::size_t first = 0; first < count; first += kListLength) {
        const nlohmann::json targets(std::min(kListLength, count - first), nlohmann::json::object());
        glb.Add("meshes", {{"primitives", {{{"attributes", nlohmann::json::object()}, {"targets", targets}}}}});
    }
    return glb;
}

/// The file, with each `from` in its description written as `to`.
std::string Rewritten(const GlbWriter& glb, std::string_view from, std::string_view to) {
    const std::string bytes = glb.Finish();
    std::uint32_t length = 0;
    std::memcpy(&length, &bytes[12], 4);
    const std::string_view text = std::string_view(bytes).substr(20, length);
    std::string rewritten;
    for (std::size_t at = 0;;) {
        const std::size_t next = text.find(from, at);
        rewritten.append(text.substr(at, next - at));
        if (next == std::string_view::npos) break;
        rewritten += to;
        at = next + from.size();
    }
    rewritten.append(-rewritten.size() % 4, ' ');
    const auto word = [](std::size_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        return std::string(reinterpret_cast<const char*>(&bits), 4);
    };
    const std::string chunks = word(rewritten.size()) + "JSON" + rewritten + bytes.substr(20 + length);
    return "glTF" + word(2) + word(12 + chunks.size()) + chunks;
}

std::string ReadSample() {
    const Path build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    std::ifstream file(build / "content/builtin/OrvikModel/orvik", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--measure") return Measure(argv[2], false);
    if (argc == 3 && std::string_view(argv[1]) == "--drawn") return Measure(argv[2], true);
    if (argc == 3 && std::string_view(argv[1]) == "--frames") return TimeFrames(argv[2]);
    if (argc == 3 && std::string_view(argv[1]) == "--animation") return TimeAnimation(argv[2]);

    char pattern[] = "/tmp/kiln-model-memory-XXXXXX";
    const Path folder = mkdtemp(pattern);
    const nlohmann::json sparse = {
        {"componentType", 5126},
        {"count", 1},
        {"type", "SCALAR"},
        {"sparse",
         {{"count", 1}, {"indices", {{"bufferView", 1}, {"componentType", 5121}}}, {"values", {{"bufferView", 0}}}}}};
    const nlohmann::json plain = {{"componentType", 5126}, {"count", 1}, {"type", "SCALAR"}};

    const nlohmann::json emptyPrimitive = {{"attributes", nlohmann::json::object()}};
    const nlohmann::json unplayedSampler = {{"input", 0}, {"output", 0}};
    const auto primitives = [&](std::size_t count) {
        return WithNested("meshes", nlohmann::json::object(), "primitives", emptyPrimitive, count).Finish();
    };
    const auto samplers = [&](std::size_t count) {
        return WithNested("animations", nlohmann::json::object(), "samplers", unplayedSampler, count).Finish();
    };
    const auto meshes = [&](std::size_t count) {
        return WithMany("meshes", {{"primitives", {emptyPrimitive}}}, count).Finish();
    };
    const auto weights = [&](std::size_t count) {
        const GlbWriter glb = WithNested("meshes", {{"primitives", {emptyPrimitive}}}, "weights", 1e18, count);
        return Rewritten(glb, "1e+18", "1e18");
    };

    // The largest files that the import's budget admits, each of one kind.
    Row(folder, "Peak above the viewer's level: the sample model", ReadSample());
    Row(folder, "  69 meshes of 20,000 vertices", WithSharedVertices(69, 20'000).Finish());
    Row(folder, "  a grid of 670 x 670 vertices in a mesh that no node shows", Unshown(WithGrid(670)).Finish());
    Row(folder, "  2 million triangles in a mesh that no node shows", Unshown(WithTriangles(2'000'000)).Finish());
    Row(folder, "  1,750 channels of 1,000 keys", WithKeys(1750, 1000).Finish());
    Row(folder, "  4 million numbers in extras", WithExtraNumbers(4'000'000, "/extras/numbers").Finish());
    Row(folder, "  2.1 million numbers in the asset", WithExtraNumbers(2'100'000, "/asset/numbers").Finish());
    Row(folder, "  32,000 unused materials", WithMany("materials", nlohmann::json::object(), 32'000).Finish());
    Row(folder, "  25,000 sparse accessors", WithMany("accessors", sparse, 25'000).Finish());
    Row(folder, "  65,000 unread accessors", WithMany("accessors", plain, 65'000).Finish());
    Row(folder, "  10,000 materials, each of a primitive", WithUsedMaterials(10'000).Finish());
    Row(folder, "  a texture of 3,000 x 3,000", WithTexture(3000).Finish());
    Row(folder, "  a mesh of 3 primitives of 398,000 vertices each", WithVertexRuns(3, 398'000).Finish());
    Row(folder, "  a played channel of 1,195,000 linear keys", WithKeys(1, 1'195'000).Finish());
    Row(folder, "  a played channel of 2^20 + 1 linear keys", WithKeys(1, (1 << 20) + 1).Finish());
    Row(folder, "  a played channel of 761,000 cubic keys", WithKeys(1, 761'000, "CUBICSPLINE").Finish());
    Row(folder, "  98,000 empty primitives in unshown meshes", primitives(98'000));
    Row(folder, "  98,000 samplers in unplayed animations", samplers(98'000));
    Row(folder, "  474,000 empty morph targets", WithMorphTargets(474'000).Finish());
    Row(folder, "  52,700 unshown meshes of an empty primitive", meshes(52'700));
    Row(folder, "  1,395,000 mesh weights written 1e18", weights(1'395'000));
    Row(folder, "  a progressive JPEG texture of noise, 2,800 x 2,800", WithPictures({NoisyJpeg(2800)}).Finish());
    // What drawing costs: the model in view, with every triangle over the same pixels.
    Row(folder, "  drawn: 8,190 nodes showing a mesh of 20 triangles", WithMeshShownBy(8190, 20).Finish(), "--drawn");
    Row(folder, "  drawn: one triangle 200,000 times", WithRepeatedTriangle(200'000).Finish(), "--drawn");
    Row(folder, "  drawn: a strip of 200,000 triangles over 3 corners", WithRepeatedTriangle(200'000, true).Finish(),
        "--drawn");
    Row(folder, "  drawn: 1,900 textures of a pixel", WithPictures(std::vector(1900, EncodePng(Bitmap(1, 1)))).Finish(),
        "--drawn");
    // Files that were admitted before the budget, and are refused now.
    Row(folder, "Refused: 62,000 unused materials", WithMany("materials", nlohmann::json::object(), 62'000).Finish());
    Row(folder, "  47,000 sparse accessors", WithMany("accessors", sparse, 47'000).Finish());
    Row(folder, "  199 meshes of 20,000 vertices", WithSharedVertices(199, 20'000).Finish());
    Row(folder, "  a grid of 1,000 x 1,000 vertices in a mesh that no node shows", Unshown(WithGrid(1000)).Finish());
    Row(folder, "  2 million empty lists in extras", WithExtraLists(2'000'000).Finish());
    Row(folder, "  a texture of 4,096 x 4,096", WithTexture(4096).Finish());
    Row(folder, "  a mesh of 3 primitives of 400,400 vertices each", WithVertexRuns(3, 400'400).Finish());
    Row(folder, "  a played channel of 1,200,000 linear keys", WithKeys(1, 1'200'000).Finish());
    Row(folder, "  a played channel of 764,000 cubic keys", WithKeys(1, 764'000, "CUBICSPLINE").Finish());
    Row(folder, "  98,700 empty primitives in unshown meshes", primitives(98'700));
    Row(folder, "  98,700 samplers in unplayed animations", samplers(98'700));
    Row(folder, "  477,000 empty morph targets", WithMorphTargets(477'000).Finish());
    Row(folder, "  53,000 unshown meshes of an empty primitive", meshes(53'000));
    Row(folder, "  1,397,000 mesh weights written 1e18", weights(1'397'000));
    Row(folder, "  a progressive JPEG texture of noise, 2,850 x 2,850", WithPictures({NoisyJpeg(2850)}).Finish());
    Row(folder, "  one of 4,096 x 4,096", WithPictures({NoisyJpeg(4096)}).Finish());
    Row(folder, "  one of 2,800 x 2,800 and one of 4,096 x 4,096, at a lower quality",
        WithPictures({NoisyJpeg(2800, kSmallerJpegQuality), NoisyJpeg(4096, kSmallerJpegQuality)}).Finish());
    Row(folder, "  55 MB of unread data and one of 4,096 x 4,096",
        WithPictures({NoisyJpeg(4096, kSmallerJpegQuality)}, 55 << 20).Finish());
    Row(folder, "  drawn: 8,190 nodes showing a mesh of 21 triangles", WithMeshShownBy(8190, 21).Finish(), "--drawn");
    Row(folder, "  drawn: 8,190 nodes showing a mesh of 488 triangles", WithMeshShownBy(8190, 488).Finish(), "--drawn");
    Row(folder, "  drawn: one triangle 200,001 times", WithRepeatedTriangle(200'001).Finish(), "--drawn");
    Row(folder, "  drawn: one triangle 1,800,000 times", WithRepeatedTriangle(1'800'000).Finish(), "--drawn");
    Row(folder, "  drawn: a strip of 200,001 triangles over 3 corners", WithRepeatedTriangle(200'001, true).Finish(),
        "--drawn");
    Row(folder, "  drawn: a strip of 1,900,000 triangles over 3 corners",
        WithRepeatedTriangle(1'900'000, true).Finish(), "--drawn");
    Row(folder, "  drawn: 1,950 textures of a pixel", WithPictures(std::vector(1950, EncodePng(Bitmap(1, 1)))).Finish(),
        "--drawn");
    Row(folder, "  drawn: 10,000 textures of a pixel",
        WithPictures(std::vector(10'000, EncodePng(Bitmap(1, 1)))).Finish(), "--drawn");
    FramesRow(folder, "A frame of 2,047 parameters of 500 bytes and 1,023 transitions / the square's",
              WithLongNamedAnimator(2047, 1023, 500).Finish());
    // The same transitions on one parameter of a short name: what a frame checks is the same, and only what the
    // names would cost to find differs.
    AnimationRow(folder, "Its animation phase / that of one parameter of 9 bytes and as many transitions",
                 WithLongNamedAnimator(2047, 1023, 500).Finish(), WithLongNamedAnimator(1, 1023, 9).Finish());
    std::filesystem::remove_all(folder);
}
