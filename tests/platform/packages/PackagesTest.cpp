/*
 * Runs the package system against content that the test builds itself and a sandbox server that
 * serves it. Publishing writes a version into the served folder, opening starts a new package that
 * points at that version's address, and a patch then fetches the version, the manifest and the
 * bundles before clearing what is unused. The fixture holds the last published version, the last
 * error and the open package, so a test must publish before it opens, and open before it updates
 * or loads. Most cases break one step of that path, then check that the sandbox folder still holds
 * one version complete.
 */
#include "platform/packages/Packages.h"

#include <random>

#include "pack/ZipWriter.h"
#include "platform/base/JsonRecord.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/render/Sprite.h"
#include "platform/net/TransferTime.h"
#include "platform/packages/BundleScramble.h"
#include "platform/packages/BundleStore.h"
#include "sandbox/Sandbox.h"
#include "support/EngineTest.h"
#include "support/TestContent.h"

namespace Kiln {
namespace {

using KilnSandbox::FaultKind;
using testing::AnyOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// Main and fallback addresses are the same, so a fault set on a server path strikes whichever of
// the two a request uses.
struct FolderOnHost final : RemoteServices {
    explicit FolderOnHost(std::string url) : url(std::move(url)) {}
    std::string GetRemoteMainUrl(const std::string& fileName) const override { return url + fileName; }
    std::string GetRemoteFallbackUrl(const std::string& fileName) const override { return url + fileName; }
    // File names are appended as they are, so this must end in a slash, as RemotePath does.
    std::string url;
};

// Undoes the scrambling as the file is read. Each byte is combined with the same key whatever its
// position, so reads of any size give the same result.
struct Unscrambling final : DecryptionServices {
    struct Stream final : FileStream {
        using FileStream::FileStream;
        std::size_t Read(std::span<char> buffer) override {
            const std::size_t count = FileStream::Read(buffer);
            // Only the bytes that this read delivered are changed; at the end of the file the rest
            // of the buffer holds none of its data.
            for (char& byte : buffer.first(count)) byte ^= BundleScramble::kKey;
            return count;
        }
    };

    std::shared_ptr<Bundle> LoadBundle(const DecryptFileInfo& fileInfo) const override {
        Stream stream(fileInfo);
        // The stream is a local that ends with this call, so the bundle has to take all that it
        // needs from it before the return.
        return Bundle::LoadFromStream(stream, fileInfo.ContentCrc, 100);
    }
};

class ContentPackages : public Testing::EngineTest {
protected:
    ContentPackages() {
        options.builtInFolder = content.BuiltIn();
        // Later builds add to these files or replace them by path: Publish rewrites only
        // package.xml and Edition.txt, and the art, audio and scene stay. With the tables that
        // makes four bundles, the count that the tests below expect.
        content.Build({{"Game/package.xml", R"(<Package version="0"/>)"},
                       {"Game/Art/Icons.svg", R"(<svg><sprite id="dot" size="8"/></svg>)"},
                       {"Game/Audio/Lyrics.txt", "la"},
                       {"Game/Scenes/Start.xml", R"(<Scene><SpriteRenderer name="Dot" sprite="@dot"/></Scene>)"}});
        Publish("1");
        // The server goes by the test's clock, in seconds, so its delays pass in the same time as
        // the client's time-outs.
        sandbox.emplace(KilnSandbox::Options{.dataFolder = folder / "sandbox",
                                             .servedFolder = content.Served(),
                                             .clock = [this] { return static_cast<double>(WallMs()) / 1000; }});
    }

    bool PumpPeers() override { return sandbox->Poll(); }

    /// Versions differ in one bundle: the text "Edition" holds the version.
    void Publish(const std::string& number, bool shipped = false) {
        // Set first, since the built files and RemotePath both take the number from here.
        version = number;
        content.Build({{"Game/package.xml",
                        fmt::format(R"(<Package version="{}" shipped="{}"><Files in="Tables" tags="Data"/></Package>)",
                                    version, shipped)},
                       {"Game/Tables/Edition.txt", version}});
    }

    // Follows the last published version, for example /Bundles/Android/Game/2/ after Publish("2").
    // An open package keeps the address it was given, so it needs a new Open to see a new version.
    // Tests drop the leading slash before joining this to the served folder, because an absolute
    // path would replace that folder.
    std::string RemotePath() const { return "/Bundles/Android/Game/" + version + "/"; }

