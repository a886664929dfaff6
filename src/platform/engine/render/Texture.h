#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Object.h"
#include "platform/engine/render/Bitmap.h"
#include "platform/engine/render/GlName.h"

namespace Kiln {

/// An `RGB24` texture is opaque whatever is written to it, and encodes without alpha.
enum class TextureFormat { RGBA32, RGB24 };
enum class TextureFilter { Point, Bilinear, Trilinear };
enum class TextureWrap { Clamp, Repeat };

/// A picture to draw with. Its pixels stay readable, unless it is made draw-only, and reach the GL context only when it
/// is drawn, so it works without one. Pixel and texture coordinates count from the bottom-left corner. Main thread
/// only.
class Texture : public Object {
public:
    explicit Texture(Bitmap pixels, TextureFormat format = TextureFormat::RGBA32);
    /// Clear, or black for `RGB24`. Throws for a size out of range.
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32);
    ~Texture() override;

    /// From a PNG or JPEG file. Throws when it is damaged or oversized.
    static Ref<Texture> FromBytes(std::string_view bytes);
    /// Draw-only, and from a JPEG file that is kept as it is until the picture is first drawn or its pixels are asked
    /// for. JPEG decodes quickly, and a picture that is not shown then takes a small part of its size; one that has
    /// not been drawn for a few seconds of drawn frames leaves the context again, until it is next drawn. The file goes
    /// once the picture is changed. Throws when the bytes are not a JPEG file, or its header is damaged or its size
    /// out of range; a picture that turns out to be damaged later is logged and stays clear.
    static Ref<Texture> FromJpegWhenDrawn(std::string bytes);
    /// How many exist.
    static int Count();
    /// After each frame that is drawn: lets the context drop the JPEG pictures that it has not drawn for a while.
    static void EndDrawnFrame();

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    int Width() const { return width; }
    int Height() const { return height; }
    Vec2 Size() const { return {width, height}; }
    TextureFormat Format() const { return format; }
    void SetFilter(TextureFilter value);
    void SetWrap(TextureWrap value);

    /// Takes the picture and size of a PNG or JPEG file. False, and unchanged, when it cannot be decoded.
    bool LoadImage(std::string_view bytes);
    std::string EncodeToPng() const;

    /// Lets the pixels go once they have reached the context, which keeps its own copy. From then on `Pixels` is
    /// empty, `SetPixel` does nothing, and what `SetPixels` writes waits only until it is uploaded; `CopyPixels` still
    /// works. Meant for pictures that are only drawn.
    void MakeDrawOnly();
    bool IsReadable() const { return readable; }

    /// Rows from the top. Empty for a render target (see `RenderTarget::Read`), and for a draw-only texture that has
    /// been drawn.
    const Bitmap& Pixels() const { return pixels; }
    /// The pixels, read back from the context where they are no longer in memory. Empty for a render target.
    Bitmap CopyPixels() const;
    /// Outside the texture: the nearest pixel.
    Color GetPixel(int x, int y) const;
    /// Outside the texture: nothing. Shows after `Apply`.
    void SetPixel(int x, int y, Color color);
    /// Copies `source` with its bottom-left corner at (x, y). Shows after `Apply`.
    void SetPixels(const Bitmap& source, int x = 0, int y = 0);
    void Apply();

    /// While drawing: uploads what has changed and binds the premultiplied picture to that texture unit.
    void Bind(int unit);

protected:
    struct OnlyInContext {};
    /// A texture with no pixels in memory.
    Texture(OnlyInContext, int width, int height);

    void OnTearDown() override;
    unsigned GlId() const { return glTexture.Id(); }

private:
    struct Encoded {};

public:
    /// See `FromJpegWhenDrawn`.
    Texture(Encoded, std::string jpeg, PictureSize size);

private:
    /// The picture of its JPEG file, when it is neither in memory nor in the context.
    void Decode();
    /// Before a change, after which the file no longer gives the picture.
    void Diverge();
    void LetFileGo();
    void Replace(Bitmap picture);
    void MarkRows(int first, int end);
    void UploadChangedRows();
    /// For a draw-only texture whose pixels have gone.
    void AddPatch(const Bitmap& source, int x, int y);
    void UploadPatches();
    void ApplySampling();

    /// Pixels that wait to be written to the context, with their bottom-left corner.
    struct Patch {
        Bitmap pixels;
        int x, y;
    };

    std::string name;
    Bitmap pixels;
    /// The JPEG file, while it gives the picture.
    std::string jpeg;
    std::uint64_t drawnInFrame = 0;
    std::vector<Patch> patches;
    int width = 0;
    int height = 0;
    TextureFormat format = TextureFormat::RGBA32;
    TextureFilter filter = TextureFilter::Bilinear;
    TextureWrap wrap = TextureWrap::Clamp;
    GlName glTexture;
    int firstChangedRow = 0;
    int endOfChangedRows = 0;
    bool samplingChanged = true;
    bool readable = true;
    /// Only a render target has no pixels of its own from the start.
    bool inContextOnly = false;
};

}  // namespace Kiln
