#include <csignal>
#include <iostream>

#include <unistd.h>

#include <CLI/CLI.hpp>

#include "demos/Demos.h"
#include "host/DriveProtocol.h"
#include "host/EventLoop.h"

namespace {

constexpr double kStartSeconds = 1;

/// What a run without a window and without commands does.
struct Script {
    std::vector<std::string> taps;
    std::filesystem::path shot;
};

void Play(KilnHost::Driver& driver, const Script& script) {
    for (const std::string& name : script.taps) {
        driver.Tap(name);
        driver.Wait(kStartSeconds);
    }
    if (!script.shot.empty()) driver.Shot().SavePng(script.shot);
}

}  // namespace

int main(int argc, char** argv) try {
    using namespace KilnHost;
    Options options{.dataFolder = DefaultDataFolder() / "demos"};
    std::string name;
    std::filesystem::path inputFile;
    Script script;
    bool headless = false;

    CLI::App cli("Demos of Kiln's framework, and tools for its developers.", "kiln-demos");
    cli.add_option("name", name, "The demo to run; without one, they are listed");
    cli.add_option("--input", inputFile, "A UTF-8 text in place of the tool's sample file");
    cli.add_option("--data", options.dataFolder, "The folder for all state");
    cli.add_option("--settings", options.settingsFile, "Use these servers, and start no sandbox")
        ->check(CLI::ExistingFile);
    cli.add_option("--seed", options.seed, "The seed of all chance");
    CLI::Option* offScreen = cli.add_flag("--headless", headless, "No window: run for a moment and print the log");
    cli.add_option("--tap", script.taps, "Tap this object or text; may be repeated")->needs(offScreen);
    cli.add_option("--shot", script.shot, "Write the last screen to this PNG file")->needs(offScreen);
    cli.add_flag("--drive", options.driven, "Take commands on standard input, as kiln-host does");
    CLI11_PARSE(cli, argc, argv);

    if (name.empty()) {
        std::cout << "usage: kiln-demos NAME [--help]\n" << KilnDemos::ListDemos();
        return 0;
    }
    const KilnDemos::Demo& demo = KilnDemos::FindDemo(name);
    std::optional<std::string> input;
    if (!inputFile.empty()) input = KilnDemos::ReadInput(demo, inputFile);

    KilnDemos::UseDemoContent(options);
    if (headless) options.display = Display::Headless;
    const bool isInteractive = !headless && !options.driven;
    options.virtualClock = !isInteractive && options.settingsFile.empty();
    std::signal(SIGPIPE, SIG_IGN);

    Host host(options);
    KilnDemos::StartDemo(demo, std::move(input));
    if (isInteractive) {
        RunEventLoop(host);
        return 0;
    }
    Driver driver(host);
    driver.Wait(kStartSeconds);
    Play(driver, script);
    if (options.driven) RunDriveProtocol(driver, STDIN_FILENO, std::cout);
    return 0;
} catch (const std::exception& error) {
    std::cerr << "kiln-demos: " << error.what() << '\n';
    return 1;
}
