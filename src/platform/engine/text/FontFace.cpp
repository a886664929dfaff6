/*
 * Loads a font held in memory into FreeType and HarfBuzz, shapes runs of text into glyphs and
 * draws single glyphs as bitmaps. Both libraries read the same bytes, so the ids from Shape can be
 * given to Rasterise. A face with colour bitmaps has its stored pictures scaled; any other has its
 * outline drawn in white with the coverage as alpha. Failure to load throws from the constructor,
 * while failure to draw gives an empty picture. Drawing changes the size and the glyph slot inside
 * the face, so even the const methods must not overlap.
 */
#include "platform/engine/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H
#include <hb.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

namespace Kiln {
namespace {

constexpr size_t kMaxFontBytes = 64u << 20;
constexpr int kMaxGlyphSide = 512;
constexpr int kSubpixels = 64;
constexpr int kEmsPerBoldStep = 30;

template <auto Release>
struct Releaser {
    void operator()(auto* handle) const { Release(handle); }
};
template <class T, auto Release>
using Handle = std::unique_ptr<T, Releaser<Release>>;
using GlyphHandle = Handle<FT_GlyphRec, FT_Done_Glyph>;

/// Runs an operation that replaces the glyph it is given.
bool Replace(GlyphHandle& glyph, auto operation) {
    // FreeType may free the old glyph and write a new pointer, so ownership is given up first and
    // whatever comes back is taken up, also after an error.
    FT_Glyph raw = glyph.release();
    const FT_Error error = operation(&raw);
    glyph.reset(raw);
    return error == 0;
}

bool Grow(FT_Library library, GlyphHandle& glyph, int quarterPixels) {
    FT_Stroker raw = nullptr;
    if (FT_Stroker_New(library, &raw)) return false;
    const Handle<FT_StrokerRec_, FT_Stroker_Done> stroker(raw);
    // The radius is in 64ths of a pixel: 6 quarter pixels become 6 * 64 / 4 = 96, or 1.5 pixels.
    FT_Stroker_Set(raw, quarterPixels * kSubpixels / 4, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    // The outer border of the stroke is the filled shape made larger, so it can take the glyph's
    // place.
    return Replace(glyph, [raw](FT_Glyph* target) { return FT_Glyph_StrokeBorder(target, raw, false, true); });
}

GlyphPicture RasteriseOutline(FT_Face face, uint32_t id, const GlyphLook& look) {
    if (FT_Set_Pixel_Sizes(face, 0, look.pixelSize)) return {};
    if (FT_Load_Glyph(face, id, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return {};
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return {};
    if (look.bold) {
        // In 64ths of a pixel: at 30 pixels this is 30 * 64 / 30 = 64, one whole pixel.
        const FT_Pos strength = look.pixelSize * kSubpixels / kEmsPerBoldStep;
        FT_Outline_Embolden(&face->glyph->outline, strength);
        // Emboldening widens the shape to the right and upwards, so half of that is taken back to
        // keep it centred.
        FT_Outline_Translate(&face->glyph->outline, -strength / 2, -strength / 2);
    }
    FT_Glyph raw = nullptr;
    if (FT_Get_Glyph(face->glyph, &raw)) return {};
    GlyphHandle glyph(raw);
    if (look.outlineQuarterPixels > 0 && !Grow(face->glyph->library, glyph, look.outlineQuarterPixels)) return {};

    FT_BBox box;
    FT_Glyph_Get_CBox(glyph.get(), FT_GLYPH_BBOX_PIXELS, &box);
    // Checked before rendering, so that no bitmap is made for an oversized glyph.
    if (box.xMax - box.xMin > kMaxGlyphSide || box.yMax - box.yMin > kMaxGlyphSide) return {};
    const auto render = [](FT_Glyph* target) {
        return FT_Glyph_To_Bitmap(target, FT_RENDER_MODE_NORMAL, nullptr, true);
    };
    if (!Replace(glyph, render)) return {};

    const auto* rendered = reinterpret_cast<FT_BitmapGlyph>(glyph.get());
    const FT_Bitmap& coverage = rendered->bitmap;
    Bitmap bitmap(static_cast<int>(coverage.width), static_cast<int>(coverage.rows));
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            bitmap.At(x, y) = {255, 255, 255, coverage.buffer[y * coverage.pitch + x]};
        }
    }
    return {std::move(bitmap), rendered->left, rendered->top, false};
}

/// The mean of the premultiplied BGRA pixels under one pixel of a picture `scale` times the size.
Color32 Average(const FT_Bitmap& source, int x, int y, float scale) {
    // The source range under one target pixel, end excluded. At scale 0.25, pixel 3 covers 12 to
    // 16. At scale 2, pixel 4 would cover 2 to 2, so the end is raised to 3 and the count below
    // cannot be zero.
    const auto covered = [scale](int at) {
        const int first = static_cast<int>(at / scale);
        return std::pair(first, std::max(first + 1, static_cast<int>((at + 1) / scale)));
    };
    const auto [left, right] = covered(x);
    const auto [top, bottom] = covered(y);
    int sum[4] = {};
    for (int row = top; row < std::min<int>(bottom, source.rows); ++row) {
        for (int column = left; column < std::min<int>(right, source.width); ++column) {
            for (int channel = 0; channel < 4; ++channel) {
                sum[channel] += source.buffer[row * source.pitch + column * 4 + channel];
            }
        }
    }
    // Includes cells beyond the source's edge, which add nothing to the sums. A width of 10 at
    // scale 0.25 gives 3 pixels, and the last one spreads columns 8 and 9 over 4, so the edge
    // fades.
    const int count = (right - left) * (bottom - top);
    const auto mean = [&](int channel) { return static_cast<uint8_t>(sum[channel] / count); };
    return {mean(2), mean(1), mean(0), mean(3)};
}

GlyphPicture RasterisePicture(FT_Face face, uint32_t id, const GlyphLook& look) {
    if (look.outlineQuarterPixels > 0) return {};
    // Relies on IsColoured for at least one fixed size. A zero y_ppem would be the divisor of the
    // scale.
    if (FT_Select_Size(face, face->num_fixed_sizes - 1) || face->size->metrics.y_ppem == 0) return {};
    if (FT_Load_Glyph(face, id, FT_LOAD_COLOR)) return {};
    const FT_Bitmap& source = face->glyph->bitmap;
    if (source.pixel_mode != FT_PIXEL_MODE_BGRA) return {};

    const float scale = static_cast<float>(look.pixelSize) / face->size->metrics.y_ppem;
    const auto scaled = [scale](auto length) {
        return static_cast<int>(std::ceil(static_cast<float>(length) * scale));
    };
    if (scaled(source.width) > kMaxGlyphSide || scaled(source.rows) > kMaxGlyphSide) return {};
    Bitmap bitmap(scaled(source.width), scaled(source.rows));
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) bitmap.At(x, y) = Average(source, x, y, scale);
    }
    // Has to follow the averaging, which needs premultiplied colours so that clear pixels do not
    // tint the mean.
    bitmap.Unpremultiply();
    return {std::move(bitmap), scaled(face->glyph->bitmap_left), scaled(face->glyph->bitmap_top), true};
}

// Starts at 1, since GlyphAtlas uses 0 in its keys for the missing glyph. Atomic because faces may
// be made on several threads.
uint64_t NextFaceId() {
    static std::atomic<uint64_t> last;
    return ++last;
}

}  // namespace

