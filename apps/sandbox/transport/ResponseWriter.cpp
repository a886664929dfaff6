#include "sandbox/transport/ResponseWriter.h"

#include <fmt/format.h>

#include <boost/beast/http/status.hpp>

namespace KilnSandbox {
namespace {

constexpr std::uint64_t kPieceBytes = 256 << 10;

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
    if (!reply.response.file.empty()) {
        file.open(reply.response.file, std::ios::binary | std::ios::ate);
        length = static_cast<std::uint64_t>(std::max<std::streamoff>(file.tellg(), 0));
        file.seekg(0);
    }
    head = Head(keepsAlive);
    if (sendsBody) limit = length;
    if (isCut && limit > 0) limit = std::min(limit - 1, static_cast<std::uint64_t>(*fault.value));
}

std::string ResponseWriter::Head(bool keepsAlive) const {
    namespace http = boost::beast::http;
    const Response& response = reply.response;
    const std::string reason = http::obsolete_reason(http::int_to_status(response.status));
    std::string text = fmt::format("HTTP/1.1 {} {}\r\nContent-Type: {}\r\nContent-Length: {}\r\n", response.status,
                                   reason, response.contentType, length);
    for (const auto& [name, value] : response.headers) text += fmt::format("{}: {}\r\n", name, value);
    return text + (keepsAlive ? "\r\n" : "Connection: close\r\n\r\n");
}

std::string_view ResponseWriter::NextPiece() {
    piece.assign(head);
    head.clear();
    if (offset < limit) AppendBody();
    return piece;
}

void ResponseWriter::AppendBody() {
    const std::size_t start = piece.size();
    const std::uint64_t count = std::min(kPieceBytes, limit - offset);
    if (file.is_open()) {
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
    offset += count;
}

}  // namespace KilnSandbox
