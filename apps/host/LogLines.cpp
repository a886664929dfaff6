/*
 * Cuts a line into plain text and colour tags and hands them in order to a `Painter`, which builds
 * the result. The painter keeps a stack of colours, as tags nest but a terminal knows only its
 * current colour. Without colour the same parsing runs and only the escape sequences are left out.
 */
#include "host/LogLines.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

namespace KilnHost {
namespace {

constexpr std::string_view kOpening = "<color=";
constexpr std::string_view kClosing = "</color>";
constexpr std::string_view kPlain = "\x1b[0m";

/// The terminal's "select graphic rendition" parameters for a colour.
std::optional<std::string> RenditionOf(std::string_view colour) {
    static constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
        {"black", "30"},   {"red", "31"},  {"green", "32"}, {"yellow", "33"}, {"blue", "34"}, {"purple", "35"},
        {"magenta", "35"}, {"cyan", "36"}, {"white", "37"}, {"grey", "90"},   {"gray", "90"}, {"orange", "38;5;208"}};
    for (const auto& [name, rendition] : kNamed) {
        if (name == colour) return std::string(rendition);
    }
    // Seven characters are "#RRGGBB" and nine add an alpha, which is neither read nor checked.
    if (!colour.starts_with('#') || (colour.size() != 7 && colour.size() != 9)) return std::nullopt;
    unsigned value = 0;
    const char* digits = colour.data() + 1;
    // Parsing stops at the first character that is not a hex digit, so all six must have been
    // used. "#FF8000" gives "38;2;255;128;0".
    if (std::from_chars(digits, digits + 6, value, 16).ptr != digits + 6) return std::nullopt;
    return fmt::format("38;2;{};{};{}", value >> 16, (value >> 8) & 0xFF, value & 0xFF);
}

class Painter {
public:
    explicit Painter(bool inColour) : inColour(inColour) {}

    void Open(std::string_view colour) {
        const std::optional<std::string> rendition = RenditionOf(colour);
        // An unknown colour repeats the current one, so that its closing tag still has an entry of
        // its own to remove.
        renditions.push_back(rendition ? *rendition : Current());
        Show();
    }

    void Close() {
        // A closing tag without an opening one is dropped from the text and leaves the stack
        // empty.
        if (!renditions.empty()) renditions.pop_back();
        Show();
    }

    void Add(std::string_view text) { painted += text; }

    std::string Finish() {
        // A tag left open must not colour the lines that follow.
        if (inColour && !renditions.empty()) painted += kPlain;
        return std::move(painted);
    }

private:
    std::string Current() const { return renditions.empty() ? std::string() : renditions.back(); }

    void Show() {
        if (!inColour) return;
        // Resets first, then selects what is now on top: when blue closes inside red, this writes
        // the reset and then "31".
        painted += kPlain;
        if (!Current().empty()) painted += fmt::format("\x1b[{}m", Current());
    }

    bool inColour;
    std::vector<std::string> renditions;
    std::string painted;
};

}  // namespace

std::string ForTerminal(std::string_view line, bool inColour) {
    Painter painter(inColour);
    while (!line.empty()) {
        // `npos` is the largest value, so the minimum is the nearer tag, and `npos` only when
        // there is neither.
        const std::size_t tag = std::min(line.find(kOpening), line.find(kClosing));
        painter.Add(line.substr(0, tag));
        if (tag == std::string_view::npos) break;
        line.remove_prefix(tag);
        if (line.starts_with(kClosing)) {
            painter.Close();
            line.remove_prefix(kClosing.size());
            continue;
        }
        const std::size_t end = line.find_first_of("> <", kOpening.size());
        // A space, another "<" or the line's end before ">" means that this is no tag. Only its
        // "<" is added as text, and the search goes on behind it, so in "<color=<color=red>" the
        // second tag still counts.
        if (end == std::string_view::npos || line[end] != '>') {
            painter.Add(line.substr(0, 1));
            line.remove_prefix(1);
            continue;
        }
        painter.Open(line.substr(kOpening.size(), end - kOpening.size()));
        line.remove_prefix(end + 1);
    }
    return painter.Finish();
}

}  // namespace KilnHost
