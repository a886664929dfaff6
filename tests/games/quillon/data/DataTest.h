/*
 * Gives the data tests a game that talks to a sandbox server, with helpers to make paths fail,
 * replace answers, read what was stored and clear a level.
 */
#pragma once

#include <gmock/gmock.h>

#include "games/quillon/config/GlobalConfig.h"
#include "games/quillon/config/LevelConfigHelper.h"
#include "games/quillon/data/PlayerInfoPrefs.h"
#include "games/quillon/maps/GameMapDownloader.h"
#include "games/quillon/server/QuilloHttpHelper.h"
#include "games/quillon/view/DateTimeUtils.h"
#include "platform/base/Scope.h"
#include "sandbox/Sandbox.h"
#include "sandbox/services/LyricGame.h"
#include "support/lyric/LyricJourney.h"

namespace QuillonApp {

using KilnSandbox::FaultKind;
using namespace testing;
using Kiln::Action;
using Kiln::Ref;

/// The running game, without drawing.
class DataTest : public Testing::LyricJourney {
protected:
    DataTest() { options.display = KilnHost::Display::None; }

    // The path also works as a prefix: refusing "/quillon/audio/" refuses the files below it.
    void Refuse(const std::string& path) { Sandbox().SetFault({.path = path, .kind = FaultKind::Status}); }
    void Heal() { Sandbox().SetFault({.path = "/"}); }

    /// Answers that path with this text from now on.
    void Serve(const std::string& path, const std::string& body) {
        Sandbox().With([&](KilnSandbox::Context& context) {
            // The body is captured by value, since the route goes on answering after Serve has
            // returned.
            context.Route(path, [body](const KilnSandbox::Request&) { return KilnSandbox::Response{.body = body}; });
        });
    }

    // The text is empty when nothing is stored under the key.
    std::string OnServer(const std::string& key, int user = 1) {
        std::string text;
        WithServer([&](KilnSandbox::LyricGame& server) { text = server.Load(user, key); });
        return text;
    }

    /// Clears the current level as the level scene does, and moves on.
    static void ClearLevel() {
        const StyleType style = CurrentLevel().styleType;
        Player().LevelData.UpdataLevelState(style, LevelCompleteState::FirstSucceed);
        Player().GameData.GetRewards();
        // Advancing comes last: GetRewards uploads while the cleared level is still the current
        // one.
        Player().LevelData.EnterNextLevel(style);
    }
};

}  // namespace QuillonApp
