/*
 * Covers the loading pages, the start of a single package outside a launch, and the reading of
 * scrambled bundles. The page tests send progress, failure and finish events themselves, so that
 * each text, bar and button can be checked without a real download. The BundleStream tests need no
 * lobby: they scramble known bytes and check that the matching reader, and only that one, gives
 * them back.
 */
#include <boost/crc.hpp>

#include "lobby/LobbyTest.h"
#include "lobby/patch/BundleStream.h"
#include "lobby/patch/LoadingPage.h"
#include "lobby/patch/PatchWindowCanvas.h"
#include "lobby/patch/ResourcesInitialize.h"
#include "pack/BundleEncryption.h"
#include "pack/ZipWriter.h"

namespace AssetsLobbyCoreApp {
namespace {

using LoadingWindows = DrawnLobbyTest;

TEST_F(LoadingWindows, AGameReportsItsOwnLoadingUntilItClosesThePage) {
    using namespace InGameEventDefine;
    // The published game does not listen, so the test can play its part and send the loading
    // events itself.
    Publish("Quillon", "2.0.0", "", /*listens=*/false);
    EnterGame({.game = "Quillon", .language = 2});
    EXPECT_EQ(TextOf("LoadingTips"), "Entering the game…");
    InGameResources::SendEventMessage(0.4F, "Fetching songs");
    driver->Wait(0.5);
    EXPECT_EQ(The<Slider>("ProgressSlider")->Value(), 0.4F);
    EXPECT_EQ(TextOf("LoadingTips"), "Fetching songs");
    const KilnHost::Picture picture = Shot("lobby-loading");
    EXPECT_EQ(picture.At(5, 5), (KilnHost::Picture::Pixel{0xF7, 0xEA, 0xD2}));
    EXPECT_LT(picture.At(365, 640).r, 110) << "the record is drawn";

    std::string calls;
    InGameResourcesFail::SendEventMessage([&] { calls += "replaced "; });
    // The later callback replaces the earlier one, so the tap on Retry runs only this one.
    InGameResourcesFail::SendEventMessage([&] { calls += "retry "; });
    driver->Tap("Retry");
    EXPECT_FALSE(IsVisible("MessageBox"));
    // With no figure for the free space the tip still has to name an amount.
    The<PatchWindowCanvas>("PatchWindowCanvas")->SetDiskAvailableStorage({});
    EXPECT_THAT(TextOf("Tip"), HasSubstr("300 MB"));

    InGameResourcesFinish::SendEventMessage([&] { calls += "finish"; });
    LoadingPage::Instance()->ClosePage();
    // The page is closed by now, so this callback must not run.
    InGameResourcesFinish::SendEventMessage([&] { calls += " late"; });
    EXPECT_EQ(calls, "retry finish");
    AwaitGone("ProgressSlider", 0.2);
}

TEST_F(LoadingWindows, TheCardGameShowsPercentagesAndLetsOnlyTheAdministratorLeave) {
    // The stalled request keeps the launch from moving on, so the events sent below are the only
    // ones that reach the page.
    Sandbox().SetFault({.path = kResourcePath, .kind = FaultKind::Stall});
    for (const int user : {2, 1}) {
        driver->Start({.game = "Zambo", .user = user, .language = 2});
        AwaitVisible("Text_Progress");
        driver->Wait(0.5);
        // Five of ten files are half a package. The results fit a first package worth 30 percent
        // and a second worth 70: half of 30 is 15, and 30 plus half of 70 is 65. The byte counts,
        // 1 of 1000, play no part.
        for (const auto& [package, shown] : {std::pair(0, "15%"), std::pair(1, "65%")}) {
            Root()->DownloadCount = package;
            PatchEventDefine::DownloadProgressUpdate::SendEventMessage(10, 5, 1000, 1);
            EXPECT_EQ(TextOf("Text_Progress"), shown);
        }
        EXPECT_NEAR(driver->Require("Image_Slider").width, 0.65 * driver->Require("Image_SliderBar").width, 1);
        if (user == 1) Shot("lobby-loading-cards");

        PatchEventDefine::InitializeFailed::SendEventMessage();
        EXPECT_TRUE(IsVisible("重試"));
        EXPECT_EQ(IsVisible("Btn_Close"), user == 1);
        // Only user 1 has the close button, so for the other user the host has to end the launch.
        user == 1 ? driver->Tap("Btn_Close") : driver->Close();
        AwaitLoadState(3);
    }
}

using PackageBoot = LobbyTest;

TEST_F(PackageBoot, ASceneCanBootOnePackageWithoutALaunch) {
    bool isReady = false;
    EventGroup listeners;
    // The listener is added before the component that starts the boot, so the event cannot be
    // missed.
    listeners.AddListener<SceneEventDefine::ResourcesInitializedEvent>([&](const auto&) { isReady = true; });
    SceneObject::Create("Boot")->AddComponent<ResourcesInitialize>()->packageName = "TarvoMatchPackage";
    AwaitVisible("Loading..");
    Await("the package", [&] { return isReady; });
    // Without a launch there is no bridge info. That is logged as two errors in either order, but
    // the package still becomes ready.
    EXPECT_THAT(TakeErrors(), UnorderedElementsAre(HasSubstr("版本号错误"), HasSubstr("DB_BridgeInfo is null")));
}

TEST(BundleStream, AnyPartOfAScrambledFileReadsPlain) {
    const Testing::TempFolder folder;
    Files::Write(folder / "bundle", "\x3a\x39\x38\x3f\x3e");
    BundleStream stream(folder / "bundle");
    stream.Seek(2);
    std::string buffer = "-----";
    // Three of the five bytes remain after the seek, so a read into a longer buffer returns 3 and
    // leaves the rest of the buffer as it was. Unscrambling has to follow the position in the
    // file, not in the buffer.
    EXPECT_EQ(stream.Read(buffer), 3U);
    EXPECT_EQ(buffer, "cde--");
}

TEST(BundleStream, EachScrambledFormOpensWithItsOwnServiceOnly) {
    const std::string plain = Pack::WriteZip({{"tune.txt", "la la"}});
    const Pack::EncryptFileInfo source{"game_gameres_audio", plain};
    boost::crc_32_type crc;
    // The checksum is taken over the plain archive, so it fits only after a service has undone the
    // scrambling.
    crc.process_bytes(plain.data(), plain.size());
    const auto stored = [&](const Pack::EncryptResult& result) {
        return DecryptFileInfo{.ContentCrc = crc.checksum(),
                               .Data = std::make_shared<std::string>(result.EncryptedData)};
    };
    const DecryptFileInfo scrambled = stored(Pack::FileStreamEncryption::Encrypt(source));
    const DecryptFileInfo shifted = stored(Pack::FileOffsetEncryption::Encrypt(source));
    EXPECT_EQ(FileStreamDecryption().LoadBundle(scrambled)->Read("tune.txt"), "la la");
    EXPECT_EQ(FileOffsetDecryption().LoadBundle(shifted)->Read("tune.txt"), "la la");
    // Each service undoes only its own form. The wrong one has to throw and must not hand out a
    // bundle with damaged content.
    EXPECT_THROW(FileStreamDecryption().LoadBundle(shifted), std::runtime_error);
    EXPECT_THROW(FileOffsetDecryption().LoadBundle(scrambled), std::runtime_error);
}

}  // namespace
}  // namespace AssetsLobbyCoreApp
