/*
 * Keeps a picture in memory and carries it into an OpenGL ES texture when `Bind` is called during
 * drawing. Writes only mark rows or queue patches; `Bind` then decodes a waiting JPEG, allocates,
 * uploads the rows and the patches, and sets the sampling. Memory holds straight alpha with rows
 * from the top, while the context gets premultiplied colours with rows from the bottom. A JPEG
 * texture stays listed in `jpegPictures` as long as it has its file, which lets `EndDrawnFrame`
 * drop its context copy and `Decode` bring it back.
 */
#include "platform/engine/render/Texture.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "platform/base/FunctionRef.h"
#include "platform/base/Log.h"
#include "platform/base/PerModule.h"
#include "platform/engine/render/GlState.h"
#include "platform/engine/render/Redraw.h"

namespace Kiln {
namespace {

int textureCount = 0;

/// A JPEG picture that has not been drawn for this many frames leaves the context, until it is drawn again.
constexpr std::uint64_t kIdleFrames = 300;

// The pointers own nothing: `LetFileGo`, which the destructor calls too, takes a texture out
// before its pointer could dangle.
struct JpegPictures {
    std::vector<Texture*> kept;  ///< Those that still have their file.
    std::uint64_t frame = 0;     ///< The number of the frame being drawn.
};
PerModule<JpegPictures> jpegPictures;

void MakeOpaque(Bitmap& bitmap) {
    const std::span<Color32> pixels = bitmap.Pixels();
    for (Color32 *pixel = pixels.data(), *end = pixel + pixels.size(); pixel != end; ++pixel) pixel->a = 255;
}

// Adding 127 rounds to the nearest value: a colour of 101 at alpha 128 is 12928 / 255 = 50.7 and
// becomes 51.
void Premultiply(Color32* pixels, size_t count) {
    for (Color32 *pixel = pixels, *end = pixels + count; pixel != end; ++pixel) {
        const unsigned alpha = pixel->a;
        if (alpha == 255) continue;
        pixel->r = static_cast<uint8_t>((pixel->r * alpha + 127) / 255);
        pixel->g = static_cast<uint8_t>((pixel->g * alpha + 127) / 255);
        pixel->b = static_cast<uint8_t>((pixel->b * alpha + 127) / 255);
    }
}

/// The host may have left any way of reading pixel data in force.
void UseTightUnpacking() {
    // With a buffer bound here, GL would take the data pointer as an offset into it.
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    // A pixel takes four bytes, so an alignment of 4 adds no padding at any width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (const GLenum setting : {GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_ROWS, GL_UNPACK_SKIP_PIXELS}) {
        glPixelStorei(setting, 0);
    }
}

/// Sends rows of the bound texture, from column `left` on, through one small buffer: a second copy of a large picture
/// would cost more in page faults than the upload itself. `fill` gets a row's number from the bottom, and its place,
/// which starts out clear.
void UploadRows(int left, int width, int first, int end, FunctionRef<void(int row, Color32* place)> fill) {
    constexpr int kPixelsPerStrip = 32 << 10;
    // A width of 1000 gives strips of 32 rows, and one above 32768 still gets a single row. The
    // width must not be zero.
    const int rowsPerStrip = std::min(std::max(1, kPixelsPerStrip / width), end - first);
    std::vector<Color32> strip(static_cast<size_t>(width) * rowsPerStrip, Color32{0, 0, 0, 0});
    UseTightUnpacking();
    for (int bottom = first; bottom < end; bottom += rowsPerStrip) {
        const int rows = std::min(rowsPerStrip, end - bottom);
        // The strip is not cleared between rounds, so a fill has to write its whole row or, as in
        // `Allocate`, never write at all.
        for (int row = 0; row < rows; ++row) fill(bottom + row, &strip[static_cast<size_t>(row) * width]);
        glTexSubImage2D(GL_TEXTURE_2D, 0, left, bottom, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, strip.data());
    }
}

void Allocate(int width, int height, bool clear) {
    UseTightUnpacking();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Without data, `glTexImage2D` leaves the contents undefined, so rows that no later upload
    // covers need clearing.
    if (clear && width > 0) UploadRows(0, width, 0, height, [](int, Color32*) {});
}

}  // namespace

Texture::Texture(Bitmap picture, TextureFormat format) : format(format) {
    Replace(std::move(picture));
    ++textureCount;
}

Texture::Texture(int width, int height, TextureFormat format) : Texture(Bitmap(width, height), format) {
    // The context's copy starts clear as well.
    if (format == TextureFormat::RGBA32) endOfChangedRows = 0;
}