    // Waits up to 100 s, and fails the test if the operation has not ended by then. The error kept
    // is that of the last operation waited for; as callers chain calls with &&, it is the one that
    // stopped the chain.
    bool Finish(const std::shared_ptr<Operation>& operation) {
        EXPECT_TRUE(RunUntil([&] { return operation->IsDone(); }, 100));
        error = operation->Error();
        return operation->Succeeded();
    }

    /// Starts the package system afresh, as every launch does.
    bool Open(AssetPlayMode mode = AssetPlayMode::Host) {
        // Drops all that the old package held in memory, so the new one knows only what is on disk
        // and what it fetches. Refs to the old package turn empty.
        Packages::Destroy();
        Packages::Initialize();
        package = Packages::CreatePackage("Game");
        // One set of options serves all play modes. The address is built here, from the version
        // published at this moment.
        return Finish(package->InitializeAsync(
            {.playMode = mode,
             .simulateManifestPath = Packages::SimulateBuild("Game"),
             .sandboxRootDirectory = folder / "game",
             .decryptionServices = std::make_shared<Unscrambling>(),
             .remoteServices = std::make_shared<FolderOnHost>(sandbox->GetAddresses().http + RemotePath())}));
    }

    // The version is read from the first operation only once that has succeeded; a failed one ends
    // the chain before any manifest is asked for.
    bool UpdateManifest() {
        const auto asked = package->UpdatePackageVersionAsync();
        return Finish(asked) && Finish(package->UpdatePackageManifestAsync(asked->PackageVersion()));
    }

    // Also succeeds when there is nothing to download, as Patch needs in the modes that fetch no
    // bundle.
    bool Download(DownloadLimits limits = {}) {
        const auto downloader = package->CreateResourceDownloader(limits);
        downloader->BeginDownload();
        return Finish(downloader);
    }

    // Without retries, a single failed bundle request fails the whole patch. Clearing comes last
    // and only after a complete download, so the old version's files stay until the new ones are
    // all there.
    bool Patch(AssetPlayMode mode = AssetPlayMode::Host) {
        return Open(mode) && UpdateManifest() && Download({.retries = 0}) &&
               Finish(package->ClearUnusedCacheFilesAsync());
    }

    // Gives "(none)", which is no file's text here, when the asset cannot be loaded.
    std::string TextOf(const std::string& address) {
        const auto asset = package->LoadAssetSync<TextAsset>(address)->Asset<TextAsset>();
        return asset ? asset->Text() : "(none)";
    }

    // Empties the server's log, including the version and manifest requests that it leaves out, so
    // each call sees only what came since the last one. The paths keep the order of the requests.
    std::vector<std::string> TakeBundleRequests() {
        std::vector<std::string> paths;
        for (const auto& request : sandbox->TakeRequests()) {
            if (request.path.ends_with(".bundle")) paths.push_back(request.path);
        }
        return paths;
    }

    /// The version that the next start finds, which must work without the network.
    std::string WholeVersion() {
        // Opens without UpdateManifest, so the version can only come from disk. Nothing left to
        // download shows that its bundles are all stored, and the text of Edition shows that they
        // belong to that version.
        EXPECT_TRUE(Open());
        EXPECT_EQ(package->CreateResourceDownloader()->TotalDownloadCount(), 0);
        EXPECT_EQ(TextOf("Edition"), package->GetPackageVersion());
        return package->GetPackageVersion();
    }

    /// Gives the sandbox folder as it is with version 1 installed, while version 2 is published.
    Path PrepareUpdate() {
        // Call it once per test: a second copy would find its files already in place and throw.
        // Publishing touches only the served folder, so the copy still holds version 1.
        EXPECT_TRUE(Patch());
        Publish("2");
        std::filesystem::copy(folder / "game", folder / "saved", std::filesystem::copy_options::recursive);
        return folder / "saved";
    }

    // The folder goes first, because the copy throws on files that exist, and files of the round
    // before would otherwise stay among the restored ones.
    void Restore(const Path& saved) {
        Files::Remove(folder / "game");
        std::filesystem::copy(saved, folder / "game", std::filesystem::copy_options::recursive);
    }

    // After a patch that succeeded only version 2 will do. After one that failed either may be
    // there, since the failure can come before or after the new version is complete. The patch
    // that follows must reach version 2 from both, so the caller has to lift its fault first.
    void ExpectWholeAfter(bool patched) {
        Settle();
        EXPECT_THAT(WholeVersion(), AnyOf("2", patched ? "2" : "1"));
        EXPECT_TRUE(Patch());
        EXPECT_EQ(WholeVersion(), "2");
    }

