#include "platform/engine/render/Bitmap.h"

#include <fmt/format.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

// jpeglib.h relies on <cstdio> having been included.
#include <jpeglib.h>

#include "platform/base/PerModule.h"

namespace Kiln {
namespace {

static_assert(sizeof(Color32) == 4);

constexpr std::string_view kPngMagic = "\x89PNG";
constexpr std::string_view kJpegMagic = "\xFF\xD8\xFF";
/// The decoder's own memory apart from the coefficients of a file in several scans: its tables and the buffers of a
/// few rows, which even the widest picture keeps well under this.
constexpr long kJpegWorkingMemory = 16L << 20;

/// The coefficients of the largest picture: three components, each at full size, 2 bytes a sample.
constexpr long kMaxJpegCoefficientBytes = 3L * kMaxPictureSide * kMaxPictureSide * static_cast<long>(sizeof(JCOEF));

struct Seam {
    std::mutex mutex;
    Delegate<void(PictureEvent, PictureSize)> hook;
};
PerModule<Seam> seam;

void Report(PictureEvent event, PictureSize size) {
    Seam* const present = seam.IfCreated();
    if (!present) return;
    std::unique_lock lock(present->mutex);
    const auto hook = present->hook;
    lock.unlock();
    hook(event, size);
}

/// The one turn to decode a file that the decoder holds whole, so that a few pictures decoded at once on several
/// threads never hold more than one such file between them.
PerModule<std::mutex> wholeFileTurn;

class WholeFileTurn {
public:
    explicit WholeFileTurn(PictureSize size) : lock(*wholeFileTurn, std::try_to_lock) {
        if (!lock.owns_lock()) {
            Report(PictureEvent::TurnAwaited, size);
            lock.lock();
        }
        Report(PictureEvent::TurnTaken, size);
    }

private:
    std::unique_lock<std::mutex> lock;
};

void RequireInRange(PictureSize size) {
    if (size.width < 0 || size.height < 0 || size.width > kMaxPictureSide || size.height > kMaxPictureSide) {
        throw std::runtime_error(fmt::format("A picture of {} x {} pixels is out of range", size.width, size.height));
    }
}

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

/// Where each source pixel of a row or column lands in a shrunk one: in one pixel, or in two where it lies across their
/// border, each time with the share of that pixel that it covers.
class Footprint {
public:
    struct Share {
        int place;
        float share;
    };

    /// Each place covers a run of sources that begins with the last of the run before it or the one after, so the
    /// sources come in order, and every source lends to some place.
    Footprint(int sourceLength, int length) : starts(sourceLength + 1), lasts(length) {
        const double step = static_cast<double>(sourceLength) / length;
        for (int place = 0; place < length; ++place) {
            const double begin = place * step;
            const double end = place + 1 == length ? sourceLength : (place + 1) * step;
            for (int source = static_cast<int>(begin); source < end; ++source) {
                const double covered = std::min<double>(source + 1, end) - std::max<double>(source, begin);
                shares.push_back({place, static_cast<float>(covered / step)});
                starts[source + 1] = static_cast<int>(shares.size());
                lasts[place] = source;
            }
        }
    }

    std::span<const Share> Of(int source) const {
        return std::span(shares).subspan(starts[source], starts[source + 1] - starts[source]);
    }
    /// The last source pixel that lends to `place`.
    int LastOf(int place) const { return lasts[place]; }

private:
    std::vector<int> starts;
    std::vector<Share> shares;
    std::vector<int> lasts;
};

/// Red, green and blue weighted by alpha, then alpha.
using Premultiplied = std::array<float, 4>;

Color32 Unpremultiplied(const Premultiplied& sum) {
    if (sum[3] <= 0) return {0, 0, 0, 0};
    const auto channel = [](float value) { return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)); };
    return {channel(sum[0] / sum[3]), channel(sum[1] / sum[3]), channel(sum[2] / sum[3]), channel(sum[3])};
}

