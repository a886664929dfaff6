/*
 * Puts a length head before outgoing payloads and cuts incoming bytes back into payloads.
 * `Receive` keeps an unfinished head or body between calls, so an instance belongs to one stream,
 * fed in order. Both directions take their shifts from `ShiftOf`, so a change of byte order
 * affects them alike.
 */
#include "gateway/transport/Transporter.h"

#include <fmt/format.h>

#include "platform/base/PerModule.h"

namespace KavriFramework {
namespace {

struct ByteOrder {
    bool littleEndian = true;
};
PerModule<ByteOrder> byteOrder;

std::size_t ShiftOf(std::size_t place) {
    // The first byte is shifted by 0 in little-endian order and by 24 in big-endian order.
    return 8 * (byteOrder->littleEndian ? place : Transporter::HeadLength - 1 - place);
}

std::int32_t DecodeLength(std::string_view head) {
    std::uint32_t length = 0;
    for (std::size_t place = 0; place < head.size(); ++place) {
        length |= std::uint32_t{static_cast<unsigned char>(head[place])} << ShiftOf(place);
    }
    // Read as signed, so four bytes of FF give -1, which `Receive` rejects.
    return static_cast<std::int32_t>(length);
}

}  // namespace

bool& Transporter::LittleEndian() {
    return byteOrder->littleEndian;
}

std::optional<std::string> Transporter::Refusal(std::size_t payloadSize) {
    if (payloadSize <= static_cast<std::size_t>(kLongestFrame)) return std::nullopt;
    return fmt::format("a payload of {} bytes is longer than a frame of at most {}", payloadSize, kLongestFrame);
}

std::string Transporter::Frame(std::string_view payload) {
    std::string frame;
    frame.reserve(HeadLength + payload.size());
    // The cast keeps the lowest byte of each shift. In little-endian order a payload of 300 bytes
    // gets the head 2C 01 00 00.
    for (std::size_t place = 0; place < HeadLength; ++place)
        frame += static_cast<char>(payload.size() >> ShiftOf(place));
    frame += payload;
    return frame;
}

std::optional<std::string> Transporter::Receive(std::string_view bytes, FunctionRef<bool(const std::string&)> deliver) {
    while (!bytes.empty()) {
        // Little-endian example: the bytes 03 00 00 00 61 62 give a length of 3 and leave "ab"
        // gathered; a later 63 completes "abc".
        const std::size_t wanted = bodyLength == 0 ? HeadLength : bodyLength;
        const std::string_view piece = bytes.substr(0, wanted - gathered.size());
        gathered += piece;
        bytes.remove_prefix(piece.size());
        if (gathered.size() < wanted) break;

        // Both members are reset before `deliver` runs, so the next frame starts from a clean
        // head.
        const std::string whole = std::exchange(gathered, {});
        if (std::exchange(bodyLength, 0) != 0) {
            // Stopping is not an error: the rest of `bytes` is discarded and no text is returned.
            if (!deliver(whole)) break;
            continue;
        }
        const std::int32_t length = DecodeLength(whole);
        if (length < 0 || length > kLongestFrame)
            return fmt::format("Transporter Recive Package Length:{} Error!", length);
        // A length of 0 leaves the transporter waiting for a head, which is how an empty frame is
        // skipped without a delivery.
        bodyLength = static_cast<std::size_t>(length);
        gathered.reserve(bodyLength);
    }
    return std::nullopt;
}

}  // namespace KavriFramework