    // Declared before the sandbox, and so destroyed after it: the server never outlives the folder
    // that it serves.
    Testing::TestContent content;
    // Optional because it can start only once the content exists, and because the real-time
    // fixture replaces it.
    std::optional<KilnSandbox::Sandbox> sandbox;
    // The version last published, which need not be the one installed.
    std::string version;
    std::string error;
    Ref<ContentPackage> package;
};

TEST_F(ContentPackages, EveryPlayModeServesTheSameAssets) {
    // The columns are mode, whether the bundles ship with the game, and how many are downloaded.
    // Host comes last since it alone creates the sandbox folder, which nothing removes between
    // rounds and which the other modes must not have.
    for (const auto& [mode, shipped, downloads] : {std::tuple(AssetPlayMode::EditorSimulate, false, 0),
                                                   {AssetPlayMode::Offline, true, 0},
                                                   {AssetPlayMode::Web, false, 4},
                                                   {AssetPlayMode::Host, true, 0},
                                                   {AssetPlayMode::Host, false, 4}}) {
        SCOPED_TRACE(EnumName(mode));
        Publish("1", shipped);
        ASSERT_TRUE(Patch(mode)) << error;
        // Relies on the order of the enum: a mode before Host must make no request at all, so Web,
        // which fetches four bundles, cannot stand there.
        if (mode < AssetPlayMode::Host) EXPECT_THAT(sandbox->TakeRequests(), IsEmpty());
        EXPECT_THAT(TakeBundleRequests(), SizeIs(downloads));
        EXPECT_EQ(Files::FolderExists(folder / "game"), mode == AssetPlayMode::Host);

        EXPECT_EQ(TextOf("Lyrics"), "la");
        EXPECT_THAT(package->GetAssetInfos("Data"), ElementsAre(testing::Field(&AssetInfo::address, "Edition")));
        EXPECT_TRUE(Finish(package->LoadSceneAsync("Start")));
        EXPECT_TRUE(Scenes::Find("Dot"));
    }
    // The last round published the bundles as not shipped, so a package without a network has
    // nothing to open.
    EXPECT_FALSE(Open(AssetPlayMode::Offline));
}

TEST_F(ContentPackages, ANewVersionDownloadsOnlyTheChangedBundleAndClearsOnlyTheOldOne) {
    ASSERT_TRUE(Patch());
    // A file that is not the package's, in the folder that it uses, to show that clearing leaves
    // it alone.
    Files::Write(folder / "game/save.json", "{}");
    Publish("2");
    // Throws away the log of the first install, so that the requests read below are the update's
    // own.
    sandbox->TakeRequests();
    ASSERT_TRUE(Open() && UpdateManifest());

    const auto downloader = package->CreateResourceDownloader();
    EXPECT_EQ(downloader->TotalDownloadCount(), 1);
    std::pair<int, std::int64_t> done;
    // Each call overwrites the last, so what remains is the final report: one bundle, and its full
    // size in bytes.
    downloader->onProgress = [&](int, int count, std::int64_t, std::int64_t bytes) { done = {count, bytes}; };
    downloader->BeginDownload();
    ASSERT_TRUE(Finish(downloader) && Finish(package->ClearUnusedCacheFilesAsync()));
    const std::vector<std::string> fetched = TakeBundleRequests();
    ASSERT_THAT(fetched, ElementsAre(HasSubstr("_gameres_tables_")));
    EXPECT_THAT(done, testing::Pair(1, *Files::Size(content.Served() / fetched[0].substr(1))));
    // Four again: the new tables bundle has taken the place of the old. Without the clearing there
    // would be five.
    EXPECT_THAT(Files::List(folder / "game/packages/Game/bundles"), SizeIs(4));
    EXPECT_TRUE(Files::Exists(folder / "game/save.json"));
    EXPECT_EQ(WholeVersion(), "2");
}

TEST_F(ContentPackages, WhicheverFileOperationFailsOneVersionStaysWhole) {
    const Path saved = PrepareUpdate();
    ForEachFailingFileOperation([&] {
        Restore(saved);
        bool patched = false;
        // Only the patch runs under the failure; restoring the folder and the checks afterwards
        // must work normally.
        WithFailure([&] { patched = Patch(); });
        ExpectWholeAfter(patched);
    });
}

TEST_F(ContentPackages, WhicheverRequestFailsOneVersionStaysWhole) {
    const Path saved = PrepareUpdate();
    // An update makes four requests. With failing at 0 to 3 one of them is hit and the patch must
    // fail; at 4 all of them pass first and it must succeed. A change in the number of requests
    // therefore fails this test until the constant follows.
    constexpr int kRequests = 4;
    for (int failing = 0; failing <= kRequests; ++failing) {
        for (const FaultKind kind : {FaultKind::Status, FaultKind::Corrupt, FaultKind::Drop}) {
            SCOPED_TRACE(fmt::format("request {}, fault {}", failing, static_cast<int>(kind)));
            Restore(saved);
            const auto bodyBytes = kind == FaultKind::Drop ? std::optional(0.0) : std::nullopt;
            sandbox->SetFault({.path = "/Bundles", .kind = kind, .times = 1, .value = bodyBytes, .skip = failing});
            const bool patched = Patch();
            // A fault with only a path lifts the one set there. At the last step the fault has not
            // struck yet, and it would hit the checks that follow.
            sandbox->SetFault({.path = "/Bundles"});
            EXPECT_EQ(patched, failing == kRequests) << error;
            ExpectWholeAfter(patched);
        }
    }
}

TEST_F(ContentPackages, ADownloadRetriesThenReportsOneErrorAndKeepsWhatArrived) {
    ASSERT_TRUE(Open() && UpdateManifest());
    // Two bad answers and two retries: the third attempt is the one that succeeds.
    sandbox->SetFault({.path = RemotePath() + "game_gameres_art", .kind = FaultKind::Corrupt, .times = 2});
    // Has no limit on its times, so all three attempts run into the time-out of 2 s.
    sandbox->SetFault({.path = RemotePath() + "game_gameres_audio", .kind = FaultKind::Stall});
    const auto downloader = package->CreateResourceDownloader({.parallelCount = 2, .retries = 2, .timeout = 2});
    std::vector<std::string> failedFiles;
    downloader->onError = [&](const std::string& file, const std::string&) { failedFiles.push_back(file); };
    downloader->BeginDownload();
    EXPECT_FALSE(Finish(downloader));
    EXPECT_THAT(failedFiles, ElementsAre(HasSubstr("_gameres_audio_")));
    // Three attempts for art, three for audio, and one each for the scene and the tables.
    EXPECT_THAT(TakeBundleRequests(), SizeIs(3 + 3 + 1 + 1));

    // On the parent path this also lifts the faults on the longer paths beneath it. Only the audio
    // bundle is then fetched, since the other three were kept although the download failed as a
    // whole.
    sandbox->SetFault({.path = "/Bundles"});
    EXPECT_TRUE(Download());
    EXPECT_THAT(TakeBundleRequests(), SizeIs(1));
}

/// A bundle "noise" of about 1 MB, since random letters do not compress, beside the package's other small ones.
class LargeBundles : public ContentPackages {
protected:
    LargeBundles() {
        // A fixed seed gives the same letters, and so the same bundle, in each run.
        std::mt19937 random(7);
        // 1,572,864 letters out of 26 carry about 4.7 bits each, so they cannot pack into much
        // less than 924,000 bytes, which is above the 900,000 that a test asks for.
        std::string noise(3 << 19, ' ');
        for (char& letter : noise) letter = static_cast<char>('a' + random() % 26);
        content.Build({{"Game/Noise/Noise.txt", noise}});
        Publish(version);
        for (const auto& entry : std::filesystem::directory_iterator(content.Served() / RemotePath().substr(1))) {
            if (entry.path().filename().string().starts_with(kNoise)) noiseBytes = entry.file_size();
        }
    }

