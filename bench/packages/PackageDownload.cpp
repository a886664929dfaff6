/*
 * Compares how fast the package system and a parallel curl fetch the same 100 bundles from one
 * HTTPS server, and reports the extra memory and longest frame on the way. The bundles are
 * published first, then the server is forked, and only then is the Runtime built, because its
 * settings point to the certificate that the server process writes. Each round downloads
 * everything once with each side and keeps the better time, while a single Frames object gathers
 * the worst frame and the peak memory over all rounds.
 */
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <thread>

#include "pack/ZipWriter.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/JsonRecord.h"
#include "platform/base/Runtime.h"
#include "platform/packages/Packages.h"
#include "platform/packages/Sha256.h"
#include "sandbox/Sandbox.h"
#include "support/Report.h"

using namespace Kiln;

namespace {

constexpr int kFileCount = 100;
constexpr std::size_t kFileSize = 2'000'000;
constexpr int kRounds = 3;
constexpr std::chrono::microseconds kFramePeriod(16'667);

struct FolderOnHost final : RemoteServices {
    explicit FolderOnHost(std::string url) : url(std::move(url)) {}
    std::string GetRemoteMainUrl(const std::string& fileName) const override { return url + fileName; }
    std::string GetRemoteFallbackUrl(const std::string& fileName) const override { return url + fileName; }
    std::string url;
};

PackageManifest Publish(const Path& served) {
    PackageManifest manifest{.package = "Big", .version = "1"};
    std::mt19937_64 chance;
    // 2,000,000 / 8 gives 250,000 words with no remainder. Keep kFileSize a multiple of 8, or the
    // view of kFileSize bytes below would run past the buffer.
    std::vector<std::uint64_t> noise(kFileSize / sizeof(std::uint64_t));
    for (int index = 0; index < kFileCount; ++index) {
        std::ranges::generate(noise, std::ref(chance));
        const std::string bytes =
            Pack::WriteZip({{"noise.ogg", std::string_view(reinterpret_cast<const char*>(noise.data()), kFileSize)}});
        // Hash and length are those of the finished zip, not of the noise inside it, since the zip
        // is what gets served.
        manifest.bundles.push_back({fmt::format("part{}", index), Sha256::Of(bytes), std::ssize(bytes)});
        Files::Write(served / manifest.bundles.back().FileName(), bytes);
    }
    const std::string text = ToJsonText(manifest);
    Files::Write(served / "Big_1.json", text);
    Files::Write(served / "Big_1.hash", Sha256::Of(text));
    return manifest;
}

/// The server gets a process of its own, so that its memory is not counted. Gives its address.
std::string StartServer(const Path& folder, pid_t& process) {
    const Path addressFile = folder / "address";
    if ((process = fork()) == 0) {
        // The kernel kills the server when the parent ends, even by an uncaught exception, so the
        // endless pause() below cannot outlive the benchmark.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const KilnSandbox::Sandbox sandbox({.dataFolder = folder / "sandbox", .servedFolder = folder / "served"});
        Files::Write(folder / "ca.pem", Files::Read(sandbox.CaFile()));
        // Written last: the parent takes this file as the sign that the server is up and that
        // ca.pem is there too.
        Files::Write(addressFile, sandbox.GetAddresses().https + "/Bundles/");
        for (;;) pause();
    }
    while (!Files::Exists(addressFile)) {
        // With WNOHANG, waitpid gives 0 while the child still runs, so anything else means that it
        // has ended and the address would never come.
        if (waitpid(process, nullptr, WNOHANG) != 0) throw std::runtime_error("The sandbox did not start");
        std::this_thread::sleep_for(kFramePeriod);
    }
    return Files::Read(addressFile);
}

// The second number in statm is the resident size in pages. With pages of 4,096 bytes, 25,600 of
// them give 104.86, as a megabyte here is 1e6 bytes.
double ResidentMb() {
    double total = 0;
    double residentPages = 0;
    std::ifstream("/proc/self/statm") >> total >> residentPages;
    return residentPages * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

struct Frames {
    /// Runs frames at 60 a second.
    void Finish(const std::shared_ptr<Operation>& operation) {
        // The due time moves by a fixed step, not from the end of the last frame, so after a slow
        // frame the next ones start at once until the schedule is met again.
        for (auto due = std::chrono::steady_clock::now(); !operation->IsDone(); due += kFramePeriod) {
            std::this_thread::sleep_until(due);
            // Only the frame itself is timed, without the sleep before it.
            longest = std::max(longest, Bench::SecondsOf(FrameLoop::RunFrame));
            peakMb = std::max(peakMb, ResidentMb());
        }
        if (!operation->Succeeded()) throw std::runtime_error(operation->Error());
    }

    Seconds longest = 0;
    double peakMb = 0;
};

Seconds DownloadWithKiln(const Path& target, const std::string& url, Frames& frames) {
    Packages::Initialize();
    const Ref<ContentPackage> package = Packages::CreatePackage("Big");
    frames.Finish(package->InitializeAsync({.playMode = AssetPlayMode::Host,
                                            .sandboxRootDirectory = target,
                                            .remoteServices = std::make_shared<FolderOnHost>(url)}));
    frames.Finish(package->UpdatePackageManifestAsync("1"));
    // Setting up the package and loading the manifest stay outside the measured time, though their
    // frames still count towards the longest frame and the peak memory.
    const Seconds taken = Bench::SecondsOf([&] {
        const auto downloader = package->CreateResourceDownloader();
        downloader->BeginDownload();
        frames.Finish(downloader);
    });
    Packages::Destroy();
    // Without this, the next round would find the bundles already on disk.
    Files::Remove(target);
    return taken;
}

// The time includes starting the shell and curl. With --fail an HTTP error gives a nonzero exit
// code, so a refused file ends the benchmark instead of passing as a quick download.
Seconds DownloadWithCurl(const Path& folder, const std::string& url, const PackageManifest& manifest) {
    std::string command = fmt::format(
        "curl --no-progress-meter --fail --parallel --parallel-immediate --parallel-max 10 --cacert '{0}/ca.pem' "
        "--create-dirs --output-dir '{0}/curl' --remote-name-all",
        folder.string());
    for (const BundleInfo& bundle : manifest.bundles) command += " " + url + bundle.FileName();
    const Seconds taken = Bench::SecondsOf([&] {
        if (std::system(command.c_str()) != 0) throw std::runtime_error("curl failed");
    });
    Files::Remove(folder / "curl");
    return taken;
}

}  // namespace

int main() {
    const Path folder = std::filesystem::temp_directory_path() / fmt::format("kiln-bench-{}", getpid());
    const PackageManifest manifest = Publish(folder / "served/Bundles");
    pid_t server = 0;
    const std::string url = StartServer(folder, server);

    const Runtime runtime({.settings = fmt::format(R"({{"caFile":"{}/ca.pem"}})", folder.string())});
    const double idleMb = ResidentMb();
    Frames frames;
    Seconds kiln = INFINITY;
    Seconds curl = INFINITY;
    for (int round = 0; round < kRounds; ++round) {
        curl = std::min(curl, DownloadWithCurl(folder, url, manifest));
        kiln = std::min(kiln, DownloadWithKiln(folder / "kiln", url, frames));
    }
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
    Files::Remove(folder);

    // Above 1 the package system is the faster one. With curl at 1.4 s and kiln at 2.0 s the ratio
    // is 0.7, which just meets the bound.
    Bench::AtLeast("Fetching and verifying 200 MB in 100 files / curl --parallel", curl / kiln, 0.7, "x",
                   fmt::format("{:.2f} s, curl {:.2f} s", kiln, curl));
    Bench::AtMost("Extra memory meanwhile", frames.peakMb - idleMb, 32, "MB");
    Bench::AtMost("Longest frame meanwhile", frames.longest * 1000, 16, "ms");
}
