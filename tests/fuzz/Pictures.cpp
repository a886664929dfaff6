#include "pack/Pictures.h"
#include "fuzz/Fuzzer.h"
#include "platform/engine/render/Bitmap.h"

namespace Kiln::Testing {
namespace {

/// Sizes to shrink to by no whole factor, and one that keeps a picture whole.
constexpr PictureSize kDrawnSizes[] = {{5, 3}, {37, 61}, {4096, 4096}};

Pack::Picture Stripes(int width, int height) {
    Pack::Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto shade = static_cast<std::uint8_t>((x + y) % 8 * 32);
            picture.At(x, y) = {shade, static_cast<std::uint8_t>(255 - shade), 90, static_cast<std::uint8_t>(y * 4)};
        }
    }
    return picture;
}

class Pictures : public Fuzzer {
public:
    std::vector<std::string> Seeds() override {
        const Pack::Picture stripes = Stripes(96, 64);
        return {Pack::EncodePng(stripes), Pack::EncodeJpeg(stripes)};
    }

    bool Feed(const std::string& input) override {
        PictureSize whole;
        try {
            whole = DecodeImage(input).Size();
        } catch (const std::runtime_error&) {
            return false;
        }
        for (const PictureSize drawn : kDrawnSizes) {
            try {
                Require(DecodeImage(input, drawn).Size() == SizeToDecode(whole, drawn),
                        "a picture comes out just covering where it is drawn");
            } catch (const std::runtime_error&) {
                // A damaged PNG file may fail in the reader of rows and not in that of whole pictures: cleanly.
            }
        }
        return true;
    }
};

}  // namespace

std::unique_ptr<Fuzzer> Fuzzer::Create() {
    return std::make_unique<Pictures>();
}

}  // namespace Kiln::Testing
