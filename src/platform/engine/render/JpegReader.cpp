// Reads JPEG files: at the nearest larger eighth of the size they are drawn at, with their scans counted from the
// markers first, and the coefficients of a file in several scans kept packed, one such file at a time.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/base/PerModule.h"
#include "platform/engine/render/Bitmap.h"
#include "platform/engine/render/JpegCoefficients.h"
#include "platform/engine/render/JpegLayout.h"
#include "platform/engine/render/PictureFiles.h"
#include "platform/engine/render/Shrinker.h"

namespace Kiln {
namespace {

static_assert(JumpingDecoder::kMessageLength >= JMSG_LENGTH_MAX);
static_assert(kCoefficientBytesPerHuffmanBlock == kPackedMaskBytes + static_cast<long>(sizeof(JCOEF)));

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
    JpegReader() {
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

    /// Reads the header alone, and what it says of the blocks that the decoder keeps.
    JpegFrame ReadFrame(std::string_view bytes) { return FrameOf(ReadSize(bytes)); }

    /// `layout` is the file's, whose share of the coefficient budget follows it.
    Bitmap Read(std::string_view bytes, PictureSize drawn, const JpegLayout& layout) {
        const PictureSize whole = ReadSize(bytes);
        const PictureSize wanted = SizeToDecode(whole, drawn);
        if (layout.scans > kMaxJpegScans) {
            throw std::runtime_error(
                fmt::format("Bad JPEG picture: it has {} scans, more than {}", layout.scans, kMaxJpegScans));
        }
        if (layout.sendsCoefficientsAgain) {
            throw std::runtime_error("Bad JPEG picture: its scans send the same coefficients twice");
        }
        // A progressive file, or any of several scans, keeps the coefficients of every block until the last scan,
        // whatever the scale. Their share follows the coding that the decoder itself has read from the frame.
        if (jpeg_has_multiple_scans(&info)) {
            coefficients.emplace(JpegCoefficientBudget(drawn, layout, FrameOf(whole)));
            turn.emplace(whole);
            PackCoefficients(info, *coefficients);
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
    /// What the decoder has read of the frame of a picture of that size.
    JpegFrame FrameOf(PictureSize whole) {
        return {.size = whole,
                .severalScans = jpeg_has_multiple_scans(&info) != FALSE,
                .coding = info.arith_code != FALSE ? JpegCoding::Arithmetic : JpegCoding::Huffman,
                .blocks = KeptBlocks()};
    }

    /// The blocks of every component as the decoder keeps them, in whole units of its sampling.
    long KeptBlocks() const {
        const auto inWholeUnits = [](JDIMENSION blocks, int unit) {
            return (static_cast<long>(blocks) + unit - 1) / unit * unit;
        };
        long blocks = 0;
        for (const jpeg_component_info& component : std::span(info.comp_info, info.num_components)) {
            blocks += inWholeUnits(component.width_in_blocks, component.h_samp_factor) *
                      inWholeUnits(component.height_in_blocks, component.v_samp_factor);
        }
        return blocks;
    }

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
    std::optional<PackedCoefficients> coefficients;
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
};

}  // namespace

namespace {

/// The codes of the markers that the walk tells apart, which follow a 0xFF.
namespace Marker {
constexpr char kLead = '\xFF';
constexpr unsigned char kStuffedZero = 0x00, kTemporary = 0x01;
constexpr unsigned char kFirstRestart = 0xD0, kLastRestart = 0xD7, kEndOfPicture = 0xD9, kStartOfScan = 0xDA;
}  // namespace Marker

bool IsRestart(unsigned char code) {
    return code >= Marker::kFirstRestart && code <= Marker::kLastRestart;
}

/// The markers that stand alone, without a length or a segment, wherever the decoder looks for a marker.
bool IsParameterless(unsigned char code) {
    return code == Marker::kTemporary || IsRestart(code);
}

/// The coefficients of each component, by its id, that the scans so far have begun. A first scan of a coefficient (one
/// that refines nothing, as every scan of a sequential file, which spans 0 to 63) sends its value but for the low bits
/// left to refine; a refinement scan adds one bit, and the decoder takes each bit once, in order.
class SentCoefficients {
public:
    /// Counts in the scan that `header` starts; false where it begins a coefficient that an earlier scan began.
    bool Add(std::string_view header) {
        // The length, the number of components, two bytes for each, the first and last coefficient, and the bits.
        constexpr size_t kComponentsAt = 2, kFirstComponentAt = 3, kBytesAComponent = 2, kBytesAfterThem = 3;
        if (header.size() <= kComponentsAt) return true;
        const size_t components = static_cast<unsigned char>(header[kComponentsAt]);
        const size_t rangeAt = kFirstComponentAt + components * kBytesAComponent;
        if (header.size() < rangeAt + kBytesAfterThem) return true;
        const auto at = [&](size_t place) { return static_cast<unsigned>(static_cast<unsigned char>(header[place])); };
        const bool refines = at(rangeAt + 2) >> 4 != 0;
        if (refines) return true;
        const uint64_t begun = Range(at(rangeAt), at(rangeAt + 1));
        bool isNew = true;
        for (size_t component = 0; component < components; ++component) {
            uint64_t& sent = byId[at(kFirstComponentAt + component * kBytesAComponent)];
            isNew = isNew && (sent & begun) == 0;
            sent |= begun;
        }
        return isNew;
    }

private:
    /// The coefficients from `first` to `last` in zigzag order; the decoder refuses a range beyond the last.
    static uint64_t Range(unsigned first, unsigned last) {
        constexpr unsigned kLast = DCTSIZE2 - 1;
        first = std::min(first, kLast);
        last = std::clamp(last, first, kLast);
        const uint64_t upToLast = last == kLast ? ~uint64_t{0} : (uint64_t{1} << (last + 1)) - 1;
        return upToLast & ~((uint64_t{1} << first) - 1);
    }

    std::array<uint64_t, 256> byId{};
};

/// Reads a JPEG file's bytes as the decoder does.
class MarkerWalk {
public:
    explicit MarkerWalk(std::string_view bytes) : bytes(bytes) {}

    JpegLayout Read() {
        JpegLayout layout{.fileBytes = bytes.size()};
        SentCoefficients sent;
        place = 2;  // past the start of the picture
        while (std::optional<unsigned char> code = NextMarker()) {
            if (IsParameterless(*code)) continue;
            if (*code == Marker::kEndOfPicture || *code == Marker::kStuffedZero) break;
            const size_t segment = place;
            if (!SkipSegment()) break;
            if (*code != Marker::kStartOfScan) continue;
            ++layout.scans;
            if (!sent.Add(bytes.substr(segment, place - segment))) layout.sendsCoefficientsAgain = true;
            layout.entropyBytes += ReadEntropyCoded();
        }
        return layout;
    }

private:
    unsigned char At(size_t at) const { return static_cast<unsigned char>(bytes[at]); }

    /// Where the fill bytes of 0xFF from `from` end.
    size_t PastFill(size_t from) const {
        const size_t end = bytes.find_first_not_of(Marker::kLead, from);
        return end == std::string_view::npos ? bytes.size() : end;
    }

    /// The code of the marker at `place`, past any fill bytes before it, and moves past it; none at the end, or where
    /// something else stands, which the decoder takes for damage.
    std::optional<unsigned char> NextMarker() {
        if (place >= bytes.size() || bytes[place] != Marker::kLead) return std::nullopt;
        place = PastFill(place);
        if (place == bytes.size()) return std::nullopt;
        return At(place++);
    }

    /// Moves past the segment of the marker just read, as long as its length says; the decoder skips no less than the
    /// length's own two bytes. False where the file ends first.
    bool SkipSegment() {
        if (place + 2 > bytes.size()) return false;
        const size_t length = size_t{At(place)} << 8 | At(place + 1);
        place = std::min(place + std::max<size_t>(length, 2), bytes.size());
        return true;
    }

    /// Moves past a scan's entropy-coded segments to the marker that ends them, and gives the bytes of data that they
    /// hold. Within them, a 0xFF (after any fill bytes) and a zero stand for one byte of data, a restart marker holds
    /// none and goes on with the scan, and any other marker ends it.
    size_t ReadEntropyCoded() {
        size_t data = 0;
        while (true) {
            const size_t lead = std::min(bytes.find(Marker::kLead, place), bytes.size());
            data += lead - place;
            const size_t code = PastFill(lead);
            if (code == bytes.size()) {
                place = bytes.size();
                return data;
            }
            if (At(code) == Marker::kStuffedZero) {
                ++data;
            } else if (!IsRestart(At(code))) {
                place = lead;
                return data;
            }
            place = code + 1;
        }
    }

    std::string_view bytes;
    size_t place = 0;
};

}  // namespace

JpegLayout ReadJpegLayout(std::string_view bytes) {
    return MarkerWalk(bytes).Read();
}

long JpegCoefficientBudget(PictureSize drawn, const JpegLayout& file, const JpegFrame& frame) {
    if (!drawn.IsKnown()) return kMaxJpegCoefficientBytes;
    const long drawnShare = static_cast<long>(drawn.width) * drawn.height * kCoefficientBytesPerDrawnPixel;
    const bool isHuffman = frame.coding == JpegCoding::Huffman;
    // The arithmetic share is set from what photos take, masks and all.
    const long dataShare = static_cast<long>(file.entropyBytes) *
                               (isHuffman ? kCoefficientBytesPerHuffmanByte : kCoefficientBytesPerArithmeticByte) +
                           (isHuffman ? frame.blocks * kCoefficientBytesPerHuffmanBlock : 0);
    const long fileShare = file.fileBytes <= kMostJpegBytesCounted ? dataShare : 0;
    return std::clamp(std::max(drawnShare, fileShare), kLeastCoefficientBytes, kMaxJpegCoefficientBytes);
}

Bitmap DecodeJpegFile(std::string_view bytes, PictureSize drawn) {
    return JpegReader().Read(bytes, drawn, ReadJpegLayout(bytes));
}

PictureSize ReadJpegSize(std::string_view bytes) {
    return JpegReader().ReadSize(bytes);
}

JpegFrame ReadJpegFrame(std::string_view bytes) {
    return JpegReader().ReadFrame(bytes);
}

}  // namespace Kiln
