#pragma once

#include <functional>
#include <string>
#include <string_view>

// Writes JPEG files. It uses nothing of the module but the JPEG library, so the content tool and the sandbox, which
// take none of the module's libraries, link it as well.

namespace Kiln {

/// How the coefficients of a JPEG file are laid out in scans, each of them a pass over the whole picture.
enum class JpegScans {
    /// Baseline: every coefficient in one scan.
    One,
    /// The library's usual script of coarse and then finer detail: 10 scans for a colour picture.
    Progressive,
    /// The DC coefficients of all components, then each component's AC coefficients `coefficientsPerScan` at a time,
    /// as no encoder makes them: 97 scans at 2, 64 at 3 and 10 at 21.
    Many,
    /// The DC coefficients, then each component's AC coefficients, each without its lowest bit, which a decoder makes
    /// up
    /// for by smoothing.
    WithoutLowestBit,
};

struct JpegOptions {
    /// 1 to 100.
    int quality = 75;
    JpegScans scans = JpegScans::One;
    /// For `JpegScans::Many`, 1 to 63.
    int coefficientsPerScan = 2;
    /// Colour at the resolution of brightness, where it is usually at half.
    bool fullColour = false;
    /// Arithmetic coding in place of Huffman's, which packs a predictable picture into far fewer bytes.
    bool arithmetic = false;
    /// When not empty, goes into an APP1 segment before the first scan.
    std::string_view marker;
};

/// Pixels of 8-bit channels, red, green and blue, and with 4 `channels` a fourth that is ignored, such as alpha.
struct JpegPixels {
    int width = 0;
    int height = 0;
    int channels = 4;
    /// The row `y`, asked for once each, in order from the top; it need stay only until the next call.
    std::function<const unsigned char*(int y)> row;
};

/// The bytes of a JPEG file. Throws for an empty picture, for options out of range, and when the library fails, which
/// it does only for want of memory. Any thread.
std::string EncodeJpeg(const JpegPixels& pixels, const JpegOptions& options = {});

}  // namespace Kiln
