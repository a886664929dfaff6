/*
 * Plays the Quillon game in a headless host, swaps in a song that fills the whole board, and
 * measures a frame of it against the drawing floor, along with its draw calls. Measure first waits
 * for the game to reach its level scene, since the level and its manager are looked up there, then
 * restarts the level with the song from FullSong and holds a drag while it measures.
 */
#include <cstdlib>

#include "drawing/DrawingFloor.h"
#include "games/quillon/board/GameManager.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/guides/GuideView.h"
#include "games/quillon/maps/GameMapDownloader.h"
#include "host/Driver.h"
#include "platform/engine/scene/Scenes.h"
#include "support/Report.h"

namespace {

using namespace Kiln::Bench;
using namespace QuillonApp;

constexpr int kSide = 8;
constexpr int kLayers = 3;

/// A line for each row of each layer, and no character twice.
std::shared_ptr<MusicData> FullSong() {
    const auto song = std::make_shared<MusicData>();
    song->MusicName = "一首名字很长很长的歌";
    song->Singer = "松果乐队";
    for (int code = 0; code < kSide * kSide * kLayers; ++code) {
        if (code % kSide == 0) song->Sentences.push_back({.EndTime = 1000});
        // Each code from 0 to 191 has its own cell. Code 75 gives 7 - 3 = 4, then 9 % 8 = 1, then
        // layer 2 - 1 = 1.
        const LyricPosition position{kSide - 1 - code % kSide, code / kSide % kSide,
                                     kLayers - 1 - code / kSide / kSide};
        // Builds one three-byte UTF-8 character. Code 75 gives E5 91 8B, and the last code, 191,
        // gives E5 92 BF, so the final byte stays within 80 to BF.
        const std::string character{'\xE5', static_cast<char>(0x90 + code / 64), static_cast<char>(0x80 + code % 64)};
        song->Sentences.back().ALyric.push_back({.Hidden = code % 3 == 0, .Position = position, .Context = character});
    }
    return song;
}

void Measure(const std::filesystem::path& dataFolder) {
    KilnHost::Host host({.dataFolder = dataFolder, .display = KilnHost::Display::Headless, .driven = true});
    KilnHost::Driver driver(host);
    driver.Start({.game = "Quillon"});
    if (!driver.WaitUntil([&] { return driver.Scene() == "Game"; }, 60)) throw std::runtime_error("no level began");
    driver.Wait(2);

    Player().GameData.Guide = 4;
    PageHelper::Ins()->GuideClose();
    // The song has to be in place before ChangeMusic is started below.
    GameMapDownloader::Ins()->GetCurrentLevel(CurrentLevel().styleType)->quillo = FullSong();
    const Ref<GameManager> level = Scenes::FindOfType<GameManager>();
    level->StartRoutine(level->ChangeMusic(false, nullptr));
    level->Paused(false);

    // In mid-drag the hints pulse and the title scrolls, so every frame has something new.
    driver.Pointer(KILN_POINTER_DOWN, driver.Require("Tile_7_3/Panel").Center());
    // No pointer-up follows, so the drag is still held during the measurement.
    driver.Pointer(KILN_POINTER_MOVE, driver.Require("Tile_3_3/Panel").Center());
    driver.Wait(2);

    host.TakeStats();
    const AgainstFloor times = MeasureAgainstFloor([&] { host.Frame(KILN_DRAW_ALWAYS); });
    AtMost("Lyric game: a full board in play, against the drawing floor", times.Ratio(), 3, "x", times.Describe());
    AtMost("Lyric game: a full board in play, draw calls", host.TakeStats().drawCalls, 30, "");
}

}  // namespace

int main() {
    // mkdtemp replaces the six X in place, so the string must be writable and end with them.
    std::string folder = std::filesystem::temp_directory_path() / "kiln-bench-XXXXXX";
    if (!mkdtemp(folder.data())) return EXIT_FAILURE;
    Measure(folder);
    std::filesystem::remove_all(folder);
}