    /// Begins the download of every bundle, none of which is stored yet, and gives how many those are.
    std::size_t BeginDownload(DownloadLimits limits) {
        // A second round in one test would otherwise find the bundles that the first one stored.
        Files::Remove(folder / "game");
        EXPECT_TRUE(Open() && UpdateManifest());
        downloader = package->CreateResourceDownloader(limits);
        downloader->BeginDownload();
        return static_cast<std::size_t>(downloader->TotalDownloadCount());
    }

    /// Whether the download ends, as a failure of time, between `least` and `most` seconds from now.
    void ExpectTimedOutBetween(Seconds least, Seconds most) {
        // Time counts from this call, so it must follow BeginDownload directly.
        const Seconds start = Clock::Now();
        // Waits 10 s beyond the limit, so that a late end is reported with its time and not just
        // as no end.
        ASSERT_TRUE(RunUntil([&] { return downloader->IsDone(); }, most + 10));
        EXPECT_THAT(Clock::Now() - start, testing::AllOf(testing::Ge(least), testing::Lt(most)));
        EXPECT_FALSE(downloader->Succeeded());
        EXPECT_THAT(downloader->Error(), HasSubstr("Request timeout"));
    }

    static constexpr std::string_view kNoise = "game_gameres_noise";
    // Stays 0 if no served file has the prefix, which the size check in the test then catches.
    std::uint64_t noiseBytes = 0;
    std::shared_ptr<PackageDownloader> downloader;
};

// 4 KB/s is above the floor on the rate, but far too slow for 1 MB: the time that the bundle's size allows ends it. The
// bundles that run at once share the link, so each is given its size's time as many times over.
TEST_F(LargeBundles, ABundleOnASlowLinkEndsByTheTimeOfItsSizeAndOfTheBundlesSharingTheLink) {
    ASSERT_GT(noiseBytes, 900'000u);
    sandbox->SetFault({.path = RemotePath() + std::string(kNoise), .kind = FaultKind::Throttle, .value = 4096});
    for (const int parallelCount : {1, 10}) {
        SCOPED_TRACE(testing::Message() << parallelCount << " at once");
        const std::size_t bundles = BeginDownload({.parallelCount = parallelCount, .retries = 0, .timeout = 60});
        ASSERT_GT(bundles, 2u);
        // With room for ten, all the bundles run at once, as there are fewer than ten; the number
        // of bundles counts then, not the limit.
        const double sharing = parallelCount == 1 ? 1 : static_cast<double>(bundles);
        // The time is 10 s plus the size at 64 KB/s, once for each bundle on the link. For 940,000
        // bytes that is 24.3 s alone and 81.7 s with five bundles, while 4 KB/s would need about
        // 229 s, so the time-out comes first in both rounds.
        const Seconds allowed = 10 + sharing * static_cast<double>(noiseBytes) / (64 << 10);
        ExpectTimedOutBetween(allowed - 0.5, allowed + 1);
    }
    sandbox->SetFault({.path = RemotePath()});
}

// A byte every 9 s never stalls a transfer, and the bundle's size would give it more than a minute: the floor on the
// rate ends it after its window, and the patch offers its retry.
TEST_F(LargeBundles, ADrippingBundleEndsAfterTheFloorsWindowWhateverItsSize) {
    sandbox->SetFault({.path = RemotePath() + std::string(kNoise), .kind = FaultKind::Drip, .value = 9});
    ASSERT_GT(BeginDownload({.parallelCount = 10, .retries = 0, .timeout = 60}), 2u);
    // The floor is checked every sixteenth of its window, 1.25 s, so the end may come that much
    // late.
    ExpectTimedOutBetween(TransferTime::kFloorWindow - 0.5, TransferTime::kFloorWindow + 1.5);
    sandbox->SetFault({.path = RemotePath()});
}

// The bundles that run at once share the link, so each has the time of its size as many times over; one fetched alone,
// or a few, are not given the time of as many as the limits would let run.
TEST(BundleTimeouts, CountTheBundlesThatReallyShareTheLink) {
    constexpr std::uint64_t kBytes = 1u << 20;
    // The bundles that share are the smaller of the limit and the number of bundles, and at least
    // one: 10 and 4 give 4, 10 and 30 give 10, and a limit of 0 counts as 1.
    const struct {
        int parallelCount;
        std::size_t bundles;
        std::uint64_t sharedBytes;
    } cases[] = {{10, 1, kBytes}, {10, 4, 4 * kBytes}, {10, 30, 10 * kBytes}, {1, 30, kBytes}, {0, 3, kBytes}};
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.parallelCount << " at once, " << row.bundles << " bundles");
        EXPECT_EQ(BundleTimeout({.parallelCount = row.parallelCount}, row.bundles, kBytes),
                  TransferTime::ForBody(row.sharedBytes));
    }
}

TEST_F(ContentPackages, AHostileManifestIsRefusedAndTheInstalledVersionWorksOn) {
    PrepareUpdate();
    const Path stem = content.Served() / RemotePath().substr(1) / "Game_2";
    const std::string good = Files::Read(stem.string() + ".json");
    // Each edit is made to the good text alone. The first cuts off the version with its closing
    // brace; the others make names, hashes and files climb out of their folder, put 99999999 in
    // front of the digits of each size, or point to a bundle or package that does not exist.
    const std::pair<std::string, std::string> edits[] = {
        {R"("version":"2"})", ""},
        {R"("name":"game_gameres_art")", R"("name":"../art")"},
        {R"("hash":")", R"("hash":"../)"},
        {R"("size":)", R"("size":99999999)"},
        {"files/Edition.txt", "../../Edition.txt"},
        {R"("bundle":"game)", R"("bundle":"other)"},
        {R"("package":"Game")", R"("package":"Other")"},
    };
    for (const auto& [from, to] : edits) {
        const std::string bad = Strings::ReplaceAll(good, from, to);
        Files::Write(stem.string() + ".json", bad);
        // The hash is made to match the edited text, so the refusal has to come from what the
        // manifest says and not from its checksum.
        Files::Write(stem.string() + ".hash", Pack::Sha256(bad));
        EXPECT_FALSE(Patch()) << from;
        EXPECT_THAT(error, HasSubstr("The manifest of Game is refused"));
        EXPECT_EQ(TextOf("Edition"), "1");
    }
}

TEST_F(ContentPackages, ARefusalQuotesALongNameAsAnExcerptAndKeepsItsOwnWords) {
    const std::string longName(40'000, 'z');
    // The names are 40,000 letters, or 40,003 characters with "../" in front, so the digits 40 fit
    // the length of both. The limit on the whole message shows that the name is not quoted in
    // full.
    const auto expectRefusal = [&](const std::string& start, const std::string& words) {
        EXPECT_FALSE(Patch());
        EXPECT_THAT(error, AllOf(HasSubstr(start), HasSubstr("…(40"), HasSubstr(words)));
        EXPECT_LT(error.size(), Strings::kExcerptBytes + 200);
    };
    PrepareUpdate();
    const Path remote = content.Served() / RemotePath().substr(1);
    const std::string good = Files::Read(remote / "Game_2.json");
    const std::string bad =
        Strings::ReplaceAll(Strings::ReplaceAll(good, R"("address":"Edition")", R"("address":")" + longName + "\""),
                            R"("bundle":"game)", R"("bundle":"other)");
    // Stops the test if the manifest is written in another form, in which case the replacements
    // would find nothing to change.
    ASSERT_NE(bad, good);
    Files::Write(remote / "Game_2.json", bad);
    Files::Write(remote / "Game_2.hash", Pack::Sha256(bad));
    expectRefusal("The manifest of Game is refused: ", " is in no bundle");

    auto manifest = FromJsonText<PackageManifest>(good);
    const std::string bundle = Pack::WriteZip({{"../" + longName, "a"}});
    // Hash and size are true, so the bundle passes those checks and is refused for the path inside
    // it.
    manifest.bundles.push_back({.name = "bad", .hash = Pack::Sha256(bundle), .size = std::ssize(bundle)});
    Files::Write(remote / manifest.bundles.back().FileName(), bundle);
    Files::Write(remote / "Game_2.json", ToJsonText(manifest));
    Files::Write(remote / "Game_2.hash", Pack::Sha256(ToJsonText(manifest)));
    expectRefusal("The bundle bad is refused: ", " lies outside its folder");
}

/// Makes the archive's directory claim that size for its first file.
std::string WithUnpackedSize(std::string archive, std::uint32_t claimed) {
    // In the ZIP format this is where a directory entry keeps the unpacked size, counted from its
    // signature. The archive must have such an entry, and the bytes are written in the machine's
    // order, which has to be little-endian as the format's is.
    constexpr std::size_t kUnpackedSizeInDirectory = 24;
    std::memcpy(&archive[archive.find("PK\1\2") + kUnpackedSizeInDirectory], &claimed, sizeof claimed);
    return archive;
}

TEST_F(ContentPackages, ABadBundleWithAMatchingHashDoesNotReplaceTheInstalledVersion) {
    PrepareUpdate();
    const Path remote = content.Served() / RemotePath().substr(1);
    const auto published = FromJsonText<PackageManifest>(Files::Read(remote / "Game_2.json"));
    const std::string good = Pack::WriteZip({{"a.txt", "a"}});
    // Each case gives the bytes, whether the manifest calls them encrypted, and a word of the
    // expected reason. The last archive is intact, but being marked as encrypted it goes through
    // the unscrambling, which turns it into other bytes.
    const std::tuple<std::string, bool, std::string> cases[] = {
        {good.substr(0, good.size() / 2), false, "damaged"},
        {WithUnpackedSize(good, 0x7fffffff), false, "too large"},
        {Pack::WriteZip({{"../a.txt", "a"}}), false, "outside its folder"},
        {good, true, "checksum"},
    };
    for (const auto& [bytes, encrypted, reason] : cases) {
        // Starts from the published manifest each time, so that only one bad bundle is in it.
        PackageManifest manifest = published;
        manifest.bundles.push_back(
            {.name = "bad", .hash = Pack::Sha256(bytes), .size = std::ssize(bytes), .encrypted = encrypted});
        Files::Write(remote / manifest.bundles.back().FileName(), bytes);
        Files::Write(remote / "Game_2.json", ToJsonText(manifest));
        Files::Write(remote / "Game_2.hash", Pack::Sha256(ToJsonText(manifest)));
        EXPECT_FALSE(Patch()) << reason;
        EXPECT_THAT(error, testing::AllOf(HasSubstr("The bundle bad is refused"), HasSubstr(reason)));
        EXPECT_EQ(WholeVersion(), "1");
    }
}

TEST(Bundles, DamagedAndHugeFilesAreRefused) {
    const std::string good = Pack::WriteZip({{"a.txt", std::string(5000, 'a')}});
    EXPECT_EQ(Bundle(good).Read("a.txt"), std::string(5000, 'a'));
    EXPECT_THROW(Bundle(good).Read("b.txt"), std::runtime_error);
    // A ZIP file has its directory at the end, so half of one has none.
    EXPECT_THROW(Bundle(good.substr(0, good.size() / 2)), std::runtime_error);

    // The file really has 5000 bytes: the claims are too small, a little too large, and about 2
    // GB.
    for (const std::uint32_t claimed : {10U, 6000U, 0x7fffffffU})
        EXPECT_THROW(Bundle(WithUnpackedSize(good, claimed)).Read("a.txt"), std::runtime_error) << claimed;
}

TEST_F(ContentPackages, ACacheFileThatRotsIsDownloadedAgain) {
    ASSERT_TRUE(Patch());
    // The length stays the same, so the size cannot give the damage away and only the checksum
    // does.
    for (const Path& file : Files::List(folder / "game/packages/Game/bundles"))
        Files::Write(file, std::string(*Files::Size(file), 'x'));
    // The first load finds the damage and fails with one error; the next one downloads the bundle
    // again and succeeds.
    EXPECT_EQ(TextOf("Edition"), "(none)");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("checksum")));
    EXPECT_EQ(TextOf("Edition"), "1");
}