/// Shrinks a picture that arrives a row, or part of a row, at a time; each pixel of the result is the mean of the area
/// of the source that it covers, weighted by opacity. Rows that come in order from the top hold no more than two rows
/// of sums, since a source row lends to one row of the result, or to two where it lies across their border; rows that
/// come in any order hold sums for the whole result.
class Shrinker {
public:
    enum class Arrival { TopToBottom, AnyOrder };

    Shrinker(PictureSize source, PictureSize size, Arrival arrival = Arrival::TopToBottom)
        : shrunk(size.width, size.height),
          sourceWidth(source.width),
          columns(source.width, size.width),
          rows(source.height, size.height),
          rowsOpen(arrival == Arrival::TopToBottom ? std::min(2, size.height) : size.height),
          sums(static_cast<size_t>(size.width) * rowsOpen) {}

    /// The source's next row, counted from the top.
    void Add(const Color32* row) {
        Add(next, std::span(row, sourceWidth), 0, 1);
        while (finished < shrunk.Height() && rows.LastOf(finished) == next) FinishRow(finished++);
        ++next;
    }

    /// Pixels of the source's row `y` that lie `step` apart, from column `first` on.
    void Add(int y, std::span<const Color32> pixels, int first, int step) {
        for (const auto& [place, rowShare] : rows.Of(y)) {
            Premultiplied* row = &sums[static_cast<size_t>(place % rowsOpen) * shrunk.Width()];
            int x = first;
            for (const Color32& pixel : pixels) {
                for (const auto& [column, columnShare] : columns.Of(x)) {
                    Premultiplied& sum = row[column];
                    const float opacity = rowShare * columnShare * pixel.a;
                    sum[0] += opacity * pixel.r;
                    sum[1] += opacity * pixel.g;
                    sum[2] += opacity * pixel.b;
                    sum[3] += opacity;
                }
                x += step;
            }
        }
    }

    Bitmap Finish() && {
        while (finished < shrunk.Height()) FinishRow(finished++);
        return std::move(shrunk);
    }

private:
    void FinishRow(int place) {
        const auto row =
            std::span(sums).subspan(static_cast<size_t>(place % rowsOpen) * shrunk.Width(), shrunk.Width());
        std::ranges::transform(row, &shrunk.At(0, place), Unpremultiplied);
        std::ranges::fill(row, Premultiplied{});
    }

    Bitmap shrunk;
    int sourceWidth;
    Footprint columns;
    Footprint rows;
    int rowsOpen;
    std::vector<Premultiplied> sums;
    int next = 0;
    int finished = 0;
};

/// Any step that can fail reports it by a jump, so each runs in a frame that holds nothing to destroy.
class JumpingDecoder {
protected:
    template <class Work>
    void Step(std::string_view kind, Work work) {
        if (setjmp(escape) != 0) throw std::runtime_error(fmt::format("Bad {} picture: {}", kind, message.data()));
        work();
    }

    [[noreturn]] void Jump(std::string_view text) {
        const size_t length = std::min(text.size(), message.size() - 1);
        std::copy_n(text.data(), length, message.data());
        message[length] = '\0';
        std::longjmp(escape, 1);
    }

    std::jmp_buf escape{};
    std::array<char, JMSG_LENGTH_MAX> message{};
};

/// Reads a PNG file a row at a time, so that a picture that is to shrink never takes its full size. The rows of an
/// interlaced file come in seven passes, each of every so many pixels of every so many rows, and each pixel goes
/// straight to the place in the result that it lends to.
class PngRowReader : JumpingDecoder {
public:
    explicit PngRowReader(std::string_view bytes) : bytes(bytes) {}
    ~PngRowReader() { png_destroy_read_struct(&png, &info, nullptr); }

    /// Empty when the picture is to keep its size.
    std::optional<Bitmap> ReadShrunk(PictureSize drawn) {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, Fail, [](png_structp, png_const_charp) {});
        if (png) info = png_create_info_struct(png);
        if (!info) throw std::bad_alloc();
        Step("PNG", [&] {
            png_set_read_fn(png, this, ReadBytes);
            png_read_info(png, info);
        });
        const PictureSize whole{static_cast<int>(png_get_image_width(png, info)),
                                static_cast<int>(png_get_image_height(png, info))};
        RequireInRange(whole);
        const PictureSize wanted = SizeToDecode(whole, drawn);
        if (wanted == whole) return std::nullopt;

