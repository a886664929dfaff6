#pragma once

#include <fmt/format.h>

#include "framework/FrameworkTest.h"
#include "platform/engine/render/Texture.h"
#include "support/sandbox/WithSandbox.h"

namespace KavriFramework {

using namespace testing;
using Kiln::Ref;
using KilnSandbox::FaultKind;
using Texts = std::vector<std::string>;

class HttpClientTest : public Kiln::Testing::WithSandbox<FrameworkTest> {
protected:
    static std::string Picture(int width) { return EncodePng(Bitmap(width, 2, {255, 0, 0, 255})); }
    static std::string ClosedUrl() { return fmt::format("http://{}/", Kiln::Testing::kClosedPort); }

    /// Four samples at 8,000 Hz.
    static std::string Wave() {
        using namespace std::string_literals;
        return "RIFF\x2c\0\0\0WAVEfmt \x10\0\0\0\1\0\1\0\x40\x1f\0\0\x80\x3e\0\0\2\0\x10\0data\x08\0\0\0"s + "12345678";
    }

    std::string Stalled(const std::string& path) {
        sandbox->SetFault({.path = path, .kind = FaultKind::Stall});
        return Https(path);
    }

    /// A callback that writes `label` and its arguments into `heard`.
    auto Note(std::string label) {
        return [this, label](const auto&... values) {
            heard.push_back(Strings::Join({label, ToLogText(values)...}, "|"));
        };
    }

    /// Waits for `count` callbacks, and a little longer for any that should not come.
    Texts Hear(std::size_t count) {
        EXPECT_TRUE(RunUntil([&] { return heard.size() >= count; }));
        Frames(10);
        return std::exchange(heard, {});
    }

    Texts heard;
};

}  // namespace KavriFramework
