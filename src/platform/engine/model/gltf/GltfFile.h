#pragma once

#include <fmt/format.h>
#include <tiny_gltf.h>
#include <nlohmann/json_fwd.hpp>

#include <cmath>
#include <map>
#include <set>
#include <span>
#include <string_view>
#include <vector>

#include "platform/engine/model/ModelData.h"

/// The importer's own parts. Nothing outside this folder includes them.
namespace Kiln::Gltf {

/// Throws `ModelError` with that complaint unless `holds`.
inline void Require(bool holds, const char* complaint) {
    if (!holds) throw ModelError(complaint);
}

/// The most bytes of a name from the file that a refusal quotes.
inline constexpr std::size_t kMaxQuotedName = 256;

/// Follows a reference of the file.
template <class T>
const T& At(const std::vector<T>& items, int index, const char* what) {
    if (index < 0 || index >= std::ssize(items)) throw ModelError(fmt::format("there is no {} {}", what, index));
    return items[index];
}

/// A limit on what a file may make us build. References let a small file name the same data again and again.
class Allowance {
public:
    Allowance(std::size_t limit, const char* what) : left(limit), what(what) {}

    void Spend(std::size_t amount) {
        if (amount > left) throw ModelError(fmt::format("the model has too many {}", what));
        left -= amount;
    }

private:
    std::size_t left;
    const char* what;
};

/// The most triangles that the nodes of a file may draw, in every frame that shows it, counted once for each node that
/// shows a mesh: 12 million a second at 60 frames, which leaves even a small phone's GPU most of its time for the
/// pixels, and what a frame holds of them (`kDrawnTriangleCost`) within the import's budget. The sample head draws
/// 32,000.
inline constexpr std::size_t kMaxDrawnTriangles = 200'000;

/// The bytes that importing a file may take beyond what the program holds without it, until it has been drawn once. A
/// phone ends an app at 300 to 500 MB, of which the app itself takes a part. What grows with what a file holds is
/// charged to one budget of this before it is built, so that no share can take what another has been granted: the file
/// itself, the trees of its description, its meshes, its textures, the keys of its animations, its nodes, and what a
/// frame that draws it holds of its triangles.
inline constexpr std::size_t kImportBudget = 96U << 20;

/// What a vertex costs on its way through the import, in bytes, as measured in the release build: its attributes as
/// read, the vertex that is built of them (which stays for the ray tree), the sums of a derived normal, and the GL
/// context's copy.
inline constexpr std::size_t kVertexCost = 72;

/// What a triangle costs: its corners as read and as built (which stay), its share of the ray tree and what builds it,
/// and the GL context's copy.
inline constexpr std::size_t kTriangleCost = 46;

/// What a material that a primitive uses costs: its surface, and the engine's material made of it. The others are not
/// built.
inline constexpr std::size_t kSurfaceCost = 1200;

/// What a texture's pixel costs: the decoded picture, and the GL context's copy with its smaller levels, which are held
/// together while it is uploaded. A picture is charged from its file's header, before it is decoded; a JPEG file in
/// several scans may cost more while it decodes (see `PictureHeader::decodingBytes`).
inline constexpr std::size_t kPixelCost = 10;

/// What a texture costs beyond its pixels once it has been drawn: the engine's texture, the GL context's object, and
/// what a frame that draws with it holds of it; measured with the desktop's software driver, where a texture of one
/// pixel takes about 20 KB once drawn, and 40 KB when each of them is drawn over the same part of the screen.
inline constexpr std::size_t kTextureCost = 40U << 10;

/// What a node costs once it is built: its scene object and transform, and the renderer and collider of what it shows.
inline constexpr std::size_t kNodeCost = 2700;

/// What a drawn triangle costs in a frame that draws it, once for each node that shows its mesh. A phone's GPU tiles:
/// before it shades a pixel, it writes every triangle of the frame to memory, with its corners as transformed, and
/// sorts it into the tiles that it covers. The desktop's software rasterizer does the same, at 390 bytes a triangle
/// with multisampling, measured with every triangle over the same pixels.
inline constexpr std::size_t kDrawnTriangleCost = 400;

/// What an animation key costs once it is built.
inline constexpr std::size_t kKeyCost = sizeof(Keyframe);

/// What a key costs while its track is built: its time and values as read, of which a cubic key has three, each of
/// four numbers for a rotation and of three for the rest. Only one track is read at a time.
inline constexpr std::size_t KeyReadingCost(KeyInterpolation interpolation, int components) {
    const std::size_t values = interpolation == KeyInterpolation::Cubic ? 3 : 1;
    return sizeof(float) * (1 + values * components);
}

/// Bytes of the import budget, spent by what is charged before it is built.
class MemoryBudget {
public:
    explicit MemoryBudget(std::size_t bytes) : left(bytes) {}

