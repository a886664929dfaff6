#pragma once

#include "games/quillon/board/GameManager.h"
#include "games/quillon/maps/GameMapDownloader.h"
#include "games/quillon/pages/EconomyView.h"
#include "games/quillon/startup/GameScenes.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Scenes.h"
#include "platform/engine/scene/Screen.h"
#include "platform/toolkit/UiComponent.h"
#include "support/lyric/LyricJourney.h"

namespace QuillonApp::Testing {

/// Plays the lyric game's levels by pointer. It reads the song from the module only to know where to drag.
/// A child, controller, transition or label that the game looks up in vain fails the test.
class LevelJourney : public Kiln::Testing::LyricJourney {
public:
    /// Languages, as the start command numbers them; also the parameters of tests run in each.
    static constexpr int kChinese = 0;
    static constexpr int kEnglish = 2;

protected:
    using PlayerState = Kiln::Testing::PlayerState;
    using Points = std::vector<KilnHost::Point>;

    /// Empty outside the level scene.
    static Ref<GameManager> Level() { return Scenes::FindOfType<GameManager>(); }
    static Ref<LevelLayer> Board() { return Scenes::FindOfType<LevelLayer>(); }

    void SetUp() override {
        LyricJourney::SetUp();
        UiComponent::LookupFailed().Add(&ReportMissingPart);
    }

    /// Starts the game, and goes straight into the player's level at no cost. The clock is running on return, unless a
    /// prop's tutorial may be due.
    void LaunchIntoLevel(const PlayerState& player, KilnHost::Launch launch = {}) {
        Launch(player, std::move(launch));
        if (!Level()) {
            GameMapDownloader::Ins()->PreloadingPostcard(player.style, player.level, -1);
            Await("the map", [&] { return GameMapDownloader::Ins()->IsStyleLevelDownloadSuccess(player.style); });
            PageHelper::Ins()->EconomyShow(EconomyStateType::Hidden);
            GameScenes::LoadGame();
        }
        AwaitVisible("problem_lyric_1");
        if (player.propGuidesDone) AwaitPlaying();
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
