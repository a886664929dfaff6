#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "module/ChildProcess.h"
#include "support/TempFolder.h"

namespace Kiln::Testing {
namespace {

using Json = nlohmann::json;

/// A week of the virtual clock: it would take the host hours to run through.
constexpr const char* kEndlessWait = R"({"do":"wait","seconds":604800})";
/// Starting the host and its servers takes a few seconds; ending takes less.
constexpr double kLongestEnd = 60;
/// Of the host's processor time: more than its idle threads take in the moments after a line is sent.
constexpr double kBusySeconds = 0.3;

/// Frames run only inside commands and the virtual clock runs them back to back, so the host's processor time rising
/// shows that the command sent last has begun.
void AwaitBusy(const Bench::ChildProcess& process) {
    const double idle = process.CpuSeconds();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(static_cast<int>(kLongestEnd));
    while (process.CpuSeconds() < idle + kBusySeconds && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

struct ScriptRun {
    int status = -1;
    std::vector<Json> answers;
};

/// The host given a whole script at once, as `kiln-host --drive < script` is: its input has ended before it reads.
ScriptRun RunScript(const TempFolder& folder, const std::vector<std::string>& lines) {
    const Path script = folder / "script", answers = folder / "answers";
    std::ofstream written(script);
    for (const std::string& line : lines) written << line << '\n';
    written.close();
    std::filesystem::create_directories(folder / "data");
    std::vector<std::string> command = {(BuildFolder() / "bin/kiln-host").string(), "--headless", "--drive", "--data",
                                        (folder / "data").string()};
    std::vector<char*> arguments;
    for (std::string& argument : command) arguments.push_back(argument.data());
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, script.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, answers.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t id = 0;
    ScriptRun run;
    if (posix_spawn(&id, arguments[0], &actions, nullptr, arguments.data(), environ) == 0) waitpid(id, &run.status, 0);
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream heard(answers);
    for (std::string line; std::getline(heard, line);) run.answers.push_back(Json::parse(line));
    return run;
}

/// The desktop host as its own process, driven through its standard input.
class DrivenHost : public testing::Test {
protected:
    DrivenHost()
        : process(
              {(BuildFolder() / "bin/kiln-host").string(), "--headless", "--drive", "--data", data.Get().string()}) {
        EXPECT_EQ(Json::parse(process.Ask(R"({"do":"wait","seconds":0.1})")).at("ok"), true);
    }

    /// True when it has ended by itself within the limit; otherwise it is killed.
    bool EndsCleanly() {
        if (!process.AwaitEnd(kLongestEnd)) {
            process.Signal(SIGKILL);
            return false;
        }
        return process.Finish() == std::nullopt;
    }

    TempFolder data;
    Bench::ChildProcess process;
};

TEST(DrivenScript, RunsItsLastCommandToItsEnd) {
    for (const std::string last : {R"({"do":"tap","at":[10,10]})", R"({"do":"wait","seconds":1})",
                                   R"({"do":"drag","through":[[10,10],[40,40]],"seconds":0.2})"}) {
        SCOPED_TRACE(last);
        TempFolder folder;
        const ScriptRun run = RunScript(folder, {R"({"do":"wait","seconds":0.1})", last});
        ASSERT_EQ(run.answers.size(), 2U);
        for (const Json& answer : run.answers) EXPECT_EQ(answer.at("ok"), true) << answer;
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
    }
}

/// A way to stop the host from outside while it runs a command.
struct Stop {
    const char* name;
    void (*stop)(Bench::ChildProcess& process);

    friend void PrintTo(const Stop& stop, std::ostream* out) { *out << stop.name; }
};

class StoppedHost : public DrivenHost, public testing::WithParamInterface<Stop> {};

TEST_P(StoppedHost, EndsALongWaitAtItsNextFrameAndThenItself) {
    process.Tell(kEndlessWait);
    AwaitBusy(process);
    GetParam().stop(process);
    const Json answer = Json::parse(process.Hear());
    EXPECT_EQ(answer.at("ok"), false) << "the wait was cut short";
    EXPECT_THAT(answer.at("error").get<std::string>(), testing::HasSubstr("stopped")) << answer;
    EXPECT_TRUE(EndsCleanly());
}

INSTANTIATE_TEST_SUITE_P(
    DrivenHost, StoppedHost,
    testing::Values(Stop{"TheEndOfTheInput", [](Bench::ChildProcess& process) { process.EndInput(); }},
                    Stop{"Sigterm", [](Bench::ChildProcess& process) { process.Signal(SIGTERM); }}),
    [](const testing::TestParamInfo<Stop>& info) { return std::string(info.param.name); });

TEST_F(DrivenHost, CarriesOutWhatWasGivenBeforeTheInputEnded) {
    process.Tell(R"({"do":"wait","seconds":2})");
    process.Tell(R"({"do":"stats"})");
    process.EndInput();
    const Json waited = Json::parse(process.Hear());
    EXPECT_EQ(waited.at("ok"), true) << waited;
    EXPECT_NEAR(waited.at("elapsed").get<double>(), 2, 0.05);
    EXPECT_EQ(Json::parse(process.Hear()).at("ok"), true);
    EXPECT_TRUE(EndsCleanly());
}

}  // namespace
}  // namespace Kiln::Testing
