#include <csignal>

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

TEST_F(DrivenHost, TheEndOfTheInputEndsALongWaitAtItsNextFrame) {
    process.Tell(kEndlessWait);
    process.EndInput();
    const Json answer = Json::parse(process.Hear());
    EXPECT_EQ(answer.at("ok"), false) << "the wait was cut short";
    EXPECT_THAT(answer.at("error").get<std::string>(), testing::HasSubstr("stopped"));
    EXPECT_TRUE(EndsCleanly());
}

TEST_F(DrivenHost, SigtermEndsALongWaitCleanly) {
    process.Tell(kEndlessWait);
    process.Signal(SIGTERM);
    EXPECT_TRUE(EndsCleanly());
}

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
