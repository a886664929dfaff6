/*
 * Breaks a web address into lines of a given width, after a '/', '?' or '&' where possible and
 * inside a piece only when that piece is too wide for a line.
 */
#include "host/app/LineBreaks.h"

#include <utility>

namespace KilnHost {
namespace {

bool EndsAPiece(char c) {
    return c == '/' || c == '?' || c == '&';
}

bool ContinuesACharacter(char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx: in C3 A9, A9 & C0 is 80, so no cut falls
    // before it.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

/// The stretches that end after a break mark, and the rest.
std::vector<std::string_view> Pieces(std::string_view address) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < address.size(); ++i) {
        if (EndsAPiece(address[i])) {
            pieces.push_back(address.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    // "a/b?c" gives "a/", "b?" and "c"; an address ending in a mark leaves no empty piece.
    if (start < address.size()) pieces.push_back(address.substr(start));
    return pieces;
}

/// The longest start of `text` that fits, cut between UTF-8 characters, and never empty.
std::size_t FittingLength(std::string_view text, float width, const std::function<float(std::string_view)>& widthOf) {
    std::size_t fits = 0;
    for (std::size_t end = 1; end <= text.size(); ++end) {
        if (end < text.size() && ContinuesACharacter(text[end])) continue;
        // The first character is taken even if too wide; otherwise the loop in `BreakAddress`
        // would never shorten the piece.
        if (fits > 0 && widthOf(text.substr(0, end)) > width) break;
        fits = end;
    }
    return fits;
}

}  // namespace

std::vector<std::string> BreakAddress(std::string_view address, float width,
                                      const std::function<float(std::string_view)>& widthOf) {
    std::vector<std::string> lines;
    std::string line;
    for (std::string_view piece : Pieces(address)) {
        if (!line.empty() && widthOf(line + std::string(piece)) > width) lines.push_back(std::exchange(line, {}));
        // With width 4 and one unit a character, "ab/cdefghi" gives "ab/", then "cdef" cut here,
        // and "ghi" starts a line that the next piece may join.
        while (line.empty() && widthOf(piece) > width) {
            const std::size_t length = FittingLength(piece, width, widthOf);
            lines.emplace_back(piece.substr(0, length));
            piece.remove_prefix(length);
        }
        line += piece;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

}  // namespace KilnHost
