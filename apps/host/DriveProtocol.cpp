/*
 * Turns lines of JSON into calls on the driver and answers with lines of JSON. RunDriveProtocol
 * takes lines from DriveInput and passes them to ExecuteDriveLine, which parses, looks the "do"
 * member up in kCommands and calls the handler. A handler adds to an answer that starts out as ok;
 * if it throws, one catch makes the failure answer instead. The input also serves as the driver's
 * interruption check, so that a running command can be cut short.
 */
#include "host/DriveProtocol.h"

#include <map>
#include <ostream>

#include <nlohmann/json.hpp>

#include "host/DriveInput.h"
#include "host/app/App.h"
#include "sandbox/Sandbox.h"
#include "sandbox/services/CardTable.h"
#include "sandbox/services/Channels.h"

namespace KilnHost {
namespace {

constexpr double kLongestWait = 7 * 24 * 3600;
constexpr int kDeepestLine = 64;
constexpr int kMostPublications = 10;

// Returns a reference into `command`, so it is valid only as long as that object. Throws a message
// that names the missing member, which becomes the error in the answer.
const Json& Need(const Json& command, const std::string& member) {
    if (!command.contains(member)) throw std::invalid_argument("the command needs \"" + member + "\"");
    return command.at(member);
}

// Accepts 0 up to and including a week, in seconds; a value that is not a number throws in the
// conversion.
double Duration(const Json& value) {
    const double seconds = value;
    if (seconds < 0 || seconds > kLongestWait) throw std::invalid_argument("\"seconds\" is out of range");
    return seconds;
}

Point ToPoint(const Json& pair) {
    return {pair.at(0), pair.at(1)};
}

Json ToJson(const Percentiles& values) {
    return {{"p50", values.p50}, {"p99", values.p99}, {"max", values.max}};
}

KilnSandbox::Sandbox& SandboxOf(Driver& driver) {
    if (!driver.GetHost().GetSandbox()) throw std::runtime_error("there is no sandbox in this host");
    return *driver.GetHost().GetSandbox();
}

// The first member found decides, in the order loadState, scene, visible. The wanted value is
// copied into the closure, while the driver is held by reference and must outlive it.
std::function<bool()> Condition(Driver& driver, const Json& until) {
    if (until.contains("loadState")) {
        return [&driver, state = until.at("loadState").get<int>()] { return driver.LoadState() == state; };
    }
    if (until.contains("scene")) {
        return [&driver, name = until.at("scene").get<std::string>()] { return driver.Scene() == name; };
    }
    if (until.contains("visible")) {
        return [&driver, name = until.at("visible").get<std::string>()] { return driver.Find(name).has_value(); };
    }
    throw std::invalid_argument(R"("until" needs "loadState", "scene" or "visible")");
}

void Wait(Driver& driver, const Json& command, Json& answer) {
    const double seconds = Duration(Need(command, "seconds"));
    const double start = driver.GetHost().Now();
    if (!command.contains("until")) {
        driver.Wait(seconds);
    } else if (!driver.WaitUntil(Condition(driver, command.at("until")), seconds)) {
        // A timeout is an ordinary answer, not an exception, so the elapsed time can still be
        // added below.
        answer = {{"ok", false}, {"error", "not met in time: " + command.at("until").dump()}};
    }
    answer["elapsed"] = driver.GetHost().Now() - start;
}

void Start(Driver& driver, const Json& command, Json& /*answer*/) {
    const Options& options = driver.GetHost().GetOptions();
    // Only the game is required; user and language fall back to the host's options.
    driver.Start({Need(command, "game"), command.value("user", options.user),
                  command.value("language", options.language), command.value("extra", Json())});
}

void OpenPostcard(Driver& driver, const Json& command, Json&) {
    driver.Phone().OpenPostcard(command.at("postcardId"), driver.Phone().CurrentLaunch());
}

void Answer(Driver& driver, const Json& command, Json& /*answer*/) {
    // Without an amount, `accept` is required; with one, it defaults to true.
    if (!command.contains("amount")) return driver.Answer(Need(command, "accept"));
    driver.Answer(command.value("accept", true), command.at("amount").get<std::int64_t>());
}

void Send(Driver& driver, const Json& command, Json& /*answer*/) {
    driver.GetHost().Deliver(Need(command, "method"), Need(command, "text"));
}

void Calls(Driver& driver, const Json& /*command*/, Json& answer) {
    Json& calls = answer["calls"] = Json::array();
    for (const ModuleCall& call : driver.GetHost().TakeCalls())
        calls.push_back({{"method", call.method}, {"text", call.text}});
}

void Tree(Driver& driver, const Json& /*command*/, Json& answer) {
    const Json inspection = driver.GetHost().Inspect(true);
    answer["scene"] = inspection.at("scene");
    answer["objects"] = inspection.at("objects");
}

void Tap(Driver& driver, const Json& command, Json& /*answer*/) {
    // A position wins over a name when both are given.
    if (command.contains("at")) return driver.Tap(ToPoint(command.at("at")));
    driver.Tap(Need(command, "on").get<std::string>());
}

void Drag(Driver& driver, const Json& command, Json& /*answer*/) {
    std::vector<Point> through;
    for (const Json& pair : Need(command, "through")) through.push_back(ToPoint(pair));
    // Left out, the duration is the driver's own default.
    command.contains("seconds") ? driver.Drag(through, Duration(command.at("seconds"))) : driver.Drag(through);
}

void SetFault(Driver& driver, const Json& command, Json& /*answer*/) {
    KilnSandbox::Fault fault{Need(command, "path"),
                             KilnSandbox::ParseFaultKind(Need(command, "kind").get<std::string>())};
    if (command.contains("times")) fault.times = command.at("times").get<int>();
    if (command.contains("value")) fault.value = command.at("value").get<double>();
    if (command.contains("lag")) fault.lag = command.at("lag").get<double>();
    SandboxOf(driver).SetFault(std::move(fault));
}

void PublishResults(Driver& driver, const Json& command, Json& /*answer*/) {
    const int times = Need(command, "times");
    if (times < 0 || times > kMostPublications) throw std::invalid_argument("\"times\" is out of range");
    SandboxOf(driver).With(
        [times](KilnSandbox::Context& context) { context.Get<KilnSandbox::CardTable>().SetResultPublications(times); });
}

void DropChannels(Driver& driver, const Json& /*command*/, Json& /*answer*/) {
    SandboxOf(driver).With([](KilnSandbox::Context& context) { context.Get<KilnSandbox::Channels>().Drop(); });
}

void Requests(Driver& driver, const Json& /*command*/, Json& answer) {
    Json& requests = answer["requests"] = Json::array();
    for (const auto& request : SandboxOf(driver).TakeRequests()) {
        requests.push_back({{"method", request.method}, {"path", request.path}, {"status", request.status}});
    }
}

void Shot(Driver& driver, const Json& command, Json& /*answer*/) {
    const std::string file = Need(command, "file");
    driver.Shot().SavePng(file);
}

void Stats(Driver& driver, const Json& /*command*/, Json& answer) {
    Host& host = driver.GetHost();
    const FrameStats stats = host.TakeStats();
    answer["frames"] = stats.frameMs.size();
    answer["drawnFrames"] = stats.drawnFrames;
    answer["frameMs"] = ToJson(Percentiles::Of(stats.frameMs));
    answer["cpuMs"] = ToJson(Percentiles::Of(stats.cpuMs));
    answer["drawnMs"] = ToJson(Percentiles::Of(stats.drawnMs));
    answer["drawCalls"] = stats.drawCalls;
    answer["errors"] = host.TakeErrorCount();
    // A counter the inspection does not hold is reported as 0, so the answer keeps the same
    // members.
    const Json counters = host.Inspect(false).at("counters");
    for (const char* name : {"sceneObjects", "uiObjects", "nodes", "textures", "downloadedPixels"})
        answer[name] = counters.value(name, 0);
}

using Command = void (*)(Driver& driver, const Json& command, Json& answer);

// A new command needs its handler here, under the name given in "do". Handlers share one
// signature, and the lambdas capture nothing, which lets them convert to the plain function
// pointer.
const std::map<std::string, Command> kCommands = {
    {"start", &Start},
    {"close", [](Driver& driver, const Json&, Json&) { driver.Close(); }},
    {"postcard", &OpenPostcard},
    {"answer", &Answer},
    {"send", &Send},
    {"wait", &Wait},
    {"calls", &Calls},
    {"tree", &Tree},
    {"tap", &Tap},
    {"drag", &Drag},
    {"pause", [](Driver& driver, const Json&, Json&) { driver.Pause(); }},
    {"resume", [](Driver& driver, const Json&, Json&) { driver.Resume(); }},
    {"fault", &SetFault},
    {"publishResults", &PublishResults},
    {"dropChannels", &DropChannels},
    {"requests", &Requests},
    {"shot", &Shot},
    {"stats", &Stats},
};

Json ParseLine(const std::string& line) {
    // Checked during the parse, so a deeply nested line is refused before it is built up whole.
    const auto limitDepth = [](int depth, Json::parse_event_t /*event*/, Json& /*value*/) {
        if (depth > kDeepestLine) throw std::invalid_argument("the line is nested too deeply");
        return true;
    };
    // With exceptions off, malformed text gives a discarded value, which is not an object:
    // `{"do":` and `[1]` both end in the error below.
    Json command = Json::parse(line, limitDepth, false);
    if (!command.is_object()) throw std::invalid_argument("the line is not a JSON object");
    return command;
}

}  // namespace

Json ExecuteDriveLine(Driver& driver, const std::string& line) {
    try {
        const Json command = ParseLine(line);
        const std::string name = Need(command, "do");
        const auto found = kCommands.find(name);
        if (found == kCommands.end()) throw std::invalid_argument("there is no command \"" + name + "\"");
        // Handlers may extend or replace this. When one throws, what it had put in is dropped and
        // the catch builds a new answer.
        Json answer = {{"ok", true}};
        found->second(driver, command, answer);
        return answer;
    } catch (const std::exception& error) {
        return {{"ok", false}, {"error", error.what()}};
    }
}

void RunDriveProtocol(Driver& driver, int input, std::ostream& out) {
    DriveInput lines(input);
    // The closure refers to the local `lines`, so it is removed again after the loop, before
    // `lines` goes away.
    driver.SetInterruption([&lines] { return lines.IsOver(); });
    while (const std::optional<std::string> line = lines.Next()) {
        // A blank line gets no answer. DriveInput does not count it as a waiting line either.
        if (line->find_first_not_of(" \t\r") == std::string::npos) continue;
        // Written on a single line, with invalid UTF-8 replaced where dump would otherwise throw,
        // and flushed at once since the other end may wait for the answer before it sends more.
        out << ExecuteDriveLine(driver, *line).dump(-1, ' ', false, Json::error_handler_t::replace) << '\n'
            << std::flush;
    }
    driver.SetInterruption({});
}

}  // namespace KilnHost