/// Each face has a library of its own, because one library may not be used from two threads.
struct FontFace::Handles {
    // Members are destroyed in reverse order, so the face goes before the library that made it.
    Handle<FT_LibraryRec_, FT_Done_FreeType> library;
    Handle<FT_FaceRec, FT_Done_Face> face;
    Handle<hb_font_t, hb_font_destroy> shaper;
    float unitsPerEm = 1;
};

FontFace::FontFace(std::string file) : bytes(std::move(file)), handles(std::make_unique<Handles>()), id(NextFaceId()) {
    if (bytes.size() > kMaxFontBytes) throw std::runtime_error("The font file is too large");
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library)) throw std::runtime_error("The font library did not start");
    handles->library.reset(library);

    FT_Face face = nullptr;
    const auto* data = reinterpret_cast<const FT_Byte*>(bytes.data());
    // The data is not copied here or in the blob below. The bytes member is declared before
    // handles and so outlives them.
    const FT_Error error = FT_New_Memory_Face(library, data, static_cast<FT_Long>(bytes.size()), 0, &face);
    handles->face.reset(face);
    if (error || !FT_IS_SFNT(face) || !face->charmap) throw std::runtime_error("The font file is damaged");

    const Handle<hb_blob_t, hb_blob_destroy> blob(
        hb_blob_create(bytes.data(), bytes.size(), HB_MEMORY_MODE_READONLY, nullptr, nullptr));
    // The shaper holds its own references to the tables and the blob, so these local handles may
    // go.
    const Handle<hb_face_t, hb_face_destroy> tables(hb_face_create(blob.get(), 0));
    handles->shaper.reset(hb_font_create(tables.get()));
    handles->unitsPerEm = static_cast<float>(hb_face_get_upem(tables.get()));
}

