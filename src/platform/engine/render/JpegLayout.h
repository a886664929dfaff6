#pragma once

#include <cstddef>
#include <string_view>

#include "platform/engine/render/Bitmap.h"

// What the markers of a JPEG file say of it before it is decoded, and what the coefficients of a file in several scans
// may take by that, as `DecodeImage` bounds them.

namespace Kiln {

/// A JPEG file may come in no more scans than this. Each scan is a pass over the whole picture; libjpeg's own
/// progressive scripts make 6 for a grey picture, 10 for the usual colour and 14 for RGB.
inline constexpr int kMaxJpegScans = 16;

/// What the markers of a JPEG file say of what it holds, read as the decoder reads them, up to its end or to the first
/// damage.
struct JpegLayout {
    int scans = 0;
    /// The bytes of data in its scans' entropy-coded segments: all that holds its coefficients. A stuffed 0xFF counts
    /// once, and fill bytes, restart markers, the segments of other markers (tables, comments, application data) and
    /// whatever follows the end of the picture are not counted, since they hold none.
    size_t entropyBytes = 0;
    size_t fileBytes = 0;
    /// Whether a scan begins coefficients that an earlier scan began, as no encoder writes them. The decoder lays the
    /// later values over the earlier, so that the data of both would count for the same coefficients, and a dense
    /// file would buy itself a share by repeating a scan: such a file is refused, as one of too many scans is.
    bool sendsCoefficientsAgain = false;
};

/// Any thread.
JpegLayout ReadJpegLayout(std::string_view bytes);

/// How a file's coefficients are coded, as its start of frame says.
enum class JpegCoding { Huffman, Arithmetic };

/// What the decoder reads of a file's frame before its first scan, which the share of its coefficients follows.
struct JpegFrame {
    PictureSize size;
    /// Whether the decoder keeps the coefficients of every block until the last scan, as for a progressive file.
    bool severalScans = false;
    JpegCoding coding = JpegCoding::Huffman;
    /// The blocks of all its components, each component's rows and columns of blocks rounded up to whole units of its
    /// sampling, as the decoder keeps their coefficients; each takes a mask when packed.
    long blocks = 0;
};

/// What the coefficients of a JPEG file in several scans may take, packed, while it decodes: the larger of two shares,
/// but never less than 16 MB, which a smooth picture of the largest size keeps under. One follows the size it is drawn
/// at: 24 bytes a drawn pixel, which is what a picture twice as wide and as tall as drawn takes at full colour with
/// every coefficient nonzero. The other follows what the file's entropy-coded data can hold, byte for byte. Huffman's
/// codes spend at least two bits on a nonzero coefficient, which takes two bytes packed, but for a block's first one,
/// coded as its difference from the block before, which may take one bit; so 8 bytes a byte of data, and for every
/// block its mask and that first coefficient, are the most that such a file can need, where a camera's photo packs
/// into 3 to 4.5 bytes a byte with all of that. Arithmetic coding has no such floor
/// (it may spend less than a bit on a coefficient, so that the most it could need, some 32 bytes a byte, would let a
/// file of 3 MB take all that the largest picture may); its share is set from what photos need: coded so, one packs
/// into a tenth more than its Huffman twin, 3.8 to 4.9 bytes a byte wherever the file share passes 16 MB, so 6 bytes a
/// byte of data leaves a fifth to spare. Only a file of at most 8 MB, the most that any picture download takes and
/// more than a phone camera's 12-megapixel photo, has the second share: a larger one comes from no download.
inline constexpr long kCoefficientBytesPerDrawnPixel = 24;
inline constexpr long kCoefficientBytesPerHuffmanByte = 8;
inline constexpr long kCoefficientBytesPerHuffmanBlock = 10;
inline constexpr long kCoefficientBytesPerArithmeticByte = 6;
inline constexpr size_t kMostJpegBytesCounted = 8u << 20;
inline constexpr long kLeastCoefficientBytes = 16L << 20;

/// The larger share of `drawn` and of `file`, of `frame`, from `kLeastCoefficientBytes` up to what the largest picture
/// needs; that largest for an unknown drawn size.
long JpegCoefficientBudget(PictureSize drawn, const JpegLayout& file, const JpegFrame& frame);

}  // namespace Kiln