        // Without interlace handling, each row that the reader gives is one of the current pass alone.
        const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
        Step("PNG", [&] {
            png_set_expand(png);
            png_set_scale_16(png);
            png_set_gray_to_rgb(png);
            png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
            png_set_gamma(png, PNG_DEFAULT_sRGB, PNG_DEFAULT_sRGB);
            png_read_update_info(png, info);
        });
        if (png_get_rowbytes(png, info) != whole.width * sizeof(Color32))
            throw std::runtime_error("Bad PNG picture: its rows are not of 8-bit RGBA pixels");
        Shrinker shrinker(whole, wanted, interlaced ? Shrinker::Arrival::AnyOrder : Shrinker::Arrival::TopToBottom);
        std::vector<Color32> row(whole.width);
        const auto read = [&] { png_read_row(png, reinterpret_cast<png_bytep>(row.data()), nullptr); };
        Step("PNG", [&] {
            if (!interlaced) {
                for (int y = 0; y < whole.height; ++y) {
                    read();
                    shrinker.Add(row.data());
                }
                return;
            }
            for (int pass = 0; pass < PNG_INTERLACE_ADAM7_PASSES; ++pass) {
                const auto width = static_cast<size_t>(PNG_PASS_COLS(whole.width, pass));
                const int height = static_cast<int>(PNG_PASS_ROWS(whole.height, pass));
                // The reader skips a pass that holds no pixels.
                if (width == 0) continue;
                for (int passRow = 0; passRow < height; ++passRow) {
                    read();
                    shrinker.Add(static_cast<int>(PNG_ROW_FROM_PASS_ROW(passRow, pass)), std::span(row).first(width),
                                 PNG_PASS_START_COL(pass), 1 << PNG_PASS_COL_SHIFT(pass));
                }
            }
        });
        return std::move(shrinker).Finish();
    }

private:
    static PngRowReader& Of(png_structp png) { return *static_cast<PngRowReader*>(png_get_io_ptr(png)); }

    [[noreturn]] static void Fail(png_structp png, png_const_charp text) {
        static_cast<PngRowReader*>(png_get_error_ptr(png))->Jump(text);
    }

    static void ReadBytes(png_structp png, png_bytep into, size_t count) {
        PngRowReader& self = Of(png);
        if (count > self.bytes.size() - self.offset) png_error(png, "the file ends too soon");
        std::copy_n(self.bytes.data() + self.offset, count, into);
        self.offset += count;
    }

    std::string_view bytes;
    size_t offset = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
};

struct PngImage : png_image {
    PngImage() : png_image{} { version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(this); }

    void Check(int succeeded) const {
        if (!succeeded) throw std::runtime_error(fmt::format("Bad PNG picture: {}", message));
    }
};

