#pragma once

#include <fmt/format.h>
#include <tiny_gltf.h>
#include <nlohmann/json_fwd.hpp>

#include <set>
#include <span>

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

/// The most triangles that the meshes of a file may hold, and that its nodes may draw.
inline constexpr std::size_t kMaxDrawnTriangles = 4'000'000;

/// The most vertices that the meshes of a file may hold: 144 MB of them. The viewer's own model has 16,000. A file at
/// its size limit holds about as many when it writes each vertex once, with its normal and texture coordinates, so
/// only a file whose meshes build the same vertices again and again comes near it.
inline constexpr std::size_t kMaxBuiltVertices = 4'000'000;

/// The most keys that the tracks of the animators' clips may hold. Each channel builds its keys anew, even where the
/// channels read the same accessors. A minute of keys at 30 a second for 500 channels stays within it.
inline constexpr std::size_t kMaxKeys = 1'000'000;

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

/// A parsed file, with checked access to its binary data. The parser checks few references, so trust none in `Root`,
/// whose buffers and images are left empty: the file's own are read here, as the format says.
class GltfFile {
public:
    explicit GltfFile(std::string_view bytes);

    const tinygltf::Model& Root() const { return root; }

    /// An accessor's elements, which must have `least` to `most` components. Missing ones are 0, and a missing w is 1.
    /// An accessor without a buffer view holds zeros, and a sparse one has some of them, or of its view's, replaced.
    std::vector<Vec4> ReadVectors(int accessor, int least, int most);
    std::vector<std::uint32_t> ReadIndices(int accessor);
    std::string_view ImageBytes(int image) const;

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
    void Parse(const std::string& description);
    Elements Locate(int accessor, int least, int most);
    /// None for an accessor that is not sparse.
    std::optional<Replacements> ReplacementsOf(const Elements& base);
    std::span<const unsigned char> ViewBytes(int view) const;
    /// The first of `count` (at least one) elements of `size` bytes, `stride` apart, at `offset` within a buffer view.
    const unsigned char* Run(int view, std::size_t offset, std::size_t count, std::size_t size,
                             std::size_t stride) const;

    std::vector<Buffer> buffers;
    std::vector<Image> images;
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
void ChargeShapes(GltfFile& file, Allowance& vertices, Allowance& triangles);

/// `defaultSurface` is for the parts that name no material. The primitives of the mesh that read their vertices from
/// the same accessors share them.
ModelData::Shape ReadShape(GltfFile& file, const tinygltf::Mesh& mesh, std::size_t defaultSurface, LeftOut& leftOut);

/// The child indices that lead from a scene's template down to each of its nodes, by node index.
using NodePlaces = std::map<int, std::vector<int>>;

/// Null when the scene's extras describe no animator. The channels of the clips that it plays are charged to `tracks`,
/// and their keys to `keys` before any of them is read.
std::shared_ptr<const AnimatorController> ReadAnimator(GltfFile& file, const tinygltf::Scene& scene,
                                                       const NodePlaces& places, Allowance& tracks, Allowance& keys);

}  // namespace Kiln::Gltf
