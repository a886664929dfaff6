#include <cstdio>

// jpeglib.h relies on <cstdio> having been included.
#include <jpeglib.h>

#include "platform/engine/scene/Screen.h"
#include "support/EngineTest.h"
#include "support/graphics/Screenshot.h"
#include "support/graphics/Sketch.h"

namespace Kiln::Testing {
namespace {

using Pictures = EngineTest;
using testing::ElementsAre;
using testing::HasSubstr;

/// Red above, half-clear blue below.
Bitmap TwoBands() {
    Bitmap bitmap(16, 32, {0, 0, 255, 128});
    bitmap.Paste(Bitmap(16, 16, {255, 0, 0, 255}), 0, 0);
    return bitmap;
}

std::string EncodeJpeg(Bitmap bitmap) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* file = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &file, &size);
    info.image_width = bitmap.Width();
    info.image_height = bitmap.Height();
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < bitmap.Height(); ++y) {
        auto* row = reinterpret_cast<JSAMPLE*>(&bitmap.At(0, y));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<char*>(file), size);
    std::free(file);
    return bytes;
}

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

TEST_F(Pictures, AnOpaqueTextureIgnoresAlphaAndWritesOutsideItAndEncodesAs24Bits) {
    const Ref<Texture> texture = New<Texture>(2, 2, TextureFormat::RGB24);
    texture->SetPixel(1, 0, {0, 1, 0, 0.25f});
    texture->SetPixel(2, -1, Color::White());
    const std::string png = texture->EncodeToPng();
    constexpr size_t kColourTypeOffset = 25;
    EXPECT_EQ(png[kColourTypeOffset], 2);
    EXPECT_EQ(DecodeImage(png).At(1, 1), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(DecodeImage(png).At(1, 0), (Color32{0, 0, 0, 255}));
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
    }
    EXPECT_EQ(texture->Size(), Vec2(3, 3));
}

}  // namespace
}  // namespace Kiln::Testing
