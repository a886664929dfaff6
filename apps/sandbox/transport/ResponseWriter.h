#pragma once

#include <fstream>

#include "sandbox/transport/Connections.h"

namespace KilnSandbox {

/// Turns a reply into bytes for the wire, piece by piece, damaged or cut short as its fault demands.
class ResponseWriter {
public:
    ResponseWriter(Reply reply, bool sendsBody, bool keepsAlive);

    /// Valid until the next call; empty at the end.
    std::string_view NextPiece();

private:
    std::string Head(bool keepsAlive) const;
    bool IsChunked() const { return isEndless || isTrailed; }
    void AppendBody();

    Reply reply;
    std::ifstream file;
    std::uint64_t length = 0;
    std::uint64_t limit = 0;
    std::uint64_t offset = 0;
    /// A made body without a length, sent in chunks for ever.
    bool isEndless = false;
    /// Sent in chunks too, and ended by the trailers that are still to be written.
    bool isTrailed = false;
    std::string head;
    std::string piece;
};

}  // namespace KilnSandbox
