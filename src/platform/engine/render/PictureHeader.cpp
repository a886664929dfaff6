#include "platform/engine/render/PictureHeader.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "platform/engine/render/PictureFiles.h"

namespace Kiln {
namespace {

/// A PNG file's signature, then the length and the type of its first chunk, which must be its header.
using std::string_view_literals::operator""sv;
constexpr std::string_view kPngStart = "\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR"sv;

/// Four bytes, most significant first.
std::uint32_t BigEndianAt(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t index = 0; index < 4; ++index) value = value << 8 | static_cast<unsigned char>(bytes[at + index]);
    return value;
}

/// The width and height follow the type of the header chunk.
PictureSize PngSize(std::string_view bytes) {
    constexpr std::size_t kSizeEnd = kPngStart.size() + 8;
    if (bytes.size() < kSizeEnd || !bytes.starts_with(kPngStart)) {
        throw std::runtime_error("Bad PNG picture: it does not begin with its header");
    }
    const auto side = [&](std::size_t at) {
        return static_cast<int>(std::min<std::uint32_t>(BigEndianAt(bytes, at), kMaxPictureSide + 1));
    };
    const PictureSize size{side(kPngStart.size()), side(kPngStart.size() + 4)};
    RequireInRange(size);
    return size;
}

/// A block is 8 x 8 samples of one component. A component at less than full resolution has fewer, but the blocks of
/// the picture's edges fill a whole unit of up to 4 x 8 pixels a side.
constexpr std::size_t kBlockSide = 8;
constexpr std::size_t kMostUnitSide = 32;
constexpr std::size_t kMostComponents = 3;
/// A block packed: a mask of its nonzero coefficients, and 2 bytes for each, of 64 at most.
constexpr std::size_t kPackedMaskBytes = 8;
constexpr std::size_t kPackedBlockBytes = kPackedMaskBytes + 64 * 2;

std::size_t BlocksOf(PictureSize size) {
    const auto blocks = [](int side) { return (static_cast<std::size_t>(side) + kMostUnitSide - 1) / kBlockSide; };
    return kMostComponents * blocks(size.width) * blocks(size.height);
}

/// What the coefficients of a JPEG file in several scans may take, packed, while it decodes at full size: no more
/// than every coefficient of every block, nor than the decoder lets them. With Huffman's codes, also no more than the
/// blocks' masks and DC coefficients and what the coded data can hold of the rest (`kCoefficientBytesPerHuffmanByte`).
std::size_t JpegDecodingBytes(std::string_view bytes, PictureSize size) {
    const JpegLayout layout = ReadJpegLayout(bytes);
    if (layout.scans <= 1) return 0;
    const std::size_t blocks = BlocksOf(size);
    std::size_t most =
        std::min(blocks * kPackedBlockBytes, static_cast<std::size_t>(JpegCoefficientBudget(size, layout)));
    if (!layout.arithmetic) {
        most = std::min(most, blocks * (kPackedMaskBytes + 2) +
                                  layout.codedBytes * static_cast<std::size_t>(kCoefficientBytesPerHuffmanByte));
    }
    return most;
}

}  // namespace

PictureHeader ReadPictureHeader(std::string_view bytes) {
    if (const std::optional<PictureSize> size = JpegSize(bytes)) return {*size, JpegDecodingBytes(bytes, *size)};
    if (bytes.starts_with("\x89PNG")) return {PngSize(bytes)};
    throw std::runtime_error("The picture is neither PNG nor JPEG");
}

}  // namespace Kiln