TEST_F(ContentPackages, ALoadFetchesItsBundleAndThoseThatItNeeds) {
    ASSERT_TRUE(Open() && UpdateManifest());
    EXPECT_TRUE(Finish(package->LoadSceneAsync("Start")));
    // Nothing was downloaded beforehand. The scene refers to the sprite "dot", which lies in the
    // art bundle, so both are fetched and the audio and tables are not.
    EXPECT_THAT(TakeBundleRequests(), testing::UnorderedElementsAre(HasSubstr("_scenes_"), HasSubstr("_art_")));
    EXPECT_EQ(TextOf("Lyrics"), "la");
}

TEST_F(ContentPackages, ObjectsOutliveTheirBundlesUnlessTheyAreUnloadedToo) {
    ASSERT_TRUE(Patch());
    const Ref<Sprite> dot = package->LoadAssetSync("dot")->Asset<Sprite>();
    Packages::UnloadAllBundles(false);
    // The same object as before, not a second copy loaded from the bundle opened again.
    EXPECT_EQ(package->LoadAssetSync("dot")->Asset<Sprite>(), dot);
    EXPECT_TRUE(dot->GetTexture());

    Packages::UnloadAllBundles(true);
    // Unloading with true destroys the loaded objects too, and refs to them turn empty.
    EXPECT_FALSE(dot);
    const Ref<Sprite> again = package->LoadAssetSync("dot")->Asset<Sprite>();
    Packages::Destroy();
    Frame();
    EXPECT_TRUE(again->GetTexture());
}

