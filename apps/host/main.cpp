/*
 * Reads the command line into the options, settles those that depend on each other, and runs the
 * host until its event loop or the drive protocol ends. An exception that gets this far is printed
 * to standard error and gives exit code 1.
 */
#include <csignal>
#include <iostream>

#include <unistd.h>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "host/DriveProtocol.h"
#include "host/EventLoop.h"
#include "host/SoundDevice.h"

using namespace KilnHost;

namespace {

void Run(const Options& options) {
    Host host(options);
    if (!options.driven) return RunEventLoop(host);
    // Declared after `host`, which it uses, so that it is destroyed first.
    Driver driver(host);
    RunDriveProtocol(driver, STDIN_FILENO, std::cout);
}

}  // namespace

int main(int argc, char** argv) try {
    // The default folder is set before parsing, so `--data` simply replaces it.
    Options options{.dataFolder = DefaultDataFolder()};
    bool headless = false;
    bool realTime = false;

    CLI::App cli("A desktop stand-in for the phone app that embeds Kiln.", "kiln-host");
    cli.add_option("--game", options.game, "Skip the home screen and open this game");
    cli.add_option("--user", options.user, "Who plays")->check(CLI::PositiveNumber);
    // Numbers above 3 are accepted here; `Phrase::In` gives Simplified Chinese for them.
    cli.add_option("--language", options.language, "The language's number")->check(CLI::NonNegativeNumber);
    cli.add_option("--model", options.modelFile, "The file that the model viewer shows");
    cli.add_option("--data", options.dataFolder, "The folder for all state");
    cli.add_option("--settings", options.settingsFile, "Use these servers, and start no sandbox")
        ->check(CLI::ExistingFile);
    cli.add_flag("--standalone", options.standalone, "Run with the bridge off, showing the debug login");
    cli.add_flag("--headless", headless, "No window and no sound card");
    CLI::Option* drive = cli.add_flag("--drive", options.driven, "Take commands on standard input");
    // Without `--drive` this flag is a parse error, not silently ignored.
    cli.add_flag("--real-time", realTime, "Drive on the real clock")->needs(drive);
    cli.add_option("--seed", options.seed, "The seed of all chance");
    cli.add_option("--clock-offset", options.clockOffset, "Shift the module's wall clock by this many seconds");
    cli.add_flag("--verbose", options.verbose,
                 "Show the module's information lines too, and the calls that a desktop has nothing to show for");
    cli.add_flag("--large-pictures", options.largePictures, "The sandbox serves the postcards' pictures 4096 wide")
        ->excludes("--settings");
    // On a parse error, and after `--help`, this macro returns from `main` with the parser's exit
    // code.
    CLI11_PARSE(cli, argc, argv);

    // Comes before the sound check, so a headless run never looks for a device.
    if (headless) options.display = Display::Headless;
    // A desktop without sound is usual, and the host tells so once, in place of the sound layer's own lines.
    if (options.display == Display::Window && !HasSoundDevice()) {
        options.hasSoundDevice = false;
        std::cerr << "kiln-host: there is no sound device; the games play without sound\n";
    }
    options.virtualClock = options.driven && !realTime;
    // Seed 0 becomes 1 under the virtual clock, even when given as `--seed 0`. On the real clock
    // it stays 0.
    if (options.virtualClock && options.seed == 0) options.seed = 1;
    // Writing to a pipe or socket whose other end has closed now fails with an error, where the
    // signal would end the process. It must be set before `Run` starts any such traffic.
    std::signal(SIGPIPE, SIG_IGN);
    Run(options);
    return 0;
} catch (const std::exception& error) {
    std::cerr << "kiln-host: " << error.what() << '\n';
    return 1;
}
