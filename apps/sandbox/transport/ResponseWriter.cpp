#include "sandbox/transport/ResponseWriter.h"

#include <fmt/format.h>

#include <boost/beast/http/status.hpp>

#include <algorithm>
#include <limits>
#include <utility>

namespace KilnSandbox {
namespace {

constexpr std::uint64_t kPieceBytes = 256 << 10;
constexpr double kThrottledBytesPerSecond = 1024;

/// How much of the body one write sends. A dripping or throttled body waits after each piece (`PauseAfterPiece`).
std::uint64_t PieceBytes(const Fault& fault) {
    if (fault.kind == FaultKind::Drip) return 1;
    if (fault.kind == FaultKind::Throttle)
        return std::max<std::uint64_t>(1, static_cast<std::uint64_t>(fault.value.value_or(kThrottledBytesPerSecond)));
    return kPieceBytes;
}

/// Clients quietly repeat a request when a reused connection dies in total silence, which would hide the fault.
constexpr std::string_view kLastWords = "HTTP/1.1 100 Continue\r\n\r\n";

}  // namespace

ResponseWriter::ResponseWriter(Reply toWrite, bool sendsBody, bool keepsAlive) : reply(std::move(toWrite)) {
    const Fault& fault = reply.fault;
    const bool isCut = fault.kind == FaultKind::Stall || fault.kind == FaultKind::Drop;
    if (isCut && !fault.value) {
        if (fault.kind == FaultKind::Drop) head = kLastWords;
        return;
    }

    length = reply.response.body.size();
    if (const auto& made = reply.response.made) {
        isEndless = !made->length;
        length = made->length.value_or(std::numeric_limits<std::uint64_t>::max());
    } else if (!reply.response.file.empty()) {
        file.open(reply.response.file, std::ios::binary | std::ios::ate);
        length = static_cast<std::uint64_t>(std::max<std::streamoff>(file.tellg(), 0));
        file.seekg(0);
    }
    isTrailed = sendsBody && !reply.response.trailers.empty();
    head = Head(keepsAlive);
    if (sendsBody) limit = length;
    if (isCut && limit > 0) limit = std::min(limit - 1, static_cast<std::uint64_t>(*fault.value));
}

std::string ResponseWriter::Head(bool keepsAlive) const {
    namespace http = boost::beast::http;
    const Response& response = reply.response;
    const std::string reason = http::obsolete_reason(http::int_to_status(response.status));
    std::string text =
        fmt::format("HTTP/1.1 {} {}\r\nContent-Type: {}\r\n", response.status, reason, response.contentType);
    text += IsChunked() ? std::string("Transfer-Encoding: chunked\r\n") : fmt::format("Content-Length: {}\r\n", length);
    for (const auto& [name, value] : response.headers) text += fmt::format("{}: {}\r\n", name, value);
    return text + (keepsAlive ? "\r\n" : "Connection: close\r\n\r\n");
}

std::string_view ResponseWriter::NextPiece() {
    piece.assign(head);
    head.clear();
    if (offset < limit) AppendBody();
    if (offset == limit && std::exchange(isTrailed, false)) piece += "0\r\n" + reply.response.trailers + "\r\n";
    return piece;
}

void ResponseWriter::AppendBody() {
    const std::uint64_t count = std::min(PieceBytes(reply.fault), limit - offset);
    if (IsChunked()) piece += fmt::format("{:x}\r\n", count);
    const std::size_t start = piece.size();
    if (const auto& made = reply.response.made) {
        piece.resize(start + count);
        made->fill(offset, std::span(piece).subspan(start));
    } else if (file.is_open()) {
        piece.resize(start + count);
        file.read(piece.data() + start, static_cast<std::streamsize>(count));
    } else {
        piece.append(reply.response.body, offset, count);
    }
    if (reply.fault.kind == FaultKind::Corrupt) {
        const auto damage = [&](std::uint64_t at) {
            if (at >= offset && at < offset + count) piece[start + at - offset] ^= 0x5a;
        };
        damage(0);
        if (length > 1) damage(length / 2);
    }
    if (IsChunked()) piece += "\r\n";
    offset += count;
}

}  // namespace KilnSandbox
