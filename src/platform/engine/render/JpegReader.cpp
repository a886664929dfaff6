// Reads JPEG files: at the nearest larger eighth of the size they are drawn at, with their scans counted from the
// markers first, and the coefficients of a file in several scans kept packed, one such file at a time.
#include <fmt/format.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/base/PerModule.h"
#include "platform/engine/render/Bitmap.h"
#include "platform/engine/render/JpegCoefficients.h"
#include "platform/engine/render/PictureFiles.h"
#include "platform/engine/render/Shrinker.h"

namespace Kiln {
namespace {

static_assert(JumpingDecoder::kMessageLength >= JMSG_LENGTH_MAX);

/// The decoder's own memory apart from the coefficients of a file in several scans: its tables and the buffers of a
/// few rows, which even the widest picture keeps well under this.
constexpr long kJpegWorkingMemory = 16L << 20;

/// The one turn to decode a file that the decoder holds whole, so that a few pictures decoded at once on several
/// threads never hold more than one such file between them.
PerModule<std::mutex> wholeFileTurn;

class WholeFileTurn {
public:
    explicit WholeFileTurn(PictureSize size) : lock(*wholeFileTurn, std::try_to_lock) {
        if (!lock.owns_lock()) {
            ReportPictureEvent(PictureEvent::TurnAwaited, size);
            lock.lock();
        }
        ReportPictureEvent(PictureEvent::TurnTaken, size);
    }

private:
    std::unique_lock<std::mutex> lock;
};

/// The decoder can scale a JPEG picture by any number of eighths.
constexpr int kJpegScaleDenominator = 8;

/// The number of eighths, as few as will still give `wanted`.
unsigned JpegScaleFor(PictureSize picture, PictureSize wanted) {
    const auto scaled = [](int side, unsigned eighths) {
        return (static_cast<long>(side) * eighths + kJpegScaleDenominator - 1) / kJpegScaleDenominator;
    };
    unsigned eighths = 1;
    while (eighths < kJpegScaleDenominator &&
           (scaled(picture.width, eighths) < wanted.width || scaled(picture.height, eighths) < wanted.height)) {
        ++eighths;
    }
    return eighths;
}

class JpegReader : PackingDecoder {
public:
    /// The packed coefficients of a file in several scans may take `coefficientBudget` bytes.
    explicit JpegReader(long coefficientBudget = kMaxJpegCoefficientBytes) : coefficients(coefficientBudget) {
        info.err = jpeg_std_error(&errors);
        info.client_data = static_cast<PackingDecoder*>(this);
        errors.error_exit = Fail;
        errors.emit_message = [](j_common_ptr common, int level) {
            const bool dataIsDamaged = level < 0;
            if (dataIsDamaged) Fail(common);
        };
        // A backstop to the count of the markers: the decoder itself stops past the most scans.
        progress.progress_monitor = [](j_common_ptr common) {
            JpegReader& reader = Of(common);
            if (reader.info.input_scan_number > kMaxJpegScans) reader.Jump("it has too many scans");
        };
    }
    /// Frees the decoder's memory before `turn` ends.
    ~JpegReader() { jpeg_destroy_decompress(&info); }

    /// Reads the header alone. An oversized picture fails however small it is drawn.
    PictureSize ReadSize(std::string_view bytes) {
        Step("JPEG", [&] {
            jpeg_create_decompress(&info);
            info.mem->max_memory_to_use = kJpegWorkingMemory;
            info.progress = &progress;
            jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
            jpeg_read_header(&info, TRUE);
        });
        const PictureSize whole{static_cast<int>(info.image_width), static_cast<int>(info.image_height)};
        RequireInRange(whole);
        return whole;
    }

    /// `layout` is the file's, whose share of the coefficient budget follows it.
    Bitmap Read(std::string_view bytes, PictureSize drawn, const JpegLayout& layout) {
        const PictureSize whole = ReadSize(bytes);
        const PictureSize wanted = SizeToDecode(whole, drawn);
        if (layout.scans > kMaxJpegScans) {
            throw std::runtime_error(
                fmt::format("Bad JPEG picture: it has {} scans, more than {}", layout.scans, kMaxJpegScans));
        }
        // The decoder reads the same markers; were it to find another coding, the budget would not fit the file.
        if ((info.arith_code != FALSE) != layout.arithmetic)
            throw std::runtime_error("Bad JPEG picture: its markers cannot be read");
        // A progressive file, or any of several scans, keeps the coefficients of every block until the last scan,
        // whatever the scale.
        if (jpeg_has_multiple_scans(&info)) {
            turn.emplace(whole);
            PackCoefficients(info, coefficients);
        }
        Step("JPEG", [&] {
            info.out_color_space = JCS_EXT_RGBA;
            info.scale_num = wanted == whole ? kJpegScaleDenominator : JpegScaleFor(whole, wanted);
            info.scale_denom = kJpegScaleDenominator;
            jpeg_calc_output_dimensions(&info);
        });
        const PictureSize scaled{static_cast<int>(info.output_width), static_cast<int>(info.output_height)};
        if (scaled == wanted) {
            Bitmap bitmap(scaled.width, scaled.height);
            ReadRows([&](int y) { return &bitmap.At(0, y); }, [](int) {});
            return bitmap;
        }
        Shrinker shrinker(scaled, wanted);
        std::vector<Color32> row(scaled.width);
        ReadRows([&](int) { return row.data(); }, [&](int) { shrinker.Add(row.data()); });
        return std::move(shrinker).Finish();
    }

private:
    static JpegReader& Of(j_common_ptr common) {
        return static_cast<JpegReader&>(*static_cast<PackingDecoder*>(common->client_data));
    }

