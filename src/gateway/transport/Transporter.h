#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "framework/Framework.h"
#include "platform/base/FunctionRef.h"

namespace KavriFramework {

/// The framing of the TCP channel: a signed 32-bit length, then that many bytes. An empty frame is a keep-alive.
class Transporter {
public:
    static constexpr std::size_t HeadLength = 4;
    static constexpr std::int32_t kLongestFrame = 16 << 20;

    /// The byte order of the length, for all transporters. True unless someone changes it.
    static bool& LittleEndian();

    /// Why a payload of that size cannot go out as a frame: longer than any frame that a peer takes. Else nothing.
    static std::optional<std::string> Refusal(std::size_t payloadSize);
    static std::string Frame(std::string_view payload);

    /// Hands over each payload that these bytes complete, until `deliver` answers false. Gives the error text for a
    /// length that is negative or too great; the stream cannot be read any further then.
    std::optional<std::string> Receive(std::string_view bytes, FunctionRef<bool(const std::string&)> deliver);

private:
    /// The head while `bodyLength` is 0, else the body.
    std::string gathered;
    std::size_t bodyLength = 0;
};

}  // namespace KavriFramework
