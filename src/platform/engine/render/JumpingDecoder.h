#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstddef>
#include <stdexcept>
#include <string_view>

// The frame of a decoder whose library reports a failure by a jump: the PNG and the JPEG reader.

namespace Kiln {

/// Any step that can fail reports it by a jump, so each runs in a frame that holds nothing to destroy.
class JumpingDecoder {
public:
    /// As long as the longest message of either library.
    static constexpr size_t kMessageLength = 200;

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
    std::array<char, kMessageLength> message{};
};

}  // namespace Kiln