TEST_F(ContentPackages, ASmallBundleStaysOpenBetweenReadsAndALargeOneIsReadAgain) {
    // Random letters hardly compress, so their bundle is larger than the store keeps open.
    std::mt19937 random(7);
    // 58 different characters carry about 5.9 bits each, so they pack to no less than 73 percent;
    // half as much again as the limit thus still leaves a bundle about 1.1 times the limit.
    std::string letters(BundleStore::kMaxOpenBytes * 3 / 2, 'a');
    for (char& letter : letters) letter = static_cast<char>('A' + random() % 58);
    content.Build({{"Game/Audio/Chorus.txt", "lo"}, {"Game/Tables/Letters.txt", letters}});
    ASSERT_TRUE(Patch());

    std::map<Path, int> reads;
    // Set after the patch, so that reads made while installing do not count. Returning false lets
    // each operation go ahead.
    Files::SetFaultHook([&](FileOperation operation, const Path& file) {
        if (operation == FileOperation::Read && file.extension() == ".bundle") ++reads[file];
        return false;
    });
    for (const char* text : {"Lyrics", "Chorus", "Edition", "Letters"}) EXPECT_NE(TextOf(text), "(none)");
    // The hook refers to a local map, so it must be gone before the test ends.
    Files::SetFaultHook(nullptr);
    std::vector<int> counts;
    for (const auto& [file, count] : reads) counts.push_back(count);
    // Two texts come from each bundle: the small audio one is read once for both, the large tables
    // one once for each.
    EXPECT_THAT(counts, testing::UnorderedElementsAre(1, 2));
}