Texture::Texture(OnlyInContext, int width, int height)
    : width(std::max(width, 1)), height(std::max(height, 1)), inContextOnly(true) {
    // These are the parameters, not the members clamped above: a side of 0 becomes 1, but a
    // negative one throws.
    if (std::min(width, height) < 0 || std::max(width, height) > kMaxPictureSide) {
        throw std::runtime_error("The size of a render target is out of range");
    }
    ++textureCount;
}

Texture::Texture(Encoded, std::string file, PictureSize size)
    : jpeg(std::move(file)), width(size.width), height(size.height), readable(false) {
    ++textureCount;
    jpegPictures->kept.push_back(this);
}

Texture::~Texture() {
    --textureCount;
    LetFileGo();
}

Ref<Texture> Texture::FromBytes(std::string_view bytes) {
    return New<Texture>(DecodeImage(bytes));
}

Ref<Texture> Texture::FromJpegWhenDrawn(std::string bytes) {
    const std::optional<PictureSize> size = JpegSize(bytes);
    if (!size) throw std::runtime_error("The picture is not a JPEG file");
    return New<Texture>(Encoded(), std::move(bytes), *size);
}

int Texture::Count() {
    return textureCount;
}

void Texture::EndDrawnFrame() {
    JpegPictures& pictures = *jpegPictures;
    ++pictures.frame;
    for (Texture* texture : pictures.kept) {
        // The file is still there, so `Decode` can restore the picture at the next `Bind`.
        if (texture->glTexture && pictures.frame - texture->drawnInFrame > kIdleFrames) texture->glTexture = {};
    }
}

void Texture::SetFilter(TextureFilter value) {
    SetVisibleValue(filter, value);
    samplingChanged = true;
}

void Texture::SetWrap(TextureWrap value) {
    SetVisibleValue(wrap, value);
    samplingChanged = true;
}

bool Texture::LoadImage(std::string_view bytes) {
    try {
        // Decoding comes first, so a failure leaves the file and the picture as they were.
        Bitmap picture = DecodeImage(bytes);
        LetFileGo();
        Replace(std::move(picture));
    } catch (const std::runtime_error&) {
        return false;
    }
    Apply();
    return true;
}

std::string Texture::EncodeToPng() const {
    return EncodePng(pixels, format == TextureFormat::RGBA32);
}

void Texture::MakeDrawOnly() {
    readable = false;
    // Rows that still wait exist only in memory; in that case `Bind` drops the pixels after
    // uploading them.
    if (glTexture && firstChangedRow >= endOfChangedRows) pixels = {};
}

Bitmap Texture::CopyPixels() const {
    if (!jpeg.empty()) return DecodeImage(jpeg);
    if (!pixels.Empty() || !glTexture || inContextOnly) return pixels;
    const GlName framebuffer(GlName::Kind::Framebuffer);
    const FramebufferBinding binding(framebuffer.Id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, glTexture.Id(), 0);
    return ReadFramebuffer(width, height);
}

Color Texture::GetPixel(int x, int y) const {
    // Also keeps `std::clamp` from an upper bound of -1, which would lie below its lower bound.
    if (pixels.Empty()) return Color::Clear();
    return pixels.At(std::clamp(x, 0, width - 1), height - 1 - std::clamp(y, 0, height - 1)).ToColor();
}

void Texture::SetPixel(int x, int y, Color color) {
    Diverge();
    if (x < 0 || y < 0 || x >= pixels.Width() || y >= pixels.Height()) return;
    pixels.At(x, height - 1 - y) = Color32::From(format == TextureFormat::RGB24 ? color.WithAlpha(1) : color);
    MarkRows(y, y + 1);
}

void Texture::SetPixels(const Bitmap& source, int x, int y) {
    Diverge();
    if (pixels.Empty() && !readable && glTexture) return AddPatch(source, x, y);
    // Turns a bottom edge into a top row: in a height of 100, 20 rows at y = 10 go to bitmap row
    // 70.
    pixels.Paste(source, x, height - y - source.Height());
    if (format == TextureFormat::RGB24) MakeOpaque(pixels);
    MarkRows(std::max(y, 0), std::min(y + source.Height(), pixels.Height()));
}

void Texture::Apply() {
    Screen::RequestRedraw();
}

