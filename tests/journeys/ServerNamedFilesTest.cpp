#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>

#include "games/quillon/maps/GameMapDownloader.h"
#include "platform/base/Files.h"
#include "sandbox/services/LyricGame.h"
#include "support/lyric/LyricJourney.h"

namespace Kiln::Testing {
namespace {

using namespace testing;
using KilnSandbox::FaultKind;

constexpr const char* kMarker = "LOCAL FILE ";

/// Counts the opens of files in a folder tree by anyone, this process included.
class OpenWatch {
public:
    explicit OpenWatch(const Path& root) : descriptor(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        inotify_add_watch(descriptor, root.c_str(), IN_OPEN);
        for (const Path& entry : Files::List(root, true)) {
            if (Files::FolderExists(entry)) inotify_add_watch(descriptor, entry.c_str(), IN_OPEN);
        }
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;
    ~OpenWatch() { close(descriptor); }

    int Opens() {
        std::array<char, 4096> events{};
        for (ssize_t read = 0; (read = ::read(descriptor, events.data(), events.size())) > 0;) {
            for (ssize_t at = 0; at < read;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events.data() + at);
                if ((event->mask & IN_ISDIR) == 0) ++opens;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opens;
    }

private:
    int descriptor;
    int opens = 0;
};

/// A server that names files on the device where it should name its own addresses: the content host of the version
/// reply, the config files of the player data reply, and the songs, pictures and sounds of the config files. The
/// sandbox names the same paths below its data folder's "local", where each file of the served content has a stand-in
/// that tells its own name.
class ServerNamedFiles : public LyricJourney {
protected:
    ServerNamedFiles() {
        options.display = KilnHost::Display::None;
        options.verbose = true;
        const Path served = BuildFolder() / "content/served";
        for (const Path& file : Files::List(served, true)) {
            if (Files::FolderExists(file)) continue;
            const std::string name = std::filesystem::relative(file, served).string();
            Files::Write(local / name, kMarker + name);
        }
        watch.emplace(local);
    }

    void SetUp() override {
        LyricJourney::SetUp();
        Files::SetFaultHook([this](FileOperation, const Path& path) {
            if (path.string().starts_with(local.string())) ++seamOpens;
            return false;
        });
    }

    void TearDown() override {
        Files::SetFaultHook({});
        LyricJourney::TearDown();
    }

    void NameLocalFiles(const std::string& path) {
        Sandbox().SetFault({.path = "/"});
        Sandbox().SetFault({.path = path, .kind = FaultKind::Local});
    }

    /// Waits for the retry box, and for the error line that holds `error` when one is given. None quotes a stand-in.
    void AwaitRetryBox(const std::string& error = {}) {
        std::vector<std::string> errors;
        const auto hasError = [&] {
            std::ranges::move(TakeErrors(), std::back_inserter(errors));
            return std::ranges::any_of(errors, [&](const std::string& line) { return line.find(error) != line.npos; });
        };
        if (!error.empty()) Await("the error line " + error, hasError, 60);
        AwaitVisible("RetryButton");
        hasError();
        EXPECT_THAT(errors, Each(Not(HasSubstr(kMarker))));
    }

    void Retry() {
        driver->Tap("RetryButton");
        driver->Wait(0.2);
    }

    /// Nothing that the module logged, reported or asked for holds a stand-in's text, and none was opened. Gives the
    /// lines that say which addresses were refused.
    std::vector<std::string> ExpectNothingLocalWasRead() {
        const std::vector<std::string> lines = TakeLog();
        EXPECT_THAT(lines, Each(Not(HasSubstr(kMarker))));
        EXPECT_THAT(TakeErrors(), Each(Not(HasSubstr(kMarker))));
        for (const auto& request : Sandbox().TakeRequests()) {
            EXPECT_THAT(request.body, Not(HasSubstr(kMarker))) << request.path;
        }
        EXPECT_EQ(watch->Opens(), 0);
        EXPECT_EQ(seamOpens, 0);
        std::vector<std::string> refusals;
        std::ranges::copy_if(lines, std::back_inserter(refusals), [](const std::string& line) {
            return line.find(R"(scheme "file")") != std::string::npos;
        });
        EXPECT_THAT(refusals, Each(Not(HasSubstr("/local"))));
        return refusals;
    }

    const Path local = folder / "sandbox" / "local";
    std::optional<OpenWatch> watch;
    int seamOpens = 0;
};

TEST_F(ServerNamedFiles, NoFileThatAServerNamesIsReadAndEachDownloadFailsAsAnUnreachableOneDoes) {
    NameLocalFiles("/v2/api/kiln/resource");
    driver->Start({.game = "Quillon"});
    AwaitRetryBox();
    EXPECT_THAT(TakeRequestPaths("/Bundles/"), IsEmpty());
    // The retry repeats the download from the content host that the failed launch was given.
    Sandbox().SetFault({.path = "/"});
    Retry();
    driver->Wait(5);
    EXPECT_THAT(TakeRequestPaths("/Bundles/"), IsEmpty());
    LeaveGame();

    NameLocalFiles(kUserDataPath);
    driver->Start({.game = "Quillon"});
    AwaitRetryBox("下载配置文件失败");
    EXPECT_THAT(TakeRequestPaths("/quillon/config/"), IsEmpty());

    // Config files from the sandbox, and in them songs, pictures and sounds on the device.
    NameLocalFiles("/quillon/config/");
    Retry();
    AwaitRetryBox("初始化引导关卡地图失败");
    EXPECT_THAT(TakeRequestPaths("/quillon/songs/"), IsEmpty());
    EXPECT_THAT(ExpectNothingLocalWasRead(), Not(IsEmpty()));

    // Once the server mends its config, the next start plays.
    Sandbox().SetFault({.path = "/"});
    WithServer([](KilnSandbox::LyricGame& server) { server.configVersion = "mended"; });
    LeaveGame();
    Relaunch();
    EXPECT_TRUE(QuillonApp::GameMapDownloader::Ins()->IsInitSuccess());
    EXPECT_THAT(ExpectNothingLocalWasRead(), IsEmpty());
}

TEST_F(ServerNamedFiles, TheStartPageGoesOnWhenPostcardsNameLocalFiles) {
    Launch({.level = 4});
    LeaveGame();
    NameLocalFiles("/v2/api/game/postcard/");
    TakeLog();
    Relaunch();
    driver->Wait(20);
    EXPECT_EQ(driver->Scene(), "Start");
    EXPECT_THAT(TakeRequestPaths("/v2/api/game/postcard/"), Not(IsEmpty()));
    EXPECT_THAT(ExpectNothingLocalWasRead(), Not(IsEmpty()));
}

}  // namespace
}  // namespace Kiln::Testing
