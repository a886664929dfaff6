#include <png.h>

#include <array>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

// jpeglib.h relies on <cstdio> having been included.
#include <jpeglib.h>

#include "platform/engine/render/JpegLayout.h"
#include "platform/engine/scene/Screen.h"
#include "support/EngineTest.h"
#include "support/graphics/Screenshot.h"
#include "support/graphics/Sketch.h"

namespace Kiln {

void PrintTo(PictureSize size, std::ostream* out) {
    *out << size.width << " x " << size.height;
}

namespace Testing {
namespace {

using testing::ElementsAre;
using testing::Pair;

using Pictures = EngineTest;
using testing::ElementsAre;
using testing::HasSubstr;

/// Red above, half-clear blue below.
Bitmap TwoBands() {
    Bitmap bitmap(16, 32, {0, 0, 255, 128});
    bitmap.Paste(Bitmap(16, 16, {255, 0, 0, 255}), 0, 0);
    return bitmap;
}

/// In several scans of coarse and then finer detail, with colour at half the resolution, as is usual.
constexpr JpegOptions kProgressive{.scans = JpegScans::Progressive};
/// The same with colour at full resolution, which makes for the most coefficients.
constexpr JpegOptions kProgressiveFullColour{.scans = JpegScans::Progressive, .fullColour = true};
/// In scans that leave the lowest bit of every coefficient out, which the decoder makes up for by smoothing.
constexpr JpegOptions kUnfinished{.scans = JpegScans::WithoutLowestBit};

TEST_F(Pictures, PngAndJpegLoadUprightWithoutAContext) {
    const Ref<Texture> texture = New<Texture>(1, 1);
    ASSERT_TRUE(texture->LoadImage(EncodePng(TwoBands())));
    EXPECT_EQ(texture->Size(), Vec2(16, 32));
    EXPECT_EQ(Color32::From(texture->GetPixel(0, 0)), (Color32{0, 0, 255, 128}));
    EXPECT_EQ(Color32::From(texture->GetPixel(0, 31)), (Color32{255, 0, 0, 255}));

    ASSERT_TRUE(texture->LoadImage(EncodeJpeg(TwoBands())));
    EXPECT_THAT(Color32::From(texture->GetPixel(8, 2)), IsColor("#0000ff"));
    EXPECT_THAT(Color32::From(texture->GetPixel(8, 29)), IsColor("#ff0000"));
}

/// Red on the left half, blue on the right.
Bitmap TwoHalves(int width, int height) {
    Bitmap bitmap(width, height, {0, 0, 255, 255});
    bitmap.Paste(Bitmap(width / 2, height, {255, 0, 0, 255}), 0, 0);
    return bitmap;
}

TEST_F(Pictures, APictureLargerThanItIsDrawnIsDecodedJustCoveringThatSize) {
    struct Case {
        const char* what;
        std::string file;
        PictureSize drawn;
        PictureSize decoded;
    };
    const Case cases[] = {
        {"the largest JPEG, in a list cell", EncodeJpeg(TwoHalves(4096, 4096)), {322, 290}, {322, 322}},
        {"the largest JPEG that the decoder holds whole",
         EncodeJpeg(TwoHalves(4096, 4096), kProgressiveFullColour),
         {640, 640},
         {640, 640}},
        {"a wide JPEG, in a square", EncodeJpeg(TwoHalves(1200, 800)), {150, 150}, {225, 150}},
        {"a wide PNG, in a square", EncodePng(TwoHalves(1000, 500)), {100, 100}, {200, 100}},
        {"a JPEG smaller than it is drawn", EncodeJpeg(TwoHalves(64, 48)), {300, 300}, {64, 48}},
        {"a PNG drawn at an unknown size", EncodePng(TwoHalves(640, 480)), {}, {640, 480}},
    };
    for (const Case& test : cases) {
        const Bitmap decoded = DecodeImage(test.file, test.drawn);
        EXPECT_EQ(decoded.Size(), test.decoded) << test.what;
        const int middle = decoded.Height() / 2;
        EXPECT_THAT(decoded.At(decoded.Width() / 4, middle), IsColor("#ff0000")) << test.what;
        EXPECT_THAT(decoded.At(decoded.Width() * 3 / 4, middle), IsColor("#0000ff")) << test.what;
    }
}

/// How a PNG file that a test writes stores its pixels, and what else it carries.
struct PngLayout {
    /// Its rows in seven interlaced passes.
    bool interlaced = false;
    /// Each pixel an index into a palette of the picture's colours, their opacity in a transparency chunk.
    bool palette = false;
    /// Bytes of text, compressed, in each of `texts` chunks before the pixels, and in one chunk after them, plain.
    size_t textBytes = 0;
    int texts = 1;
};

std::string EncodePng(const Bitmap& bitmap, const PngLayout& layout) {
    std::string file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &file,
        [](png_structp png, png_bytep bytes, size_t count) {
            static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(bytes), count);
        },
        nullptr);
    png_set_IHDR(png, info, bitmap.Width(), bitmap.Height(), 8,
                 layout.palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB_ALPHA,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<Color32> colours;
    std::vector<png_byte> indices;
    if (layout.palette) {
        for (const Color32& pixel : bitmap.Pixels()) {
            const auto known = std::ranges::find(colours, pixel);
            indices.push_back(static_cast<png_byte>(known - colours.begin()));
            if (known == colours.end()) colours.push_back(pixel);
        }
        std::vector<png_color> entries;
        std::vector<png_byte> opacities;
        for (const Color32& colour : colours) {
            entries.push_back({colour.r, colour.g, colour.b});
            opacities.push_back(colour.a);
        }
        png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
        png_set_tRNS(png, info, opacities.data(), static_cast<int>(opacities.size()), nullptr);
    }
    std::string words;
    for (size_t place = 0; words.size() < layout.textBytes; ++place) words += fmt::format("verse {} ", place);
    words.resize(layout.textBytes);
    const auto text = [&](int compression) {
        return png_text{.compression = compression,
                        .key = const_cast<char*>("Comment"),
                        .text = words.data(),
                        .text_length = words.size()};
    };
    if (layout.textBytes > 0) {
        const std::vector<png_text> before(layout.texts, text(PNG_TEXT_COMPRESSION_zTXt));
        png_set_text(png, info, before.data(), layout.texts);
    }
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (int y = 0; y < bitmap.Height(); ++y) {
        rows.push_back(layout.palette ? &indices[static_cast<size_t>(y) * bitmap.Width()]
                                      : reinterpret_cast<png_bytep>(const_cast<Color32*>(&bitmap.At(0, y))));
    }
    png_write_image(png, rows.data());
    if (layout.textBytes > 0) {
        const png_text after = text(PNG_TEXT_COMPRESSION_NONE);
        png_set_text(png, info, &after, 1);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return file;
}

/// The bytes of a PNG file whose rows are stored in seven interlaced passes.
std::string EncodeInterlacedPng(const Bitmap& bitmap) {
    return EncodePng(bitmap, PngLayout{.interlaced = true});
}

/// The CRC that ends a PNG chunk, of its type and data.
uint32_t ChunkCrc(std::string_view typeAndData) {
    uint32_t crc = 0xFFFFFFFF;
    for (const char byte : typeAndData) {
        crc ^= static_cast<uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

/// The PNG file with a chunk of that type and data right after its signature, before the header.
std::string WithChunkFirst(std::string file, std::string_view type, std::string_view data) {
    const auto bigEndian = [](uint32_t word) {
        return std::string{static_cast<char>(word >> 24), static_cast<char>(word >> 16), static_cast<char>(word >> 8),
                           static_cast<char>(word)};
    };
    const std::string typeAndData = std::string(type) + std::string(data);
    constexpr size_t kSignatureBytes = 8;
    return file.insert(kSignatureBytes,
                       bigEndian(static_cast<uint32_t>(data.size())) + typeAndData + bigEndian(ChunkCrc(typeAndData)));
}

/// Every pixel differs from its neighbours in colour and opacity.
Bitmap Gradients(int width, int height) {
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bitmap.At(x, y) = {static_cast<uint8_t>(x * 255 / width), static_cast<uint8_t>(y * 255 / height),
                               static_cast<uint8_t>((x * 7 + y * 13) % 256), static_cast<uint8_t>(40 + (x ^ y) % 216)};
        }
    }
    return bitmap;
}

TEST_F(Pictures, APngDecodesToItsPixelsAtEverySizeWhateverElseItCarries) {
    using namespace std::string_view_literals;
    const Bitmap gradients = Gradients(64, 48);
    const Bitmap bands = TwoBands();
    struct Case {
        const char* what;
        std::string file;
        const Bitmap& pixels;
    };
    const Case cases[] = {
        {"plain", EncodePng(gradients, PngLayout{}), gradients},
        {"interlaced", EncodePng(gradients, {.interlaced = true}), gradients},
        {"with text before and after its pixels", EncodePng(gradients, {.textBytes = 1 << 20, .texts = 3}), gradients},
        {"interlaced, with text", EncodePng(gradients, {.interlaced = true, .textBytes = 1000}), gradients},
        {"of a palette with transparency", EncodePng(bands, {.palette = true, .textBytes = 1000}), bands},
        // libpng refuses any chunk that it reads before the header, so this decodes only if the text is passed over.
        {"with text before its header", WithChunkFirst(EncodePng(gradients, PngLayout{}), "tEXt", "Comment\0verse"sv),
         gradients},
    };
    for (const Case& test : cases) {
        const PictureSize half{test.pixels.Width() / 2, test.pixels.Height() / 2};
        const Bitmap whole = DecodeImage(test.file);
        ASSERT_EQ(whole.Size(), test.pixels.Size()) << test.what;
        EXPECT_TRUE(std::ranges::equal(whole.Pixels(), test.pixels.Pixels())) << test.what;
        const Bitmap shrunk = DecodeImage(test.file, half);
        ASSERT_EQ(shrunk.Size(), half) << test.what;
        EXPECT_TRUE(std::ranges::equal(shrunk.Pixels(), DecodeImage(EncodePng(test.pixels), half).Pixels()))
            << test.what;
    }
}

TEST_F(Pictures, AnInterlacedPngShrinksAsThePlainOneOfTheSamePixels) {
    struct Case {
        PictureSize picture;
        PictureSize drawn;
    };
    // Odd sides leave the later passes shorter; a picture narrower than eight pixels leaves some passes empty.
    for (const auto& [picture, drawn] : {Case{{203, 150}, {37, 29}}, Case{{90, 64}, {31, 31}}, Case{{5, 11}, {3, 3}}}) {
        const Bitmap pixels = Gradients(picture.width, picture.height);
        const Bitmap plain = DecodeImage(EncodePng(pixels), drawn);
        const Bitmap interlaced = DecodeImage(EncodeInterlacedPng(pixels), drawn);
        ASSERT_EQ(interlaced.Size(), plain.Size()) << picture.width;
        EXPECT_EQ(plain.Size(), SizeToDecode(picture, drawn)) << picture.width;
        int largestDifference = 0;
        for (size_t index = 0; index < plain.Pixels().size(); ++index) {
            const Color32 a = plain.Pixels()[index];
            const Color32 b = interlaced.Pixels()[index];
            for (const auto& [one, other] : {std::pair{a.r, b.r}, {a.g, b.g}, {a.b, b.b}, {a.a, b.a}})
                largestDifference = std::max(largestDifference, std::abs(one - other));
        }
        EXPECT_LE(largestDifference, 1) << picture.width;
    }
}

/// The pixels as the library alone decodes them, at full size.
Bitmap DecodeJpegAlone(const std::string& file) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(file.data()), file.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    Bitmap bitmap(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    while (info.output_scanline < info.output_height) {
        auto* row = reinterpret_cast<JSAMPLE*>(&bitmap.At(0, static_cast<int>(info.output_scanline)));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return bitmap;
}

TEST_F(Pictures, AJpegInSeveralScansDecodesAsTheLibraryAloneDecodesIt) {
    // Odd sides leave part-filled blocks at the edges; the unfinished scans make the decoder smooth across rows.
    for (const JpegOptions& options : {kProgressive, kProgressiveFullColour, kUnfinished}) {
        const std::string file = EncodeJpeg(Gradients(523, 389), options);
        const Bitmap decoded = DecodeImage(file);
        EXPECT_TRUE(std::ranges::equal(decoded.Pixels(), DecodeJpegAlone(file).Pixels()))
            << static_cast<int>(options.scans) << options.fullColour;
    }
}

TEST_F(Pictures, NoPictureIsMadeLargerThanItIsDecoded) {
    const Bitmap pixels = Gradients(1024, 768);
    struct Case {
        const char* what;
        std::string file;
    };
    const Case cases[] = {
        {"PNG", EncodePng(pixels)},
        {"interlaced PNG", EncodeInterlacedPng(pixels)},
        {"JPEG", EncodeJpeg(pixels)},
        {"progressive JPEG", EncodeJpeg(pixels, kProgressive)},
    };
    PictureSize largest;
    SetPictureHook([&](PictureEvent event, PictureSize size) {
        if (event == PictureEvent::Made) largest = largest.Union(size);
    });
    for (const Case& test : cases) {
        largest = {};
        EXPECT_EQ(DecodeImage(test.file, {100, 100}).Size(), (PictureSize{134, 100})) << test.what;
        EXPECT_EQ(largest, (PictureSize{134, 100})) << test.what;
    }
    SetPictureHook(nullptr);
}

TEST_F(Pictures, ADecoderThatHoldsTheWholeFileWaitsForAnotherToEnd) {
    const std::string file = EncodeJpeg(Gradients(64, 48), kProgressive);
    const std::thread::id first = std::this_thread::get_id();
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<PictureEvent, bool>> seen;
    std::thread second;
    SetPictureHook([&](PictureEvent event, PictureSize) {
        if (event == PictureEvent::Made) return;
        const bool onFirst = std::this_thread::get_id() == first;
        std::unique_lock lock(mutex);
        seen.emplace_back(event, onFirst);
        changed.notify_all();
        if (onFirst) {
            // A second decode begins while the first has the turn, which the first keeps until that one has either
            // waited for it or (wrongly) taken one too.
            second = std::thread([&] { DecodeImage(file, {8, 8}); });
            changed.wait(lock, [&] { return seen.size() > 1; });
        }
    });
    EXPECT_EQ(DecodeImage(file, {8, 8}).Size(), (PictureSize{11, 8}));
    second.join();
    SetPictureHook(nullptr);
    EXPECT_THAT(seen, ElementsAre(Pair(PictureEvent::TurnTaken, true), Pair(PictureEvent::TurnAwaited, false),
                                  Pair(PictureEvent::TurnTaken, false)));
}

/// `file` with `bytes` of zeros after its end, which hold no coefficients and which the decoder never reads.
std::string PaddedAfterItsEnd(const std::string& file, size_t bytes) {
    return file + std::string(bytes, '\0');
}

/// `file` with about `bytes` of zeros in APP15 segments after its start, which hold no coefficients either.
std::string PaddedInSegments(const std::string& file, size_t bytes) {
    constexpr size_t kMostInASegment = 0xFFFF - 2;
    std::string padding;
    for (size_t left = bytes; left > 0;) {
        const size_t length = std::min(left, kMostInASegment) + 2;
        padding += "\xFF\xEF";
        padding += static_cast<char>(length >> 8);
        padding += static_cast<char>(length & 0xFF);
        padding.append(length - 2, '\0');
        left -= length - 2;
    }
    return file.substr(0, 2) + padding + file.substr(2);
}

/// `file` with `inserted` after its start of picture.
std::string AfterItsStart(const std::string& file, std::string_view inserted) {
    return file.substr(0, 2) + std::string(inserted) + file.substr(2);
}

/// `file` with `count` restart markers between its last scan and its end of picture, where they hold nothing.
std::string RestartMarkersBeforeItsEnd(const std::string& file, size_t count) {
    std::string markers;
    markers.reserve(2 * count);
    for (size_t marker = 0; marker < count; ++marker) markers += {'\xFF', static_cast<char>(0xD0 + marker % 8)};
    return file.substr(0, file.size() - 2) + markers + file.substr(file.size() - 2);
}

/// `file` with fill bytes before the first stuffed 0xFF of its first scan, which the decoder reads as the one byte.
std::string FilledBeforeAStuffedByte(const std::string& file) {
    const size_t stuffed = file.find(std::string_view("\xFF\x00", 2), file.find("\xFF\xDA"));
    return file.substr(0, stuffed) + "\xFF\xFF" + file.substr(stuffed);
}

TEST_F(Pictures, TheMarkerWalkCountsTheBytesOfEntropyCodedDataAlone) {
    // A start of scan for one component, and then its entropy-coded data.
    const std::string scan("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
    const std::string table("\xFF\xC4\x00\x04\x12\x34", 6);
    struct Case {
        const char* what;
        std::string stream;
        int scans;
        size_t entropyBytes;
    };
    const Case cases[] = {
        {"plain data", "\xFF\xD8" + scan + "abc\xFF\xD9", 1, 3},
        {"a stuffed 0xFF, after fill bytes or not",
         "\xFF\xD8" + scan +
             std::string("a\xFF\x00"
                         "b\xFF\xFF\xFF\x00",
                         8),
         1, 4},
        {"restart markers within and after the data",
         "\xFF\xD8" + scan +
             "ab\xFF\xD0"
             "c\xFF\xD1\xFF\xD2\xFF\xD9",
         1, 3},
        {"parameterless markers between segments",
         "\xFF\xD8\xFF\xD0\xFF\x01" + table + scan + "ab\xFF\xD7\xFF\x01" + scan + "c\xFF\xD9", 2, 3},
        {"fill bytes before markers", "\xFF\xD8\xFF\xFF" + table + scan + "ab\xFF\xFF\xFF\xD9", 1, 2},
        {"a segment shorter than its length", "\xFF\xD8" + std::string("\xFF\xE1\x00\x00", 4) + scan + "ab\xFF\xD9", 1,
         2},
        {"what follows the end of the picture", "\xFF\xD8" + scan + "ab\xFF\xD9" + scan + "cdef", 1, 2},
        {"a file cut within its data", "\xFF\xD8" + scan + "ab\xFF", 1, 2},
    };
    for (const Case& test : cases) {
        const JpegLayout layout = ReadJpegLayout(test.stream);
        EXPECT_EQ(layout.scans, test.scans) << test.what;
        EXPECT_EQ(layout.entropyBytes, test.entropyBytes) << test.what;
    }
}

TEST_F(Pictures, WhatTheDecoderPassesOverLeavesTheLayoutAsItsTwinsAndDecodes) {
    for (const bool arithmetic : {false, true}) {
        const std::string twin =
            EncodeJpeg(Gradients(64, 48), {.quality = 95, .scans = JpegScans::Progressive, .arithmetic = arithmetic});
        const JpegLayout twinLayout = ReadJpegLayout(twin);
        ASSERT_EQ(twinLayout.scans, 10);
        const std::pair<const char*, std::string> variants[] = {
            {"a restart marker after its start", AfterItsStart(twin, "\xFF\xD0")},
            {"a temporary marker after its start", AfterItsStart(twin, "\xFF\x01")},
            {"restart markers before its end", RestartMarkersBeforeItsEnd(twin, 1000)},
            {"fill bytes before its markers", AfterItsStart(twin, "\xFF\xFF\xFF")},
            {"an application segment shorter than its length", AfterItsStart(twin, std::string("\xFF\xE1\x00\x00", 4))},
            {"fill bytes before a stuffed byte", FilledBeforeAStuffedByte(twin)},
        };
        for (const auto& [what, file] : variants) {
            const JpegLayout layout = ReadJpegLayout(file);
            EXPECT_EQ(layout.scans, twinLayout.scans) << what << (arithmetic ? ", arithmetic" : "");
            EXPECT_EQ(layout.entropyBytes, twinLayout.entropyBytes) << what << (arithmetic ? ", arithmetic" : "");
            EXPECT_EQ(DecodeImage(file, {32, 24}).Size(), PictureSize(32, 24)) << what;
        }
    }
}

/// `file` with its `which`th scan, from its start of scan to the end of its data, once more after it.
std::string WithAScanRepeated(const std::string& file, int which) {
    size_t begin = file.find("\xFF\xDA");
    for (int scan = 0; scan < which; ++scan) begin = file.find("\xFF\xDA", begin + 1);
    const size_t length =
        static_cast<unsigned char>(file[begin + 2]) << 8 | static_cast<unsigned char>(file[begin + 3]);
    // The data ends at the first marker that is neither a stuffed zero nor a restart.
    size_t end = begin + 2 + length;
    while ((end = file.find('\xFF', end)) != std::string::npos) {
        const auto code = static_cast<unsigned char>(file[end + 1]);
        if (code != 0 && (code < 0xD0 || code > 0xD7)) break;
        end += 2;
    }
    return file.substr(0, end) + file.substr(begin, end - begin) + file.substr(end);
}

TEST_F(Pictures, AFileWhoseScansBeginTheSameCoefficientsTwiceIsRefused) {
    // A start of scan of `components`, of the coefficients from `first` to `last`, refining `bits`.
    const auto scan = [](std::string_view components, int first, int last, int refines = 0) {
        std::string header("\xFF\xDA", 2);
        header += {'\0', static_cast<char>(6 + 2 * components.size()), static_cast<char>(components.size())};
        for (const char component : components) header += {component, '\0'};
        header += {static_cast<char>(first), static_cast<char>(last), static_cast<char>(refines << 4)};
        return header + "ab";
    };
    struct Case {
        const char* what;
        std::string scans;
        bool again;
    };
    const Case cases[] = {
        {"the coefficients of each component once, and refined",
         scan("\1\2", 0, 0) + scan("\1", 1, 5) + scan("\2", 1, 5) + scan("\1", 6, 63) + scan("\1", 1, 63, 1) +
             scan("\1\2", 0, 0, 1),
         false},
        {"a component's coefficients twice", scan("\1", 1, 5) + scan("\2", 1, 5) + scan("\1", 1, 5), true},
        {"ranges that overlap", scan("\1", 1, 5) + scan("\1", 5, 63), true},
        {"the first coefficient of a component again", scan("\1\2", 0, 0) + scan("\2", 0, 0), true},
        {"a sequential scan of a component twice", scan("\1", 0, 63) + scan("\2", 0, 63) + scan("\1", 0, 63), true},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(ReadJpegLayout("\xFF\xD8" + test.scans + "\xFF\xD9").sendsCoefficientsAgain, test.again) << test.what;
    }

    // The decoder takes a repeated scan, whose data would count twice for the same coefficients.
    const std::string file = EncodeJpeg(Gradients(64, 48), {.scans = JpegScans::Many, .coefficientsPerScan = 21});
    EXPECT_EQ(DecodeImage(file, {32, 24}).Size(), PictureSize(32, 24));
    EXPECT_THAT([&] { DecodeImage(WithAScanRepeated(file, 1), {32, 24}); },
                testing::ThrowsMessage<std::runtime_error>(HasSubstr("send the same coefficients twice")));
}

TEST_F(Pictures, AFileInSeveralScansMayTakeEightOrSixBytesAByteOfItsDataByItsCoding) {
    constexpr long kMB = 1L << 20;
    constexpr PictureSize kCard{640, 480};
    struct Case {
        const char* what;
        PictureSize drawn;
        JpegLayout file;
        long huffman;
        long arithmetic;
        long blocks = 0;
    };
    const Case cases[] = {
        {"3 MB of data on a card", kCard, {.entropyBytes = 3 * kMB, .fileBytes = 4 * kMB}, 24 * kMB, 18 * kMB},
        {"7 MB of data in a file of 8", kCard, {.entropyBytes = 7 * kMB, .fileBytes = 8 * kMB}, 56 * kMB, 42 * kMB},
        {"1 MB of data", kCard, {.entropyBytes = kMB, .fileBytes = kMB}, 16 * kMB, 16 * kMB},
        {"a file of more than 8 MB", kCard, {.entropyBytes = 5 * kMB, .fileBytes = 9 * kMB}, 16 * kMB, 16 * kMB},
        {"1024 x 1024 drawn", {1024, 1024}, {.entropyBytes = kMB, .fileBytes = kMB}, 24 * kMB, 24 * kMB},
        {"the whole of the largest picture drawn", {4096, 4096}, {}, 96 * kMB, 96 * kMB},
        {"an unknown drawn size", {}, {}, 96 * kMB, 96 * kMB},
        {"3 MB of data in 1 M blocks, whose masks and first coefficients the Huffman share holds",
         kCard,
         {.entropyBytes = 3 * kMB, .fileBytes = 4 * kMB},
         34 * kMB,
         18 * kMB,
         kMB},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(JpegCoefficientBudget(test.drawn, test.file, {.coding = JpegCoding::Huffman, .blocks = test.blocks}),
                  test.huffman)
            << test.what;
        EXPECT_EQ(
            JpegCoefficientBudget(test.drawn, test.file, {.coding = JpegCoding::Arithmetic, .blocks = test.blocks}),
            test.arithmetic)
            << test.what;
    }
}

TEST_F(Pictures, ScansAreCountedFromTheMarkersAndAFileOfMoreThanEncodersMakeFails) {
    const Bitmap picture = Gradients(64, 48);
    struct Case {
        const char* what;
        std::string file;
        int scans;
        bool decodes;
    };
    const Case cases[] = {
        {"baseline", EncodeJpeg(picture), 1, true},
        {"with a segment that holds the bytes of a scan's marker", EncodeJpeg(picture, {.marker = "\xFF\xDA\xFF\xDA"}),
         1, true},
        {"progressive", EncodeJpeg(picture, kProgressive), 10, true},
        {"progressive, padded", PaddedInSegments(PaddedAfterItsEnd(EncodeJpeg(picture, kProgressive), 1000), 70'000),
         10, true},
        {"unfinished", EncodeJpeg(picture, kUnfinished), 4, true},
        {"in many scans", EncodeJpeg(picture, {.scans = JpegScans::Many, .coefficientsPerScan = 3}), 64, false},
        {"in many scans, after a restart marker",
         AfterItsStart(EncodeJpeg(picture, {.scans = JpegScans::Many, .coefficientsPerScan = 3}), "\xFF\xD0"), 64,
         false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(ReadJpegLayout(test.file).scans, test.scans) << test.what;
        if (test.decodes) {
            EXPECT_EQ(DecodeImage(test.file, {32, 24}).Size(), PictureSize(32, 24)) << test.what;
        } else {
            EXPECT_THROW(DecodeImage(test.file, {32, 24}), std::runtime_error) << test.what;
        }
    }
}

/// A phone camera's 12-megapixel photo in scans of coarse and then finer detail: smooth light and shade, and the
/// sensor's noise of up to `noise` on every channel of every pixel; coded as cameras do, or arithmetically. Its top
/// `denseRows` rows are one block of faint noise repeated, which arithmetic coding packs into far fewer bytes.
std::string CameraPhoto(int noise, int quality, bool arithmetic = false, int denseRows = 0) {
    constexpr int kWidth = 4000, kHeight = 3000, kChannels = 3;
    // Waves across and down, for each channel.
    const auto waves = [](int length, double frequency, double amplitude) {
        std::vector<int> wave(static_cast<size_t>(length) * kChannels);
        for (size_t place = 0; place < wave.size(); ++place) {
            const auto channel = static_cast<int>(place % kChannels) + 1;
            const size_t step = place / kChannels;
            wave[place] =
                static_cast<int>(std::lround(amplitude * std::sin(static_cast<double>(step) * frequency * channel)));
        }
        return wave;
    };
    const std::vector<int> across = waves(kWidth, 0.003, 60), down = waves(kHeight, 0.004, 40);
    std::minstd_rand random(3);
    std::vector<unsigned char> row(static_cast<size_t>(kWidth) * kChannels);
    std::minstd_rand blockRandom(11);
    std::array<unsigned char, DCTSIZE2 * kChannels> block{};
    for (unsigned char& value : block) value = static_cast<unsigned char>(127 + blockRandom() % 3);
    const auto rowAt = [&](int y) {
        if (y < denseRows) {
            for (size_t place = 0; place < row.size(); ++place)
                row[place] =
                    block[(y % DCTSIZE * DCTSIZE + place / kChannels % DCTSIZE) * kChannels + place % kChannels];
            return row.data();
        }
        const int* shadeDown = &down[static_cast<size_t>(y) * kChannels];
        for (size_t place = 0; place < row.size(); ++place) {
            const int grain = static_cast<int>(random() % (2 * noise + 1)) - noise;
            row[place] = static_cast<unsigned char>(
                std::clamp(128 + across[place] + shadeDown[place % kChannels] + grain, 0, 255));
        }
        return row.data();
    };
    return EncodeJpeg({.width = kWidth, .height = kHeight, .channels = kChannels, .row = rowAt},
                      {.quality = quality, .scans = JpegScans::Progressive, .arithmetic = arithmetic});
}

/// One block of faint noise, repeated: every coefficient of every block in play, and all blocks alike, which
/// arithmetic coding packs into far fewer bytes than the coefficients take.
Bitmap RepeatedBlock(int side) {
    std::minstd_rand random(7);
    std::array<Color32, DCTSIZE2> block{};
    for (Color32& pixel : block) {
        const auto value = random();
        pixel = {static_cast<uint8_t>(127 + value % 3), static_cast<uint8_t>(127 + value / 3 % 3),
                 static_cast<uint8_t>(127 + value / 9 % 3), 255};
    }
    Bitmap bitmap(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) bitmap.At(x, y) = block[y % DCTSIZE * DCTSIZE + x % DCTSIZE];
    }
    return bitmap;
}

/// `side` x `side` at full colour, in scans of the DC coefficients and then of each component's AC coefficients, coded
/// as Huffman codes pack the most: every AC coefficient 1 or -1, on which its codes spend two bits, so that with the
/// mask of each block it packs into more than 8 bytes a byte of data. Its coefficients are written as they are, since
/// no picture gives them.
std::string EveryCoefficientOneOrMinusOne(int side) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &bytes, &size);
    constexpr int kComponents = 3, kLast = DCTSIZE2 - 1;
    info.image_width = info.image_height = static_cast<JDIMENSION>(side);
    info.input_components = kComponents;
    info.in_color_space = JCS_YCbCr;
    jpeg_set_defaults(&info);
    for (int component = 0; component < kComponents; ++component)
        info.comp_info[component].h_samp_factor = info.comp_info[component].v_samp_factor = 1;
    std::vector<jpeg_scan_info> scans{{.comps_in_scan = kComponents, .component_index = {0, 1, 2}, .Ss = 0, .Se = 0}};
    for (int component = 0; component < kComponents; ++component)
        scans.push_back({.comps_in_scan = 1, .component_index = {component}, .Ss = 1, .Se = kLast});
    info.scan_info = scans.data();
    info.num_scans = static_cast<int>(scans.size());
    const auto blocks = static_cast<JDIMENSION>(side / DCTSIZE);
    std::array<jvirt_barray_ptr, kComponents> arrays{};
    for (jvirt_barray_ptr& array : arrays) {
        array =
            info.mem->request_virt_barray(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, TRUE, blocks, blocks, 1);
    }
    jpeg_write_coefficients(&info, arrays.data());
    std::minstd_rand chance(5);
    for (jvirt_barray_ptr array : arrays) {
        for (JDIMENSION row = 0; row < blocks; ++row) {
            JBLOCKROW blockRow =
                info.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&info), array, row, 1, TRUE)[0];
            for (JDIMENSION block = 0; block < blocks; ++block) {
                for (int place = 1; place <= kLast; ++place) blockRow[block][place] = (chance() & 1) != 0 ? 1 : -1;
            }
        }
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string file(reinterpret_cast<const char*>(bytes), size);
    std::free(bytes);
    return file;
}

TEST_F(Pictures, TheCoefficientsOfAFileInSeveralScansMayTakeWhatItsBytesOrItsDrawnSizeAllow) {
    const PictureSize thumbnail{322, 322}, card{640, 480}, wholeScreen{2048, 2048};
    const std::string photo4 = CameraPhoto(19, 92);
    const std::string photo5 = CameraPhoto(20, 94);
    // Coded so, it packs into more bytes for each of its own than a camera's file, but no more than its share allows.
    const std::string arithmeticPhoto5 = CameraPhoto(20, 94, true);
    // Packed, its coefficients take some 21 MB, 7 bytes for each byte of its data: more than its coding's share
    // allows, but no more than Huffman's would.
    const std::string denserPhoto = CameraPhoto(3, 100, true, 1800);
    // Packed, its coefficients take 26 MB, 8.4 bytes for each byte of its 3 MB of data, masks and all.
    const std::string huffmanAtItsDensest = EveryCoefficientOneOrMinusOne(2048);
    // Packed, its coefficients take some 28 MB, over 13 bytes for each of its own.
    const std::string dense = EncodeJpeg(
        RepeatedBlock(3072), {.quality = 100, .scans = JpegScans::Progressive, .fullColour = true, .arithmetic = true});
    // Bytes that hold no coefficients, of more than the file's own size, buy it nothing.
    const std::string paddedAfterItsEnd = PaddedAfterItsEnd(dense, 4'300'000);
    const std::string paddedInSegments = PaddedInSegments(dense, 4'300'000);
    const std::string paddedWithRestarts = RestartMarkersBeforeItsEnd(dense, 2'150'000);
    const std::string afterARestart = AfterItsStart(dense, "\xFF\xD0");
    const std::string smooth = EncodeJpeg(TwoHalves(4096, 4096), kProgressiveFullColour);
    const std::string manyScans =
        EncodeJpeg(RepeatedBlock(1024), {.quality = 100, .scans = JpegScans::Many, .coefficientsPerScan = 2});
    ASSERT_GT(photo4.size(), 4'000'000);
    ASSERT_LT(photo4.size(), 4'500'000);
    ASSERT_GT(photo5.size(), 5'000'000);
    ASSERT_LT(photo5.size(), 5'500'000);
    ASSERT_LT(dense.size(), 2'500'000);

    constexpr const char* kDecodes = nullptr;
    constexpr const char* kTooLarge = "its coefficients would take more memory";
    struct Case {
        const char* what;
        const std::string& file;
        PictureSize drawn;
        const char* refusal;
    };
    const Case cases[] = {
        {"a camera's photo of 4 MB, on a card", photo4, card, kDecodes},
        {"a camera's photo of 5 MB, on a card", photo5, card, kDecodes},
        {"the same coded arithmetically, on a card", arithmeticPhoto5, card, kDecodes},
        {"an arithmetic file denser than its share, on a card", denserPhoto, card, kTooLarge},
        {"a file as dense as Huffman coding can be, on a card", huffmanAtItsDensest, card, kDecodes},
        {"a file denser than Huffman coding can be, on a card", dense, card, kTooLarge},
        {"the same with zeros after its end", paddedAfterItsEnd, card, kTooLarge},
        {"the same with zeros in application segments", paddedInSegments, card, kTooLarge},
        {"the same with restart markers before its end", paddedWithRestarts, card, kTooLarge},
        {"the same after a restart marker at its start", afterARestart, card, kTooLarge},
        {"the same drawn over a whole large screen", dense, wholeScreen, kDecodes},
        {"a smooth picture of the largest size, as a thumbnail", smooth, thumbnail, kDecodes},
        {"a small file in 97 scans, on a card", manyScans, card, "it has 97 scans"},
    };
    for (const Case& test : cases) {
        if (!test.refusal) {
            try {
                EXPECT_EQ(DecodeImage(test.file, test.drawn).Size(), SizeToDecode(*JpegSize(test.file), test.drawn))
                    << test.what;
            } catch (const std::runtime_error& error) {
                ADD_FAILURE() << test.what << ": " << error.what();
            }
        } else {
            EXPECT_THAT([&] { DecodeImage(test.file, test.drawn); },
                        testing::ThrowsMessage<std::runtime_error>(HasSubstr(test.refusal)))
                << test.what;
        }
    }
}

TEST_F(Pictures, ShrinkingAveragesWhatEachPixelCoversAndClearPixelsLendNoColour) {
    Bitmap greys(3, 1, {0, 0, 0, 255});
    greys.At(0, 0) = {255, 255, 255, 255};
    const Bitmap shrunk = Shrink(greys, {2, 1});
    EXPECT_EQ(shrunk.At(0, 0), (Color32{170, 170, 170, 255}));
    EXPECT_EQ(shrunk.At(1, 0), (Color32{0, 0, 0, 255}));

    Bitmap halfClear(2, 1, {0, 255, 0, 0});
    halfClear.At(0, 0) = {255, 0, 0, 255};
    EXPECT_EQ(Shrink(halfClear, {1, 1}).At(0, 0), (Color32{255, 0, 0, 128}));
}

TEST_F(Pictures, AnOpaqueTextureIgnoresAlphaAndWritesOutsideItAndEncodesAs24Bits) {
    const Ref<Texture> texture = New<Texture>(2, 2, TextureFormat::RGB24);
    texture->SetPixel(1, 0, {0, 1, 0, 0.25f});
    texture->SetPixel(2, -1, Color::White());
    const std::string png = texture->EncodeToPng();
    constexpr size_t kColourTypeOffset = 25;
    EXPECT_EQ(png[kColourTypeOffset], 2);
    EXPECT_EQ(DecodeImage(png).At(1, 1), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(DecodeImage(png).At(1, 0), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(DecodeImage(png, {1, 1}).At(0, 0), (Color32{0, 64, 0, 255}));
}

TEST_F(Pictures, AJpegTextureKeepsItsFileUntilItIsDrawnLeavesTheContextWhenIdleAndADamagedOneStaysClear) {
    UseGraphics();
    Screen::Resize(100, 100);
    const std::string jpeg = EncodeJpeg(TwoBands());
    const Ref<Texture> picture = Texture::FromJpegWhenDrawn(jpeg);
    const Ref<Texture> damaged = Texture::FromJpegWhenDrawn(jpeg.substr(0, jpeg.size() - 12));
    damaged->SetName("Torn");
    EXPECT_EQ(picture->Size(), Vec2(16, 32));
    EXPECT_EQ(damaged->Size(), Vec2(16, 32));
    EXPECT_FALSE(picture->IsReadable());
    EXPECT_TRUE(picture->Pixels().Empty());
    EXPECT_THAT(picture->CopyPixels().At(8, 2), IsColor("#ff0000"));

    bool shown = true;
    const Sketch sketch([&](Batcher& batcher) {
        if (!shown) return;
        const Mat4 identity(1);
        batcher.DrawRect({0, 0, 50, 100}, {0, 1, 1, -1}, identity, {.texture = picture.Get()});
        batcher.DrawRect({50, 0, 50, 100}, {0, 1, 1, -1}, identity, {.texture = damaged.Get()});
    });
    const auto expectShown = [] {
        const Screenshot shot;
        EXPECT_THAT(shot.At(25, 10), IsColor("#ff0000"));
        EXPECT_THAT(shot.At(25, 90), IsColor("#0000ff"));
        EXPECT_THAT(shot.At(75, 10), IsColor("#000"));
    };
    Frame();
    expectShown();
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("The picture Torn cannot be shown")));
    EXPECT_TRUE(picture->Pixels().Empty());

    // Some seconds of frames without it, and the context lets it go, but not the damaged one, which its file cannot
    // give back, nor a picture that has changed since.
    const int inContext = GlName::Count(GlName::Kind::Texture);
    const auto idle = [&] {
        shown = false;
        for (int frame = 0; frame < 301; ++frame) {
            Screen::BeginFrame(Screen::DrawPolicy::Always);
            Frame();
        }
        shown = true;
        Screen::RequestRedraw();
    };
    idle();
    EXPECT_EQ(GlName::Count(GlName::Kind::Texture), inContext - 1);
    Frame();
    expectShown();
    EXPECT_EQ(GlName::Count(GlName::Kind::Texture), inContext);

    picture->SetPixels(Bitmap(16, 8, {0, 255, 0, 255}), 0, 0);
    idle();
    EXPECT_EQ(GlName::Count(GlName::Kind::Texture), inContext);
    Frame();
    EXPECT_THAT(Screenshot().At(25, 95), IsColor("#00ff00"));

    for (const std::string& notJpeg : {EncodePng(TwoBands()), jpeg.substr(0, 30)}) {
        EXPECT_THROW(Texture::FromJpegWhenDrawn(notJpeg), std::runtime_error) << notJpeg.size();
    }
}

TEST_F(Pictures, DamagedAndOversizedFilesFailAndLeaveTheTextureAsItWas) {
    const std::string png = EncodePng(TwoBands());
    const std::string jpeg = EncodeJpeg(TwoBands());
    std::string hugeJpeg = jpeg;
    hugeJpeg.replace(jpeg.find("\xFF\xC0") + 5, 4, "\xF0\x01\xF0\x01");
    std::string flippedPng = png;
    flippedPng[png.find("IDAT") + 8] ^= 0x55;

    const Ref<Texture> texture = New<Texture>(3, 3);
    for (const std::string& file :
         {std::string(), std::string("GIF89a"), png.substr(0, 20), png.substr(0, png.size() - 30), flippedPng,
          jpeg.substr(0, 30), jpeg.substr(0, jpeg.size() - 12), hugeJpeg}) {
        EXPECT_FALSE(texture->LoadImage(file)) << file.size();
        EXPECT_THROW(DecodeImage(file, {4, 4}), std::runtime_error) << file.size();
    }
    EXPECT_EQ(texture->Size(), Vec2(3, 3));
}

}  // namespace
}  // namespace Testing
}  // namespace Kiln