void Texture::Bind(int unit) {
    // Has to run before the GL name is made, since `Decode` does nothing once `glTexture` is set.
    Decode();
    if (!jpeg.empty()) drawnInFrame = jpegPictures->frame;
    glActiveTexture(GL_TEXTURE0 + unit);
    // A bound sampler object would override the texture's own filter and wrap.
    glBindSampler(unit, 0);
    const bool fresh = !glTexture;
    if (fresh) glTexture = GlName(GlName::Kind::Texture);
    glBindTexture(GL_TEXTURE_2D, glTexture.Id());
    // Clears only if the waiting rows do not fill the height, as when one pixel is set in a new
    // `RGBA32` texture.
    if (fresh) Allocate(width, height, endOfChangedRows - firstChangedRow < height);
    if (firstChangedRow < endOfChangedRows) UploadChangedRows();
    if (!patches.empty()) UploadPatches();
    if (!readable) pixels = {};
    if (fresh || samplingChanged) ApplySampling();
}

void Texture::OnTearDown() {
    if (glTexture) Screen::RequestRedraw();
}

void Texture::Decode() {
    if (jpeg.empty() || glTexture || !pixels.Empty()) return;
    try {
        Bitmap picture = DecodeImage(jpeg);
        if (picture.Width() != width || picture.Height() != height) throw std::runtime_error("its size has changed");
        return Replace(std::move(picture));
    } catch (const std::runtime_error& error) {
        Log::Error(fmt::format("The picture {} cannot be shown: {}", name, error.what()));
    }
    // From here on this is an ordinary clear picture, so the error is logged once and not at every
    // draw.
    LetFileGo();
    Replace(Bitmap(width, height));
}

// If the context already has the picture, `Decode` does nothing and that copy becomes the only
// one. Letting the file go also takes the texture off the list, so `EndDrawnFrame` cannot drop it.
void Texture::Diverge() {
    Decode();
    LetFileGo();
}

void Texture::LetFileGo() {
    if (jpeg.empty()) return;
    jpeg = {};
    if (JpegPictures* pictures = jpegPictures.IfCreated()) std::erase(pictures->kept, this);
}

void Texture::Replace(Bitmap picture) {
    pixels = std::move(picture);
    if (format == TextureFormat::RGB24) MakeOpaque(pixels);
    width = pixels.Width();
    height = pixels.Height();
    glTexture = {};
    patches.clear();
    firstChangedRow = 0;
    endOfChangedRows = pixels.Empty() ? 0 : height;
}

void Texture::MarkRows(int first, int end) {
    if (first >= end || pixels.Empty()) return;
    // An empty range must not be merged, or its 0 would pull the start down. Rows 2 to 5 and then
    // 8 to 9 become 2 to 9, with the untouched ones between.
    const bool none = firstChangedRow >= endOfChangedRows;
    firstChangedRow = none ? first : std::min(firstChangedRow, first);
    endOfChangedRows = none ? end : std::max(endOfChangedRows, end);
}

void Texture::AddPatch(const Bitmap& source, int x, int y) {
    const int left = std::max(x, 0);
    const int bottom = std::max(y, 0);
    const int right = std::min(x + source.Width(), width);
    const int top = std::min(y + source.Height(), height);
    if (left >= right || bottom >= top) return;
    Bitmap piece(right - left, top - bottom);
    // A negative offset cuts off what lies outside: 10 rows at y = 95 in a height of 100 leave a
    // piece of 5, pasted at row -5.
    piece.Paste(source, x - left, top - y - source.Height());
    if (format == TextureFormat::RGB24) MakeOpaque(piece);
    patches.push_back({std::move(piece), left, bottom});
}

void Texture::UploadPatches() {
    for (const Patch& patch : patches) {
        const Bitmap& piece = patch.pixels;
        UploadRows(patch.x, piece.Width(), patch.y, patch.y + piece.Height(), [&](int row, Color32* place) {
            std::copy_n(&piece.At(0, piece.Height() - 1 - (row - patch.y)), piece.Width(), place);
            Premultiply(place, piece.Width());
        });
    }
    patches.clear();
    // The smaller mipmap levels still show the old picture, so `ApplySampling` has to generate
    // them again.
    samplingChanged |= filter == TextureFilter::Trilinear;
}

void Texture::UploadChangedRows() {
    UploadRows(0, width, firstChangedRow, endOfChangedRows, [this](int row, Color32* place) {
        std::copy_n(&pixels.At(0, height - 1 - row), width, place);
        Premultiply(place, width);
    });
    firstChangedRow = endOfChangedRows = 0;
    samplingChanged |= filter == TextureFilter::Trilinear;
}

// Acts on the bound texture and builds the mipmaps from its largest level, so `Bind` calls it
// after the uploads. A trilinear render target falls back to plain linear filtering.
void Texture::ApplySampling() {
    const GLint magnify = filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    const GLint edge = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    const bool mipmapped = filter == TextureFilter::Trilinear && !inContextOnly && width > 0;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : magnify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, edge);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, edge);
    if (mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
    samplingChanged = false;
}

}  // namespace Kiln