    /// Decodes each row into the place that `placeOf` gives, and then calls `done` with its number.
    template <class PlaceOf, class Done>
    void ReadRows(PlaceOf placeOf, Done done) {
        Step("JPEG", [&] {
            jpeg_start_decompress(&info);
            while (info.output_scanline < info.output_height) {
                const int y = static_cast<int>(info.output_scanline);
                auto* row = reinterpret_cast<JSAMPLE*>(placeOf(y));
                jpeg_read_scanlines(&info, &row, 1);
                done(y);
            }
        });
    }

    [[noreturn]] static void Fail(j_common_ptr common) {
        char text[JMSG_LENGTH_MAX];
        common->err->format_message(common, text);
        Of(common).Jump(text);
    }

    std::optional<WholeFileTurn> turn;
    PackedCoefficients coefficients;
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
};

}  // namespace

namespace {

/// The markers' codes that the walk tells apart.
namespace Marker {
constexpr unsigned char kFirstRestart = 0xD0, kLastRestart = 0xD7, kEndOfPicture = 0xD9, kStartOfScan = 0xDA;
constexpr unsigned char kHuffmanTable = 0xC4, kReserved = 0xC8, kArithmeticConditioning = 0xCC;
constexpr unsigned char kFirstFrame = 0xC0, kLastFrame = 0xCF, kFirstArithmeticFrame = 0xC9;
}  // namespace Marker

/// A start of frame: the codes from 0xC0 to 0xCF but for the tables' and the reserved one.
bool IsStartOfFrame(unsigned char code) {
    return code >= Marker::kFirstFrame && code <= Marker::kLastFrame && code != Marker::kHuffmanTable &&
           code != Marker::kReserved && code != Marker::kArithmeticConditioning;
}

}  // namespace

JpegLayout ReadJpegLayout(std::string_view bytes) {
    constexpr auto kMarker = '\xFF';
    const auto at = [&](size_t place) { return static_cast<unsigned char>(bytes[place]); };
    JpegLayout layout{.fileBytes = bytes.size()};
    bool framed = false;
    size_t place = 2;  // past the start of the picture
    while (place + 1 < bytes.size()) {
        if (bytes[place] != kMarker) return layout;  // damaged; the decoder says how
        const unsigned char code = at(place + 1);
        if (code == static_cast<unsigned char>(kMarker)) {  // fill bytes before a marker
            ++place;
            continue;
        }
        if (code == Marker::kEndOfPicture || place + 3 >= bytes.size()) return layout;
        if (!framed && IsStartOfFrame(code)) {
            framed = true;
            layout.arithmetic = code >= Marker::kFirstArithmeticFrame;
        }
        place += 2 + (size_t{at(place + 2)} << 8 | at(place + 3));
        if (code != Marker::kStartOfScan) continue;
        ++layout.scans;
        // The coded data of a scan holds 0xFF only before a stuffed zero or a restart marker.
        const auto isCoded = [&](size_t marker) {
            const unsigned char next = at(marker + 1);
            return next == 0 || (next >= Marker::kFirstRestart && next <= Marker::kLastRestart);
        };
        const size_t coded = std::min(place, bytes.size());
        place = bytes.find(kMarker, coded);
        while (place != std::string_view::npos && place + 1 < bytes.size() && isCoded(place)) {
            place = bytes.find(kMarker, place + 1);
        }
        layout.codedBytes += std::min(place, bytes.size()) - coded;
        if (place == std::string_view::npos) return layout;
    }
    return layout;
}

long JpegCoefficientBudget(PictureSize drawn, const JpegLayout& file) {
    if (!drawn.IsKnown()) return kMaxJpegCoefficientBytes;
    const long drawnShare = static_cast<long>(drawn.width) * drawn.height * kCoefficientBytesPerDrawnPixel;
    const long perCodedByte = file.arithmetic ? kCoefficientBytesPerArithmeticByte : kCoefficientBytesPerHuffmanByte;
    const long fileShare =
        file.fileBytes <= kMostJpegBytesCounted ? static_cast<long>(file.codedBytes) * perCodedByte : 0;
    return std::clamp(std::max(drawnShare, fileShare), kLeastCoefficientBytes, kMaxJpegCoefficientBytes);
}

Bitmap DecodeJpegFile(std::string_view bytes, PictureSize drawn) {
    const JpegLayout layout = ReadJpegLayout(bytes);
    return JpegReader(JpegCoefficientBudget(drawn, layout)).Read(bytes, drawn, layout);
}

PictureSize ReadJpegSize(std::string_view bytes) {
    return JpegReader().ReadSize(bytes);
}

}  // namespace Kiln
