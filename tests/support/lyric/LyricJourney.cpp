/*
 * Brings the lyric game to a known state and waits until it can be used. `Launch` turns a
 * `PlayerState` into a record, stores it in the sandbox's server, and goes on as `Relaunch`, which
 * starts the game and awaits its entry. Access to the server goes through `WithServer`.
 */
#include "support/lyric/LyricJourney.h"

#include <nlohmann/json.hpp>

#include "games/quillon/config/GlobalConfig.h"
#include "games/quillon/view/DateTimeUtils.h"
#include "sandbox/Sandbox.h"
#include "sandbox/services/LyricGame.h"

namespace Kiln::Testing {

using namespace QuillonApp;

UserData PlayerState::ToUserData() const {
    constexpr int kAfterNewbieGuide = 4;
    using enum ItemTypeEnum;

    UserData data;
    data.BaseData = BaseData(power, acorns);
    // Three points short of `kFullPower` puts the recovery time three units ahead; at or above it,
    // nothing is missing and the time is now.
    const std::int64_t missing = std::max<std::int64_t>(0, kFullPower - power);
    data.BaseData.SetRecoveryPowerTime(Extension::Timestamp() + missing * GlobalConfig::kDefaultRecoverUnit);
    data.LevelData.LevelStyle.Set(style);
    data.LevelData.AddLevelState({.styleType = style, .LevelId = level});
    for (const auto& [type, count] : items) data.GameData.Items.push_back({type, count});
    if (newbieGuideDone) data.GameData.Guide = kAfterNewbieGuide;
    if (propGuidesDone) data.GameData.toolsGuide = {MarkPen, Magnifier, Broom, Gramophone, Frozen, ChangeMusic};
    if (postcardGuideDone) data.GameData.guidePostcardId = -1;
    return data;
}

void LyricJourney::Launch(const PlayerState& player, KilnHost::Launch launch) {
    // The record must be on the server before the game starts, and `launch.user` be read before
    // `launch` is moved.
    StoreOnServer(player.ToUserData(), launch.user);
    Relaunch(std::move(launch));
}

void LyricJourney::Relaunch(KilnHost::Launch launch) {
    launch.game = "Quillon";
    driver->Start(std::move(launch));
    AwaitEntry();
}

void LyricJourney::AwaitEntry() {
    const auto hasEntered = [this] {
        const std::string scene = driver->Scene();
        return scene == "Start" || scene == "Game";
    };
    Await("the start page or a level", hasEntered);
    driver->Wait(0.1);
}

void LyricJourney::StoreOnServer(const UserData& data, std::int64_t user) {
    const std::string json = ToJsonText(data);
    // The key "BaseData" holds the whole record, not just its member of that name.
    WithServer([&](KilnSandbox::LyricGame& server) { server.Store(user, "BaseData", json); });
}

void LyricJourney::WithServer(const std::function<void(KilnSandbox::LyricGame&)>& action) {
    Sandbox().With([&](KilnSandbox::Context& context) { action(context.Get<KilnSandbox::LyricGame>()); });
}

std::vector<std::string> LyricJourney::TakeToasts() {
    std::vector<std::string> toasts;
    for (const KilnHost::ModuleCall& call : host->TakeCalls()) {
        // With exceptions off, text that is not JSON gives a discarded value, which is no object
        // and is passed over. Calls other than toasts are taken from the host as well, and are
        // dropped here.
        const auto frame = KilnHost::Json::parse(call.text, nullptr, false);
        if (frame.is_object() && frame.value("api", "") == "com.qv.kiln.toast")
            toasts.push_back(frame.at("data").value("msg", ""));
    }
    return toasts;
}

}  // namespace Kiln::Testing
