#pragma once

#include "games/quillon/board/GameManager.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/maps/GameMapDownloader.h"
#include "games/quillon/startup/GameScenes.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Scenes.h"
#include "platform/engine/scene/Screen.h"
#include "platform/toolkit/UiComponent.h"
#include "support/journey/JourneyTest.h"

namespace QuillonApp::Testing {

/// Plays the lyric game's levels by pointer. It reads the song from the module only to know where to drag.
/// A child, controller, transition or label that the game looks up in vain fails the test.
class LevelJourney : public Kiln::Testing::JourneyTest {
protected:
    using Points = std::vector<KilnHost::Point>;

    /// Empty outside the level scene.
    static Ref<GameManager> Level() { return Scenes::FindOfType<GameManager>(); }
    static Ref<LevelLayer> Board() { return Scenes::FindOfType<LevelLayer>(); }

    /// Starts the game, and waits for the start page or, for a new player, the first level.
    void Launch(int language = 0, std::int64_t user = 1) {
        UiComponent::LookupFailed().Add(&ReportMissingPart);
        EnterGame({.game = "Quillon", .user = user, .language = language});
        Await("the game's first page", [&] { return driver->Scene() == "Start" || Level(); });
        driver->Wait(1.5);
    }

    /// Jumps to that level, at no cost and with the newbie guide done. Unless `teaches`, so are the props' tutorials,
    /// and the clock is running on return.
    void JumpToLevel(int level, bool teaches = false, StyleType style = StyleType::T_90, int mapId = -1) {
        Player().GameData.Guide = 4;
        for (int prop = 1; prop <= 6 && !teaches; ++prop) Player().GameData.toolsGuide.push_back(ItemTypeEnum{prop});
        Player().LevelData.LevelStyle.Set(style);
        CurrentLevel() = {.styleType = style, .LevelId = level};
        GameMapDownloader::Ins()->PreloadingPostcard(style, level, mapId);
        Await("the level's map", [&] { return GameMapDownloader::Ins()->IsStyleLevelDownloadSuccess(style); });

        const Ref<GameManager> before = Level();
        GameScenes::LoadGame();
        Await("the level", [&] { return !before && Level() && Level()->CurrentSentence(); });
        if (!teaches) AwaitPlaying();
    }

    void AwaitPlaying() {
        Await("the level's clock", [] { return Level() && Level()->GetGameState() == GameState::Playing; });
    }

    static KilnHost::Point PointOf(int x, int y) {
        const Vec3 world = Board()->GetTransform()->TransformPoint(Board()->GetLocalPosition(x, y));
        const Vec3 onScreen = Camera::Main()->WorldToScreenPoint(world);
        return {onScreen.x, Screen::Size().y - onScreen.y};
    }

    /// Where the current sentence's tiles are, in its order.
    static Points SentencePoints() {
        Points points;
        for (const Lyric& character : Level()->CurrentSentence()->ALyric)
            points.push_back(PointOf(character.Position.x, character.Position.y));
        return points;
    }

    /// Drags the current sentence, and waits for `settle` seconds: by default until its tiles have gone.
    void SolveSentence(double settle = 1.4) {
        const SentenceData* sentence = Level()->CurrentSentence();
        if (!sentence) throw std::logic_error("no sentence is left");
        driver->Drag(SentencePoints(), 0.1);
        if (Level()->CurrentSentence() == sentence) throw std::runtime_error("the board refused the sentence");
        driver->Wait(settle);
    }

    /// Drags all that is left and taps "continue". The level-passed popup is opening on return.
    void SolveLevel() {
        AwaitPlaying();
        while (Level()->CurrentSentence()) {
            SolveSentence(0);
            driver->Wait(Level()->CurrentSentence() ? 1.4 : 0.9);
        }
        if (IsVisible("game/end")) driver->Tap("game/end");
        AwaitVisible("level_end_popup");
    }

private:
    static void ReportMissingPart(const std::string& what) { ADD_FAILURE() << what; }
};

}  // namespace QuillonApp::Testing