    /// Throws `ModelError` when `count` things of `bytesEach` do not fit. Its text is the complaint of the largest
    /// share of the budget, this charge's included, which is what the file holds too much of: whatever comes last, such
    /// as the triangles of many small textured parts, need not be what takes the most.
    void Spend(std::size_t count, std::size_t bytesEach, const std::string& complaint);

private:
    struct Share {
        std::string complaint;
        std::size_t bytes = 0;
    };

    std::size_t left;
    /// By complaint, in the order first charged.
    std::vector<Share> shares;
};

/// Refuses what is not a number, or so large that sums and products of it would not be.
float Sane(double value);

/// The first `count` members, from a list that must have so many; `fallback` for an empty list.
Vec4 VectorOf(const std::vector<double>& numbers, std::size_t count, Vec4 fallback);

/// The engine's space is glTF's with X mirrored. Rotations are x, y, z, w.
inline Vec4 MirrorPoint(Vec4 point) {
    return point * Vec4(-1, 1, 1, 1);
}
inline Vec4 MirrorRotation(Vec4 rotation) {
    return rotation * Vec4(1, -1, -1, 1);
}

/// glTF's colours are linear in light, and the engine's are those of the display.
Color DisplayColor(Vec4 linear);

/// The items of one of the description's lists, which may be absent; each of them is an object.
const nlohmann::json& ListOf(const nlohmann::json& description, const char* name);

/// A reference of the description, which must be an index.
int IndexOf(const nlohmann::json& value);

/// Checks what the parser would not check, or not say why, and readies the description for it: whole numbers become
/// integers, and extras and extensions go, as nothing reads them after the scenes' animators have been taken.
void ReadyDescription(nlohmann::json& description);

/// Whether a member of that name holds extras or extensions, which the parser never sees, and so costs less.
inline bool IsExtrasOrExtensions(std::string_view name) {
    return name == "extras" || name == "extensions";
}

/// Whether a number written as a fraction is given to the parser as an integer: the format asks for integers in many
/// places, and a JSON number of a whole value is one however it is written.
inline bool IsWholeNumber(double value) {
    constexpr double kLargestInteger = 0x1p63;  // Whole numbers below this in magnitude fit the integers.
    return std::trunc(value) == value && std::abs(value) < kLargestInteger;
}

/// A parsed file, with checked access to its binary data. The parser checks few references, so trust none in `Root`,
/// whose buffers and images are left empty: the file's own are read here, as the format says.
class GltfFile {
public:
    /// Charges the file's bytes and its description's trees to `budget` before it builds them.
    GltfFile(std::string_view bytes, MemoryBudget& budget);

    const tinygltf::Model& Root() const { return root; }

    /// An accessor's elements, which must have `least` to `most` components. Missing ones are 0, and a missing w is 1.
    /// An accessor without a buffer view holds zeros, and a sparse one has some of them, or of its view's, replaced.
    std::vector<Vec4> ReadVectors(int accessor, int least, int most);
    /// An accessor's elements of `components` numbers each, one after the other, as they are read where they are
    /// fewer than a vector's.
    std::vector<float> ReadNumbers(int accessor, int components);
    std::vector<std::uint32_t> ReadIndices(int accessor);
    std::string_view ImageBytes(int image) const;
    /// The scene's extras as JSON text, if they hold an animator; else null. The parser sees no extras.
    const std::string* AnimatorOf(int scene) const;