TEST_F(ContentPackages, NothingCallsBackAfterShutdown) {
    struct Endless final : GameOperation {
        void OnStart() override { steps += "start "; }
        void OnUpdate() override { steps += "update "; }
        void OnAbort() override { steps += "abort"; }
        std::string steps;
    };
    ASSERT_TRUE(Open() && UpdateManifest());
    // Answers held back for 1 s keep the requests under way when the system is shut down.
    sandbox->SetFault({.path = "/Bundles", .kind = FaultKind::Delay, .value = 1});
    const auto downloader = package->CreateResourceDownloader();
    downloader->onError = [](const std::string&, const std::string&) { ADD_FAILURE(); };
    downloader->BeginDownload();
    const auto own = std::make_shared<Endless>();
    Packages::StartOperation(own);
    const std::shared_ptr<Operation> all[] = {downloader, own, package->UpdatePackageVersionAsync(),
                                              package->LoadAssetAsync("dot")};
    for (const auto& operation : all) operation->WhenDone([] { ADD_FAILURE(); });
    Frame();

    Packages::Destroy();
    // A second shutdown must do nothing more: the steps below allow only one abort.
    Packages::Destroy();
    // Longer than the delay of the answers, so a late one would arrive in this time and set off a
    // callback.
    RunFor(2);
    EXPECT_EQ(own->steps, "start update abort");
    for (const auto& operation : all) EXPECT_EQ(operation->Status(), OperationStatus::Failed);
    EXPECT_FALSE(package);
    // No file may be left behind, although the manifest had been updated and downloads had begun.
    EXPECT_THAT(Files::List(folder / "game", true), IsEmpty());
}

