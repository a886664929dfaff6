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

/// A block packed: a mask of its nonzero coefficients, and 2 bytes for each, of 64 at most.
constexpr std::size_t kPackedMaskBytes = 8;
constexpr std::size_t kCoefficientBytes = 2;
constexpr std::size_t kPackedBlockBytes = kPackedMaskBytes + 64 * kCoefficientBytes;

/// What the coefficients of a JPEG file in several scans may take, packed, while it decodes at full size: no more than
/// every coefficient of every block, nor than the decoder lets them. With Huffman's codes, also no more than the
/// blocks' masks and DC coefficients and what the coded data can hold of the rest (`kCoefficientBytesPerHuffmanByte`).
std::size_t JpegDecodingBytes(std::string_view bytes, const JpegFrame& frame) {
    if (!frame.severalScans) return 0;
    const JpegLayout layout = ReadJpegLayout(bytes);
    const auto blocks = static_cast<std::size_t>(frame.blocks);
    std::size_t most = std::min(blocks * kPackedBlockBytes,
                                static_cast<std::size_t>(JpegCoefficientBudget(frame.size, layout, frame)));
    if (frame.coding == JpegCoding::Huffman) {
        most = std::min(most, blocks * static_cast<std::size_t>(kCoefficientBytesPerHuffmanBlock) +
                                  layout.entropyBytes * static_cast<std::size_t>(kCoefficientBytesPerHuffmanByte));
    }
    return most;
}

}  // namespace

PictureHeader ReadPictureHeader(std::string_view bytes) {
    if (bytes.starts_with(kPngMagic)) return {PngSize(bytes)};
    if (bytes.starts_with(kJpegMagic)) {
        const JpegFrame frame = ReadJpegFrame(bytes);
        return {frame.size, JpegDecodingBytes(bytes, frame)};
    }
    throw std::runtime_error("The picture is neither PNG nor JPEG");
}

}  // namespace Kiln
