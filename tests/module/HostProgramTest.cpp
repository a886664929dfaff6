/*
 * Runs the built host program as a process of its own and judges it by its exit code, its output
 * and the files it leaves. In drive mode it reads one JSON command a line and answers each with
 * one line.
 */
#include <sys/wait.h>

#include <cstdlib>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "platform/base/Strings.h"
#include "support/TempFolder.h"

namespace Kiln {
namespace {

using namespace testing;

class HostProgram : public Test {
protected:
    int Run(const std::string& options, const std::string& input = "") {
        Files::Write(folder / "in", input);
        // The shell runs in the test's folder, so data, settings and pictures with relative names
        // land there. The options are not quoted and split into words; out and err are emptied at
        // each run.
        const std::string command = fmt::format("cd '{}' && '{}' --data data {} <in >out 2>err", folder.Get().string(),
                                                (Testing::BuildFolder() / "bin/kiln-host").string(), options);
        return WEXITSTATUS(std::system(command.c_str()));
    }

    Testing::TempFolder folder;
};

TEST_F(HostProgram, AnswersEveryDriveLineAndGoesOnAfterABadOne) {
    // Seven lines fail, each in another way, and the program still exits with 0. The closing stats
    // report no errors, so refused commands are not counted as such.
    const std::pair<std::string, std::string> exchanges[] = {
        {"not json", R"("ok":false)"},
        {R"({"do":"dance"})", "no command"},
        {R"({"do":"wait"})", "seconds"},
        {R"({"do":"start","game":"Orvik","user":0})", "must be positive"},
        {R"({"do":"tap","at":"here"})", R"("ok":false)"},
        {R"({"do":"tap","on":"Nothing"})", "nothing visible"},
        {R"({"do":"wait","seconds":1,"until":{"scene":"Nowhere"}})", "not met in time"},
        {R"({"do":"wait","seconds":600})", R"({"ok":true,"elapsed":)"},
        {R"({"do":"shot","file":"screen.png"})", R"({"ok":true})"},
        {R"({"do":"stats"})", R"("errors":0)"},
    };
    std::string input;
    std::vector<Matcher<std::string>> expected;
    for (const auto& [line, answer] : exchanges) {
        input += line + "\n";
        expected.push_back(HasSubstr(answer));
    }
    EXPECT_EQ(Run("--headless --drive", input), 0) << Files::Read(folder / "err");
    // Also fails on an answer too many, missing or out of order.
    EXPECT_THAT(Strings::Words(Files::Read(folder / "out"), "\n"), ElementsAreArray(expected));
    EXPECT_THAT(Files::Read(folder / "screen.png"), StartsWith("\x89PNG"));
}

TEST_F(HostProgram, RefusesAWrongOptionOrSettingsFileWithAMessage) {
    EXPECT_NE(Run("--colour red"), 0);
    EXPECT_THAT(Files::Read(folder / "err"), HasSubstr("--colour"));
    Files::Write(folder / "broken.json", "{");
    EXPECT_NE(Run("--headless --drive --settings broken.json"), 0);
    EXPECT_THAT(Files::Read(folder / "err"), HasSubstr("broken.json"));
}

}  // namespace
}  // namespace Kiln