TEST_F(ContentPackages, ACallbackMayShutTheSystemDown) {
    for (const bool fails : {true, false}) {
        // The first round ends in onError and the second in onProgress, so the shutdown comes from
        // inside each callback in turn.
        ASSERT_TRUE(Open() && UpdateManifest());
        sandbox->SetFault({.path = "/Bundles", .kind = fails ? FaultKind::Status : FaultKind::None});
        {
            // The test lets go of the downloader at the end of this block, so its own reference
            // does not keep it alive during the shutdown in its callback.
            const auto downloader = package->CreateResourceDownloader();
            downloader->onError = [](const std::string&, const std::string&) { Packages::Destroy(); };
            downloader->onProgress = [](int, int, std::int64_t, std::int64_t) { Packages::Destroy(); };
            downloader->BeginDownload();
        }
        EXPECT_TRUE(RunUntil([] { return !Packages::IsInitialized(); }));
        sandbox->SetFault({.path = "/Bundles"});
    }
}

class ContentPackagesInRealTime : public ContentPackages {
protected:
    ContentPackagesInRealTime() {
        options.timeSource = nullptr;
        // Replaces the base's server, which went by the stepped clock. The old one is destroyed
        // before the new one starts, so the two never share the data folder.
        sandbox.emplace(KilnSandbox::Options{.dataFolder = folder / "sandbox", .servedFolder = content.Served()});
    }
};

TEST_F(ContentPackagesInRealTime, DownloadsAndLoadsRunBesideTheFramesAndSurviveAShutdown) {
    ASSERT_TRUE(Open() && UpdateManifest());
    package->CreateResourceDownloader()->BeginDownload();
    // One frame gets the download going; the Open inside the next Patch then shuts the system down
    // in the middle of it.
    Frame();

    ASSERT_TRUE(Patch()) << error;
    const std::shared_ptr<AssetRequest> loads[] = {package->LoadAssetAsync("Start"), package->LoadAssetAsync("dot"),
                                                   package->LoadAssetAsync("Lyrics")};
    // The bundles are unloaded while the three loads may still be running, and each of them must
    // finish all the same.
    Packages::UnloadAllBundles(false);
    EXPECT_EQ(TextOf("Lyrics"), "la");
    for (const auto& load : loads) EXPECT_TRUE(Finish(load)) << error;
}

}  // namespace
}  // namespace Kiln