    /// Charges the accessor's elements to the file's allowances, unless that has been done: reading them again costs
    /// nothing more, however many primitives or channels read them. What those build of them is theirs to charge.
    /// Reading charges too, but a caller may charge first, so as to refuse the file before anything is built.
    void Charge(int accessor);

private:
    /// What a buffer holds: the bytes of its `data:` address or of the file's binary chunk, or none at all. A buffer
    /// without data is refused only when a view that is read lies in it.
    struct Buffer {
        std::optional<std::string> decoded;
        std::optional<std::string_view> inFile;
    };

    /// A picture in a buffer view, or decoded from its `data:` address.
    struct Image {
        int bufferView = -1;
        std::string decoded;
    };

    /// Where an accessor's elements lie; all of them are within the file.
    struct Elements {
        const tinygltf::Accessor& accessor;
        const unsigned char* first;  ///< Null for an accessor of zeros.
        std::size_t stride;
        int components;
        int componentSize;

        const unsigned char* At(std::size_t element, int component) const {
            return first + element * stride + static_cast<std::size_t>(component) * componentSize;
        }
    };

    /// What a sparse accessor writes over its base: `values` element i goes to element `targets[i]`.
    struct Replacements {
        std::vector<std::uint32_t> targets;  ///< Ascending, and each within the accessor.
        Elements values;
    };

    void ReadBuffers(nlohmann::json& description, std::optional<std::string_view> binary);
    void ReadImages(nlohmann::json& description);
    void TakeAnimators(const nlohmann::json& description);
    void Parse(const std::string& description);
    Elements Locate(int accessor, int least, int most);
    /// None for an accessor that is not sparse.
    std::optional<Replacements> ReplacementsOf(const Elements& base);
    /// `width` items for each of an accessor's elements, which `put` sets from the element's numbers.
    template <class T, class Put>
    std::vector<T> ReadElements(int accessor, int least, int most, std::size_t width, Put put);
    std::span<const unsigned char> ViewBytes(int view) const;
    /// The first of `count` (at least one) elements of `size` bytes, `stride` apart, at `offset` within a buffer view.
    const unsigned char* Run(int view, std::size_t offset, std::size_t count, std::size_t size,
                             std::size_t stride) const;

    std::vector<Buffer> buffers;
    std::vector<Image> images;
    std::map<int, std::string> animators;  ///< By the scene's index.
    tinygltf::Model root;
    std::set<int> charged;  ///< By the accessor's index.
    Allowance elements;
    Allowance elementsWithoutView;
};

/// The primitives of a file that are not drawn.
struct LeftOut {
    int pointsAndLines = 0;
    int withoutPositions = 0;
};

/// Charges what the meshes will build, before any of it is read: each mesh's vertices, once for each set of accessors
/// that its primitives read them from, and its triangles.
void ChargeShapes(GltfFile& file, MemoryBudget& budget);

/// The materials that the primitives which are built name, in ascending order; -1 stands for none.
std::set<int> UsedMaterials(const tinygltf::Model& root);

/// `surfaces` gives the surface of each material of `UsedMaterials`. The primitives of the mesh that read their
/// vertices from the same accessors share them.
ModelData::Shape ReadShape(GltfFile& file, const tinygltf::Mesh& mesh, const std::map<int, std::size_t>& surfaces,
                           LeftOut& leftOut);

/// The child indices that lead from a scene's template down to each of its nodes, by node index.
using NodePlaces = std::map<int, std::vector<int>>;

/// Null when the extras of the scene of that index describe no animator. The channels of the clips that it plays are
/// charged to `tracks`, and their keys to `budget` before any of them is read.
std::shared_ptr<const AnimatorController> ReadAnimator(GltfFile& file, int scene, const NodePlaces& places,
                                                       Allowance& tracks, MemoryBudget& budget);

}  // namespace Kiln::Gltf
