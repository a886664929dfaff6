#include <gmock/gmock.h>

#include "host/LogLines.h"

namespace KilnHost {
namespace {

TEST(LogLines, ColourTagsBecomeTerminalColoursOrGo) {
    struct Case {
        std::string_view line;
        std::string_view plain;
        std::string_view coloured;
    };
    const Case cases[] = {
        {"no tags", "no tags", "no tags"},
        {"<color=green>ready</color> [Lobby]", "ready [Lobby]", "\x1b[0m\x1b[32mready\x1b[0m [Lobby]"},
        {"<color=#778899>grey</color>", "grey", "\x1b[0m\x1b[38;2;119;136;153mgrey\x1b[0m"},
        {"<color=#FF000080>a</color>", "a", "\x1b[0m\x1b[38;2;255;0;0ma\x1b[0m"},
        {"<color=red>a<color=blue>b</color>c</color>", "abc",
         "\x1b[0m\x1b[31ma\x1b[0m\x1b[34mb\x1b[0m\x1b[31mc\x1b[0m"},
        {"<color=mauve>kept as it was</color>", "kept as it was", "\x1b[0mkept as it was\x1b[0m"},
        {"<color=orange>left open", "left open", "\x1b[0m\x1b[38;5;208mleft open\x1b[0m"},
        {"a < b, <color=x y> and <b>", "a < b, <color=x y> and <b>", "a < b, <color=x y> and <b>"},
        {"<color=", "<color=", "<color="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ForTerminal(c.line, false), c.plain) << c.line;
        EXPECT_EQ(ForTerminal(c.line, true), c.coloured) << c.line;
    }
}

}  // namespace
}  // namespace KilnHost
