#pragma once

#include <map>

#include <nlohmann/json.hpp>

#include "framework/extensions/EncryptTool.h"
#include "framework/messaging/Message.h"
#include "lobby/launch/GameManager.h"
#include "platform/engine/scene/Scenes.h"
#include "support/TestContent.h"
#include "support/journey/JourneyTest.h"

namespace AssetsLobbyCoreApp {

using KavriFramework::Message;
using Kiln::Action;
using Kiln::Ref;
using KilnHost::Json;
using KilnSandbox::FaultKind;
using namespace testing;

/// The whole module, without drawing unless a test asks for it. The card game and the lyric game are served as small
/// packages of the test's own, so that only the lobby is under test.
class LobbyTest : public Testing::JourneyTest {
protected:
    using State = GameManager::EGameState;

    static constexpr const char* kResourcePath = "/v2/api/kiln/resource";
    static constexpr const char* kCardBundles = "/Bundles/Android/ZamboPackage/";

    LobbyTest() { options.display = KilnHost::Display::None; }

    void SetUp() override {
        JourneyTest::SetUp();
        Publish("Zambo", "1.0.0");
        Publish("Quillon", "1.0.0");
        Sandbox().With([this](KilnSandbox::Context& context) {
            context.Api(kResourcePath, [this, &context](const KilnSandbox::Request& request) {
                return Json{{"url", context.GetAddresses().https + "/Bundles"},
                            {"version", versions.at(request.Text("tag"))},
                            {"lobbyVersion", "1.0.0"}};
            });
        });
        Await("the lobby", [] { return Root() && Root()->State() == State::Init; });
        Scenes::Loaded().Add([this](const std::string& name) { scenes.push_back(name); });
    }

    /// Three bundles: the scene, and two of data. `listens` says whether the game answers a close.
    void Publish(const std::string& game, const std::string& version, const std::string& data = "first",
                 bool listens = true) {
        const std::string package = game + "Package";
        const std::string screen =
            "<Canvas name='Game'><MissingGameScreen backButton='Back'/><Button name='Back'/></Canvas>";
        content.Build({{package + "/package.xml", "<Package version='" + version + "'/>"},
                       {package + (game == "Zambo" ? "/Scenes/ZamboScene.xml" : "/Scenes/Initialize.xml"),
                        "<Scene>" + (listens ? screen : "") + "</Scene>"},
                       {package + "/Fixed/a.txt", "fixed"},
                       {package + "/Changing/b.txt", data}});
        versions[game] = version;
        const std::string prefix = "Bundles/Android/" + package;
        Sandbox().With(
            [&](KilnSandbox::Context& context) { context.ServeFolder("/" + prefix, content.Served() / prefix); });
    }

    static Ref<GameManager> Root() { return GameManager::Instance(); }
    static Ref<LobbyAppManager> Lobby() { return LobbyAppManager::Instance(); }

    template <class T>
    static Ref<T> The(const std::string& path) {
        return Scenes::Find(path)->GetComponent<T>();
    }

    void PushStart(const std::string& text) {
        driver->Phone().Push("startGame", {{"content", EncryptTool::GetBase64Encode(text, true)}});
    }
    void PushClose(const std::string& game) { driver->Phone().Push("endCurrentGame", {{"name", game}}); }

    /// The "data" of the module's requests of one api, since calls were last taken.
    std::vector<Json> TakeCalls(const std::string& api) {
        std::vector<Json> found;
        for (const KilnHost::ModuleCall& call : host->TakeCalls()) {
            const Json frame = Json::parse(call.text);
            if (frame.value("api", "") == "com.qv.kiln." + api) found.push_back(frame.at("data"));
        }
        return found;
    }

    std::vector<int> TakeLoadStates() {
        std::vector<int> states;
        for (const Json& data : TakeCalls("loadFinish")) states.push_back(data.at("state"));
        return states;
    }

    /// Those loaded since the lobby first ran.
    std::vector<std::string> scenes;

private:
    Testing::TestContent content;
    std::map<std::string, std::string> versions;
};

/// The same with a screen.
class DrawnLobbyTest : public LobbyTest {
protected:
    DrawnLobbyTest() { options.display = KilnHost::Display::Headless; }
};

}  // namespace AssetsLobbyCoreApp