Bitmap DecodePng(std::string_view bytes) {
    PngImage image;
    image.Check(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
    image.format = PNG_FORMAT_RGBA;
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    Bitmap bitmap(static_cast<int>(image.width), static_cast<int>(image.height));
    image.Check(png_image_finish_read(&image, nullptr, bitmap.Pixels().data(), 0, nullptr));
    return bitmap;
}

/// Thrown when the packed coefficients of a file would take more than its budget.
struct OverBudget {};

/// The bytes that the packed coefficients of one file take, against what they may.
class CoefficientTally {
public:
    explicit CoefficientTally(long most) : most(most) {}

    /// Counts a row that goes from `before` to `after` bytes; throws `OverBudget` before it can grow past `most`.
    void Resize(size_t before, size_t after) {
        const long grown = bytes - static_cast<long>(before) + static_cast<long>(after);
        if (grown > most) throw OverBudget{};
        bytes = grown;
    }

private:
    long most;
    long bytes = 0;
};

/// The coefficients of a file in several scans, which the decoder keeps for every block until the last scan. They are
/// kept packed, a row of blocks at a time: each block as a mask of its nonzero coefficients and then their values,
/// since most of a block's finer coefficients are zero. Only the rows that the decoder asks for at one time are whole.
class PackedCoefficients {
public:
    /// Whole rows of blocks, as the decoder asks for them.
    class Blocks {
    public:
        Blocks(JDIMENSION blocksPerRow, JDIMENSION rows, JDIMENSION mostRows, CoefficientTally& tally)
            : tally(tally),
              blocksPerRow(blocksPerRow),
              packed(rows),
              mostRows(mostRows),
              window(static_cast<size_t>(blocksPerRow) * (mostRows + kRowsPastTheEnd)),
              windowRows(mostRows + kRowsPastTheEnd) {
            for (size_t row = 0; row < windowRows.size(); ++row) windowRows[row] = &window[row * blocksPerRow];
        }

        bool Holds(JDIMENSION start, JDIMENSION count) const {
            return count <= mostRows && start <= packed.size() && count <= packed.size() - start;
        }

        /// The rows from `start` on, which stay as they are given until the next call; ones that were asked for as
        /// `writable` are packed then.
        JBLOCKARRAY Rows(JDIMENSION start, JDIMENSION count, bool writable) {
            if (start != first || count != rowCount) {
                if (written) {
                    for (JDIMENSION row = 0; row < rowCount; ++row) Pack(windowRows[row], packed[first + row]);
                }
                // The rows past the end serve reading alone.
                const JDIMENSION given = std::min<size_t>(count + kRowsPastTheEnd, packed.size() - start);
                for (JDIMENSION row = 0; row < given; ++row) Unpack(packed[start + row], windowRows[row]);
                first = start;
                rowCount = count;
                written = false;
            }
            written = written || writable;
            return windowRows.data();
        }

    private:
        /// Smoothing the blocks of a picture whose finer scans are missing reads up to an iMCU row past the rows that
        /// the decoder asks for, as its own arrays, whole in memory, allow; so as many more rows are given, up to the
        /// tallest an iMCU row of blocks may be.
        static constexpr JDIMENSION kRowsPastTheEnd = MAX_SAMP_FACTOR;

        /// The mask of a block's nonzero coefficients comes first, in as many coefficients as it takes.
        static constexpr size_t kMaskLength = sizeof(uint64_t) / sizeof(JCOEF);

        void Pack(const JBLOCK* blocks, std::vector<JCOEF>& into) {
            scratch.clear();
            for (const JBLOCK* block = blocks; block != blocks + blocksPerRow; ++block) {
                const size_t maskAt = scratch.size();
                scratch.resize(maskAt + kMaskLength);
                uint64_t mask = 0;
                for (int place = 0; place < DCTSIZE2; ++place) {
                    if ((*block)[place] == 0) continue;
                    mask |= uint64_t{1} << place;
                    scratch.push_back((*block)[place]);
                }
                std::memcpy(&scratch[maskAt], &mask, sizeof mask);
            }
            // Assigning allocates no more than the row takes, where appending would leave room to spare.
            tally.Resize(into.capacity() * sizeof(JCOEF), std::max(into.capacity(), scratch.size()) * sizeof(JCOEF));
            into.assign(scratch.begin(), scratch.end());
        }

        /// A row that was never written is all zero.
        void Unpack(const std::vector<JCOEF>& from, JBLOCK* blocks) const {
            std::fill_n(&blocks[0][0], static_cast<size_t>(blocksPerRow) * DCTSIZE2, JCOEF{0});
            if (from.empty()) return;
            const JCOEF* next = from.data();
            for (JBLOCK* block = blocks; block != blocks + blocksPerRow; ++block) {
                uint64_t mask = 0;
                std::memcpy(&mask, next, sizeof mask);
                next += kMaskLength;
                for (; mask != 0; mask &= mask - 1) (*block)[std::countr_zero(mask)] = *next++;
            }
        }

        CoefficientTally& tally;
        JDIMENSION blocksPerRow;
        std::vector<std::vector<JCOEF>> packed;
        JDIMENSION mostRows;
        std::vector<JBLOCK> window;
        std::vector<JBLOCKROW> windowRows;
        std::vector<JCOEF> scratch;
        JDIMENSION first = 0;
        JDIMENSION rowCount = 0;
        bool written = false;
    };

    /// The packed coefficients of all arrays may take no more than `budget` bytes.
    explicit PackedCoefficients(long budget) : tally(budget) {}

    /// Null when the arrays would take more than the whole picture's coefficients may.
    Blocks* Request(JDIMENSION blocksPerRow, JDIMENSION rows, JDIMENSION mostRows) {
        wholeBytes += static_cast<long>(blocksPerRow) * rows * static_cast<long>(sizeof(JBLOCK));
        if (wholeBytes > kMaxJpegCoefficientBytes) return nullptr;
        return arrays.emplace_back(std::make_unique<Blocks>(blocksPerRow, rows, std::min(mostRows, rows), tally)).get();
    }

private:
    std::vector<std::unique_ptr<Blocks>> arrays;
    long wholeBytes = 0;
    CoefficientTally tally;
};

class JpegReader : JumpingDecoder {
public:
    /// The packed coefficients of a file in several scans may take `coefficientBudget` bytes.
    explicit JpegReader(long coefficientBudget = kMaxJpegCoefficientBytes) : coefficients(coefficientBudget) {
        info.err = jpeg_std_error(&errors);
        info.client_data = this;
        errors.error_exit = Fail;
        errors.emit_message = [](j_common_ptr common, int level) {
            const bool dataIsDamaged = level < 0;
            if (dataIsDamaged) Fail(common);
        };
        // A backstop to the count of the markers: the decoder itself stops past the most scans.
        progress.progress_monitor = [](j_common_ptr common) {
            auto* const reader = static_cast<JpegReader*>(common->client_data);
            if (reader->info.input_scan_number > kMaxJpegScans) reader->Jump("it has too many scans");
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

    Bitmap Read(std::string_view bytes, PictureSize drawn) {
        const PictureSize whole = ReadSize(bytes);
        const PictureSize wanted = SizeToDecode(whole, drawn);
        if (const int scans = JpegScanCount(bytes); scans > kMaxJpegScans) {
            throw std::runtime_error(
                fmt::format("Bad JPEG picture: it has {} scans, more than {}", scans, kMaxJpegScans));
        }
        // A progressive file, or any of several scans, keeps the coefficients of every block until the last scan,
        // whatever the scale.
        if (jpeg_has_multiple_scans(&info)) {
            turn.emplace(whole);
            PackCoefficients();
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
    static JpegReader& Of(j_common_ptr common) { return *static_cast<JpegReader*>(common->client_data); }

    /// Keeps the coefficients of a file in several scans packed, in place of the decoder's own arrays of blocks.
    void PackCoefficients() {
        info.mem->request_virt_barray = [](j_common_ptr common, int, boolean, JDIMENSION blocksPerRow, JDIMENSION rows,
                                           JDIMENSION mostRows) {
            JpegReader& self = Of(common);
            PackedCoefficients::Blocks* blocks = nullptr;
            try {
                blocks = self.coefficients.Request(blocksPerRow, rows, mostRows);
            } catch (const std::bad_alloc&) {
            }
            if (!blocks) self.Jump("its coefficients would take too much memory");
            return reinterpret_cast<jvirt_barray_ptr>(blocks);
        };
        info.mem->access_virt_barray = [](j_common_ptr common, jvirt_barray_ptr array, JDIMENSION start,
                                          JDIMENSION count, boolean writable) {
            auto* const blocks = reinterpret_cast<PackedCoefficients::Blocks*>(array);
            JBLOCKARRAY rows = nullptr;
            bool overBudget = false;
            try {
                if (blocks->Holds(start, count)) rows = blocks->Rows(start, count, writable != FALSE);
            } catch (const std::bad_alloc&) {
            } catch (const OverBudget&) {
                overBudget = true;
            }
            if (overBudget)
                Of(common).Jump("its coefficients would take more memory than a file of its size drawn so small may");
            if (!rows) Of(common).Jump("its coefficients cannot be read");
            return rows;
        };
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
        static_cast<JpegReader*>(common->client_data)->Jump(text);
    }

    std::optional<WholeFileTurn> turn;
    PackedCoefficients coefficients;
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
};

std::vector<uint8_t> WithoutAlpha(const Bitmap& bitmap) {
    std::vector<uint8_t> rgb(bitmap.Pixels().size() * 3);
    uint8_t* out = rgb.data();
    for (const Color32& pixel : bitmap.Pixels()) {
        *out++ = pixel.r;
        *out++ = pixel.g;
        *out++ = pixel.b;
    }
    return rgb;
}

}  // namespace

Bitmap::Bitmap(int width, int height, Color32 fill) : width(width), height(height) {
    RequireInRange({width, height});
    Report(PictureEvent::Made, {width, height});
    if (width == 0 || height == 0) return;
    const std::vector<Color32> row(width, fill);
    pixels.reserve(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) pixels.insert(pixels.end(), row.begin(), row.end());
}

void Bitmap::Paste(const Bitmap& source, int x, int y) {
    const int left = std::max(x, 0);
    const int right = std::min(x + source.width, width);
    if (left >= right) return;
    for (int row = std::max(y, 0); row < std::min(y + source.height, height); ++row) {
        std::copy_n(&source.At(left - x, row - y), right - left, &At(left, row));
    }
}

void Bitmap::Unpremultiply() {
    for (Color32 *pixel = pixels.data(), *end = pixel + pixels.size(); pixel != end; ++pixel) {
        const int alpha = pixel->a;
        if (alpha == 0 || alpha == 255) continue;
        for (uint8_t* channel : {&pixel->r, &pixel->g, &pixel->b}) {
            *channel = static_cast<uint8_t>(std::min(255, (*channel * 255 + alpha / 2) / alpha));
        }
    }
}

PictureSize PictureSize::Union(PictureSize other) const {
    return {std::max(width, other.width), std::max(height, other.height)};
}

PictureSize SizeToDecode(PictureSize picture, PictureSize drawn) {
    if (!drawn.IsKnown() || !picture.IsKnown()) return picture;
    const double scale =
        std::max(static_cast<double>(drawn.width) / picture.width, static_cast<double>(drawn.height) / picture.height);
    if (scale >= 1) return picture;
    // A hair below a whole number is that number: the side that decides the scale comes out exactly as drawn.
    constexpr double kRounding = 1e-6;
    const auto side = [&](int length) { return std::max(1, static_cast<int>(std::ceil(length * scale - kRounding))); };
    return {side(picture.width), side(picture.height)};
}

int JpegScanCount(std::string_view bytes) {
    constexpr auto kMarker = '\xFF';
    constexpr unsigned char kStartOfScan = 0xDA, kEndOfPicture = 0xD9, kFirstRestart = 0xD0, kLastRestart = 0xD7;
    const auto at = [&](size_t place) { return static_cast<unsigned char>(bytes[place]); };
    int scans = 0;
    size_t place = 2;  // past the start of the picture
    while (place + 1 < bytes.size()) {
        if (bytes[place] != kMarker) return scans;  // damaged; the decoder says how
        const unsigned char code = at(place + 1);
        if (code == static_cast<unsigned char>(kMarker)) {  // fill bytes before a marker
            ++place;
            continue;
        }
        if (code == kEndOfPicture || place + 3 >= bytes.size()) return scans;
        place += 2 + (size_t{at(place + 2)} << 8 | at(place + 3));
        if (code != kStartOfScan) continue;
        ++scans;
        // The coded data of a scan holds 0xFF only before a stuffed zero or a restart marker.
        const auto isCoded = [&](size_t marker) {
            const unsigned char next = at(marker + 1);
            return next == 0 || (next >= kFirstRestart && next <= kLastRestart);
        };
        place = bytes.find(kMarker, place);
        while (place != std::string_view::npos && place + 1 < bytes.size() && isCoded(place)) {
            place = bytes.find(kMarker, place + 1);
        }
        if (place == std::string_view::npos) return scans;
    }
    return scans;
}

long JpegCoefficientBudget(PictureSize drawn, size_t fileBytes) {
    if (!drawn.IsKnown()) return kMaxJpegCoefficientBytes;
    const long drawnShare = static_cast<long>(drawn.width) * drawn.height * kCoefficientBytesPerDrawnPixel;
    const long fileShare =
        fileBytes <= kMostJpegBytesCounted ? static_cast<long>(fileBytes) * kCoefficientBytesPerFileByte : 0;
    return std::clamp(std::max(drawnShare, fileShare), kLeastCoefficientBytes, kMaxJpegCoefficientBytes);
}

Bitmap DecodeImage(std::string_view bytes, PictureSize drawn) {
    if (bytes.starts_with(kPngMagic)) {
        if (std::optional<Bitmap> shrunk = PngRowReader(bytes).ReadShrunk(drawn)) return std::move(*shrunk);
        Bitmap picture = DecodePng(bytes);
        const PictureSize wanted = SizeToDecode(picture.Size(), drawn);
        if (wanted == picture.Size()) return picture;
        return Shrink(picture, wanted);
    }
    if (bytes.starts_with(kJpegMagic)) return JpegReader(JpegCoefficientBudget(drawn, bytes.size())).Read(bytes, drawn);
    throw std::runtime_error("The picture is neither PNG nor JPEG");
}

std::optional<PictureSize> JpegSize(std::string_view bytes) {
    if (!bytes.starts_with(kJpegMagic)) return std::nullopt;
    return JpegReader().ReadSize(bytes);
}

Bitmap Shrink(const Bitmap& source, PictureSize size) {
    if (!source.Size().Covers(size) || size.width < 0 || size.height < 0) {
        throw std::invalid_argument(fmt::format("A picture of {} x {} cannot shrink to {} x {}", source.Width(),
                                                source.Height(), size.width, size.height));
    }
    if (!size.IsKnown()) return Bitmap(size.width, size.height);
    Shrinker shrinker(source.Size(), size);
    for (int y = 0; y < source.Height(); ++y) shrinker.Add(&source.At(0, y));
    return std::move(shrinker).Finish();
}

void SetPictureHook(Delegate<void(PictureEvent, PictureSize)> hook) {
    const std::scoped_lock lock(seam->mutex);
    std::swap(seam->hook, hook);
}

std::string EncodePng(const Bitmap& bitmap, bool alpha) {
    if (bitmap.Empty()) throw std::runtime_error("An empty picture cannot be encoded");
    PngImage image;
    image.width = bitmap.Width();
    image.height = bitmap.Height();
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    image.flags = PNG_IMAGE_FLAG_FAST;
    const std::vector<uint8_t> rgb = alpha ? std::vector<uint8_t>() : WithoutAlpha(bitmap);
    const void* pixels = alpha ? static_cast<const void*>(bitmap.Pixels().data()) : rgb.data();

    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    const auto file = std::make_unique_for_overwrite<char[]>(size);
    image.Check(png_image_write_to_memory(&image, file.get(), &size, 0, pixels, 0, nullptr));
    return std::string(file.get(), size);
}

std::string EncodeJpeg(const Bitmap& bitmap, const JpegOptions& options) {
    if (bitmap.Empty()) throw std::runtime_error("An empty picture cannot be encoded");
    const JpegPixels pixels{
        .width = bitmap.Width(), .height = bitmap.Height(), .channels = sizeof(Color32), .row = [&](int y) {
            return reinterpret_cast<const unsigned char*>(&bitmap.At(0, y));
        }};
    return EncodeJpeg(pixels, options);
}

}  // namespace Kiln
