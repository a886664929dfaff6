/*
 * Gives the Zambo tests a player's view of the game and direct access to the table and the channel
 * behind it. SitDown starts the game and returns once the table is running and subscribed; after
 * that a test stakes, waits for seconds of the countdown and reads what the host was told. The
 * services live in the sandbox, so a test can change the server's behaviour and look at the game's
 * reaction in the same thread. Tests that compare or store pictures use the drawn variant.
 */
#pragma once

#include <nlohmann/json.hpp>

#include "games/zambo/game/ZamboLogic.h"
#include "platform/engine/scene/Scenes.h"
#include "sandbox/services/CardTable.h"
#include "sandbox/services/Channels.h"
#include "support/journey/JourneyTest.h"

namespace Zambo {

using KilnSandbox::FaultKind;
using testing::AnyOf, testing::ElementsAre, testing::EndsWith, testing::HasSubstr, testing::IsEmpty, testing::Not,
    testing::SizeIs, testing::StartsWith;

/// The card game as it is shipped, on a device whose clock is an hour fast, at a table without guests.
class ZamboTest : public Testing::JourneyTest {
protected:
    static constexpr const char* kHomePath = "/api/poker/three";
    static constexpr const char* kResultPath = "/api/poker/three/period/result";
    static constexpr const char* kSocketPath = "/connection/websocket";
    // 114 and 214 agree in their last two digits, which makes the pair; the three cards of
    // kHighCard have no such match.
    static constexpr KilnSandbox::CardRules::Hand kPair = {114, 214, 302};
    static constexpr KilnSandbox::CardRules::Hand kHighCard = {105, 209, 413};

    // The options are set in the constructor because the base class starts from them in SetUp.
    ZamboTest() {
        options.display = KilnHost::Display::None;
        options.clockOffset = 3600;
    }

    void SetUp() override {
        // The base has to go first, as the table exists only once the sandbox is up.
        JourneyTest::SetUp();
        Table().SetGuests(false);
    }

    /// On the virtual clock the sandbox runs on the test's thread, so a service may be used between frames.
    template <class Service>
    Service& SandboxService() {
        // The reference outlives the callback, so it holds only as long as the sandbox keeps the
        // service; ask for it anew after a restart.
        Service* service = nullptr;
        Sandbox().With([&](KilnSandbox::Context& context) { service = &context.Get<Service>(); });
        return *service;
    }
    KilnSandbox::CardTable& Table() { return SandboxService<KilnSandbox::CardTable>(); }
    KilnSandbox::Channels& Channels() { return SandboxService<KilnSandbox::Channels>(); }
    static Ref<ZamboLogic> Logic() { return ZamboLogic::Instance(); }

    void SitDown(std::int64_t user = 1) {
        EnterGame({.game = "Zambo", .user = user});
        // Logic can still be null while the game loads, so it is checked before its fields are
        // read.
        Await("the table", [&] { return Logic() && Logic()->IsGaming && IsSubscribed(); });
        driver->Wait(0.5);
    }
    // Exactly one: a subscription left over from before a reconnect makes this false as well.
    bool IsSubscribed() { return Channels().SubscriberCount(KilnSandbox::CardTable::kChannel) == 1; }

    // The tap opens the host's dialog, which is then answered with the amount. Whether the stake
    // was accepted is left to the caller to check.
    void Stake(const std::string& pattern, std::int64_t amount) {
        driver->Tap("Ya_" + pattern);
        driver->Wait(0.2);
        driver->Answer(true, amount);
        driver->Wait(0.3);
    }

    void AwaitSecond(int timeCount) {
        // 80 seconds are longer than one turn of 70, so each value from 59 to -10 comes up in
        // time. If the countdown already shows the value, this returns at once.
        Await("second " + std::to_string(timeCount), [&] { return Logic()->TimeCount == timeCount; }, 80);
    }

    void SpendInBackground(double seconds) {
        driver->Pause();
        driver->Wait(seconds);
        driver->Resume();
        driver->Wait(0.3);
    }

    void Publish(const std::string& action, const Json& content, std::int64_t sendTime = 0) {
        Channels().Publish(KilnSandbox::CardTable::kChannel,
                           {{"action", action}, {"sendTime", sendTime}, {"content", content}});
        driver->Wait(0.05);
    }

    /// The "data" of the module's requests of one api, since calls were last taken.
    std::vector<Json> TakeCalls(const std::string& api) {
        std::vector<Json> found;
        // This empties the host's list, so calls of other kinds are dropped along with the ones
        // asked for.
        for (const KilnHost::ModuleCall& call : host->TakeCalls()) {
            const Json frame = Json::parse(call.text);
            if (frame.value("api", "") == "com.qv.kiln." + api) found.push_back(frame.value("data", Json()));
        }
        return found;
    }

    /// The wins of which the host has been told.
    std::vector<std::int64_t> TakeWins() {
        std::vector<std::int64_t> wins;
        for (const Json& data : TakeCalls("pokerThree.settleAccounts")) wins.push_back(data.at("kd"));
        return wins;
    }

    const KilnHost::Prompt* HostPrompt() { return driver->Phone().GetOverlays().Front(); }
    // Card2 stands for all three cards.
    bool AreCardsOpen() { return IsVisible("Card2/FrontBg"); }

    /// By its path below the scene's canvas.
    template <class T>
    static Ref<T> The(const std::string& path) {
        return Scenes::Find("Canvas")->Find(path)->GetComponent<T>();
    }
};

class DrawnZamboTest : public ZamboTest {
protected:
    // Runs after the base constructor and so overrides its choice of no display.
    DrawnZamboTest() { options.display = KilnHost::Display::Headless; }
};

}  // namespace Zambo