FontFace::~FontFace() = default;

bool FontFace::Has(char32_t character) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(handles->shaper.get(), character, &glyph);
}

// A colour font without fixed sizes counts as an outline font, because RasterisePicture needs a
// stored size to select.
bool FontFace::IsColoured() const {
    return FT_HAS_COLOR(handles->face.get()) && handles->face->num_fixed_sizes > 0;
}

std::vector<FaceGlyph> FontFace::Shape(std::u32string_view text, size_t start, size_t length) const {
    const Handle<hb_buffer_t, hb_buffer_destroy> buffer(hb_buffer_create());
    // The whole text goes in, so clusters count from its beginning and not from start.
    hb_buffer_add_utf32(buffer.get(), reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
                        start, static_cast<int>(length));
    hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
    // Set explicitly, because the guess below would fill an unset language from the process's
    // locale.
    hb_buffer_set_language(buffer.get(), hb_language_from_string("und", -1));
    hb_buffer_set_flags(buffer.get(), HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES);
    hb_buffer_guess_segment_properties(buffer.get());
    // A ligature of letters would defeat letter spacing and the caret.
    const hb_feature_t noLigatures{HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
    // Colour fonts keep their ligatures, through which a joined emoji can become one picture.
    hb_shape(handles->shaper.get(), buffer.get(), &noLigatures, IsColoured() ? 0 : 1);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* places = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
    // The shaper's scale stays at its default, the units per em, so 600 units in a font of 1000
    // become 0.6.
    const auto ems = [this](hb_position_t units) { return static_cast<float>(units) / handles->unitsPerEm; };
    std::vector<FaceGlyph> glyphs(count);
    for (unsigned i = 0; i < count; ++i) {
        glyphs[i] = {infos[i].codepoint, infos[i].cluster, ems(places[i].x_advance),
                     Vec2(ems(places[i].x_offset), ems(places[i].y_offset))};
    }
    return glyphs;
}

GlyphPicture FontFace::Rasterise(uint32_t glyph, const GlyphLook& look) const {
    FT_Face face = handles->face.get();
    return IsColoured() ? RasterisePicture(face, glyph, look) : RasteriseOutline(face, glyph, look);
}

GlyphPicture RasteriseMissingGlyph(const GlyphLook& look) {
    // At 28 pixels without an outline, the frame is 2 thick and the box 14 by 21. With 8 quarter
    // pixels growth is 2, the frame 6 thick and the box 18 by 25.
    const int growth = look.outlineQuarterPixels / 4;
    const int stroke = std::max(1, look.pixelSize / 14) + 2 * growth;
    const int width = look.pixelSize / 2 + 2 * growth;
    const int height = look.pixelSize * 3 / 4 + 2 * growth;
    Bitmap box(width, height, {255, 255, 255, 255});
    box.Paste(Bitmap(std::max(0, width - 2 * stroke), std::max(0, height - 2 * stroke)), stroke, stroke);
    return {std::move(box), look.pixelSize / 10 - growth, height - growth, false};
}

}  // namespace Kiln
