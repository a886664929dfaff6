#include <optional>
#include <set>

#include <GLES3/gl3.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "host/Window.h"
#include "host/app/AppServer.h"
#include "host/app/LineBreaks.h"
#include "host/app/PhoneScreen.h"
#include "platform/base/Files.h"
#include "sandbox/Sandbox.h"
#include "support/TempFolder.h"

namespace KilnHost {
namespace {

using namespace testing;

/// The phone app between the real sandbox and a test that speaks for the module.
class Phone : public Test {
protected:
    struct Delivery {
        std::string method;
        Json message;
    };

    void Run(double seconds = 0.1) {
        for (const double end = now + seconds; now < end; now += 0.05) {
            for (bool busy = true; busy;) {
                busy = app.Poll();
                busy = sandbox.Poll() || busy;
            }
            app.Update();
        }
    }

    void Ask(const std::string& api, const Json& data = Json::object()) {
        app.OnCall(
            "call",
            Dump({{"api", "com.qv.kiln." + api}, {"callback", "OnReply"}, {"callbackId", "id"}, {"data", data}}));
        Run();
    }

    /// The oldest text that has not been taken.
    Json Take(const std::string& method = "OnReply") {
        if (deliveries.empty()) throw std::runtime_error("nothing was delivered");
        const Delivery first = deliveries.front();
        deliveries.pop_front();
        EXPECT_EQ(first.method, method) << first.message;
        return first.message;
    }

    Json TakeAction() { return Take("OnAppInitiativeCall"); }

    void EnterGame(int language = 0) {
        Ask("loadFinish", {{"state", 1}});
        app.Start({"Zambo", 7, language});
        Run();
        TakeAction();
    }

    /// The labels of the open dialog's choices that the balance covers.
    std::vector<std::string> OfferedStakes() {
        std::vector<std::string> labels;
        for (const Prompt::Choice& choice : app.GetOverlays().Front()->Offered(app.Balance()))
            labels.push_back(choice.label);
        return labels;
    }

    Kiln::Testing::TempFolder folder;
    double now = 1'700'000'000;
    std::deque<Delivery> deliveries;
    KilnSandbox::Sandbox sandbox{{.dataFolder = folder / "sandbox", .clock = [this] { return now; }}};
    PhoneApp app{{.dataFolder = folder.Get(),
                  .settingsFile = sandbox.SettingsFile(),
                  .deliver = [this](const std::string& method,
                                    const std::string& text) { deliveries.push_back({method, Json::parse(text)}); },
                  .now = [this] { return now; },
                  .isShown = [this](const std::string& names) { return !shown || shown->contains(names); }}};
    /// What the module shows; everything when unset.
    std::optional<std::set<std::string>> shown;
};

TEST(Addresses, BreakAfterSlashesAndMarksAndAreCutOnlyWhereNothingElseFits) {
    const auto characters = [](std::string_view text) {
        return static_cast<float>(std::ranges::count_if(text, [](char c) { return (c & 0xC0) != 0x80; }));
    };
    const std::string address = "https://127.0.0.1:37619/zambo/test/history-results?period=MTAwMQ==";
    EXPECT_THAT(BreakAddress(address, 36, characters),
                ElementsAre("https://127.0.0.1:37619/zambo/test/", "history-results?period=MTAwMQ=="));
    EXPECT_THAT(BreakAddress(address, 20, characters),
                ElementsAre("https://", "127.0.0.1:37619/", "zambo/test/", "history-results?", "period=MTAwMQ=="));
    EXPECT_THAT(BreakAddress(address, 100, characters), ElementsAre(address));
    EXPECT_THAT(BreakAddress("a/bcdefghij&k", 6, characters), ElementsAre("a/", "bcdefg", "hij&k"));
    EXPECT_THAT(BreakAddress("ééé/", 2, characters), ElementsAre("éé", "é/"));
    EXPECT_THAT(BreakAddress("abc", 0, characters), ElementsAre("a", "b", "c"));
}

TEST_F(Phone, TheStartCommandWaitsForLoadStateOneAndCarriesTheUsersToken) {
    app.Start({"Quillon", 7, 2, {{"postcardId", 3}}});
    Run();
    EXPECT_THAT(deliveries, IsEmpty());
    Ask("loadFinish", {{"state", 1}});
    const Json start = TakeAction();
    EXPECT_EQ(start["api"], "kiln.kilnlobby.startGame");
    EXPECT_EQ(start["data"]["content"],
              ToBase64Url(R"({"name":"Quillon","languageSettings":2,"environment":"TEST","token":")" +
                          sandbox.TokenFor(7) + R"(","extra":{"postcardId":3}})"));
}

TEST_F(Phone, AStartThatTheModuleIgnoresLeadsBackHome) {
    EnterGame();
    EXPECT_TRUE(app.IsGameOpen());
    Run(7);
    EXPECT_FALSE(app.IsGameOpen());
}

TEST_F(Phone, TheWaitForAStartStandsStillInTheBackground) {
    EnterGame();
    app.SetInBackground(true);
    Run(20);
    app.SetInBackground(false);
    Run(4);
    EXPECT_TRUE(app.IsGameOpen());
    app.Start({"Quillon", 8});
    EXPECT_EQ(TakeAction()["api"], "kiln.kilnlobby.endCurrentGame");
    Run(3);
    EXPECT_EQ(TakeAction()["api"], "kiln.kilnlobby.startGame") << "once the first start has been ignored";
}

TEST_F(Phone, AnotherUsersStartClosesTheGameAndWaitsUntilTheLobbyIsBack) {
    sandbox.With([](KilnSandbox::Context& context) {
        context.Api("/whom", [](const KilnSandbox::Request& request) { return Json{{"user", request.user}}; });
    });
    const auto askWhom = [this] {
        Ask("request", {{"method", "GET"}, {"path", "/whom"}});
        return Take()["data"]["result"];
    };
    EnterGame();
    Ask("loadFinish", {{"state", 2}});
    app.Start({"Quillon", 8});
    Run();
    EXPECT_EQ(TakeAction()["api"], "kiln.kilnlobby.endCurrentGame");
    EXPECT_THAT(deliveries, IsEmpty());
    EXPECT_EQ(askWhom(), ToBase64Url(R"({"user":7})")) << "the closing game still plays for its own user";

    Ask("loadFinish", {{"state", 3}});
    Run();
    const Json start = TakeAction();
    EXPECT_EQ(start["api"], "kiln.kilnlobby.startGame");
    EXPECT_EQ(start["data"]["content"],
              ToBase64Url(R"({"name":"Quillon","languageSettings":0,"environment":"TEST","token":")" +
                          sandbox.TokenFor(8) + R"("})"));
    EXPECT_EQ(askWhom(), ToBase64Url(R"({"user":8})"));
}

TEST_F(Phone, ARequestIsSignedPerformedAndUnwrapped) {
    sandbox.With([](KilnSandbox::Context& context) {
        context.Api("/echo", [](const KilnSandbox::Request& request) {
            EXPECT_EQ(request.Text("text"), "a&b=好 +");
            EXPECT_EQ(request.Header("x-source-client"), "kiln");
            return Json{{"user", request.user}};
        });
    });
    EnterGame();
    for (const char* method : {"GET", "POST"}) {
        Ask("request", {{"method", method},
                        {"header", {{"x-source-client", "kiln"}}},
                        {"path", "/echo"},
                        {"parameters", {{"text", "a&b=好 +"}, {"n", 1}}},
                        {"host", sandbox.GetAddresses().https}});
        const Json reply = Take();
        EXPECT_EQ(reply["errno"], 0) << reply;
        EXPECT_EQ(reply["callbackId"], "id");
        EXPECT_EQ(reply["data"]["result"], "eyJ1c2VyIjo3fQ");
        EXPECT_NEAR(reply["data"]["serverTimeMs"].get<double>(), now * 1000, 200);
    }
}

// The module names a host by its parsed origin, with the scheme in lower case, whatever the settings file writes.
TEST(AppServerHosts, AreKnownByOriginHoweverTheSettingsFileWritesThem) {
    const Kiln::Testing::TempFolder folder;
    const double now = 1'700'000'000;
    KilnSandbox::Sandbox sandbox{{.dataFolder = folder / "sandbox", .clock = [now] { return now; }}};
    Json settings = Json::parse(Kiln::Files::Read(sandbox.SettingsFile()));
    for (auto& [name, hosts] : settings["environments"].items()) {
        for (auto& [kind, host] : hosts.items())
            host = "HTTPS://" + host.get<std::string>().substr(sizeof "https://" - 1);
    }
    Kiln::Files::Write(folder / "capitals.json", Dump(settings));

    AppServer server(folder / "capitals.json", [now] { return now; });
    std::optional<ServerReply> reply;
    server.Call({.path = "/test/api/login", .host = sandbox.GetAddresses().https},
                [&reply](const ServerReply& given) { reply = given; });
    for (int round = 0; round < 100 && !reply; ++round) {
        while (server.Http().Poll() || sandbox.Poll()) {
        }
        server.Http().Deliver();
    }
    ASSERT_TRUE(reply);
    EXPECT_THAT(reply->error, Not(HasSubstr("unknown host")));
    EXPECT_THAT(sandbox.TakeRequests(), ElementsAre(Field(&KilnSandbox::Request::path, "/test/api/login")));
}

TEST_F(Phone, EveryFailingRequestIsAnsweredOnce) {
    using enum KilnSandbox::FaultKind;
    EnterGame();
    const auto expectFailure = [this](const Json& request, int code) {
        Ask("request", request);
        Run(10);
        EXPECT_EQ(Take()["errno"], code) << request;
        EXPECT_THAT(deliveries, IsEmpty());
    };
    for (const auto kind : {Status, Stall, Drop, Corrupt}) {
        sandbox.SetFault({"/api/user/wallet", kind});
        expectFailure({{"method", "GET"}, {"path", "/api/user/wallet"}}, -1);
    }
    expectFailure({{"method", "POST"}, {"path", "/api/user/recharge"}}, KilnSandbox::kBadParameter);

    sandbox.TakeRequests();
    expectFailure({{"method", "GET"}, {"path", "/"}, {"host", sandbox.GetAddresses().http}}, -1);
    expectFailure({{"method", "GET"}, {"path", "/"}, {"header", {{"a", "b\r\nc: d"}}}}, -1);
    expectFailure({{"method", "GET"}}, -1);
    EXPECT_THAT(sandbox.TakeRequests(), IsEmpty());
}

TEST_F(Phone, ClosingWithADialogWaitsForTheUser) {
    EnterGame();
    for (const bool leaves : {false, true}) {
        Ask("kilnGameClose", {{"isShowDialog", 1}});
        EXPECT_THAT(deliveries, IsEmpty());
        EXPECT_TRUE(app.GetOverlays().Answer(leaves));
    }
    EXPECT_EQ(TakeAction()["api"], "kiln.kilnlobby.endCurrentGame");
    Ask("kilnGameClose", {{"isShowDialog", 0}});
    EXPECT_EQ(TakeAction()["data"]["name"], "Zambo");
}

TEST_F(Phone, ATopUpIsBookedAndAnnounced) {
    EnterGame();
    Ask("recharge");
    app.GetOverlays().Answer(true, 250);
    Run();
    EXPECT_EQ(Take()["errno"], 0);
    const Json change = TakeAction();
    EXPECT_EQ(change["api"], "kiln.kilnlobby.notifyGoldChange");
    EXPECT_EQ(change["data"]["coin"], 10250);
}

TEST_F(Phone, ABetDialogThatTheModuleClosesFailsItsRequest) {
    EnterGame();
    Ask("pokerThree.invest", {{"type", "pair"}});
    Ask("pokerThree.closeBetDialog");
    EXPECT_NE(Take()["errno"], 0);
    EXPECT_FALSE(app.GetOverlays().Answer(true));
}

TEST_F(Phone, TheHostSpeaksTheLanguageOfTheStartCommand) {
    struct Case {
        int language;
        const char* leave;
        const char* bet;
        const char* win;
    };
    const Case cases[] = {
        {0, "要离开游戏吗？", "押注：对子", "你赢得了 300 金币，余额 10000"},
        {1, "要離開遊戲嗎？", "押注：對子", "你贏得了 300 金幣，餘額 10000"},
        {2, "Leave the game?", "Bet on a pair", "You won 300 coins. Balance: 10000"},
        {3, "要離開遊戲嗎？", "落注：一對", "你贏得 300 金幣，結餘 10000"},
        {7, "要离开游戏吗？", "押注：对子", "你赢得了 300 金币，余额 10000"},
    };
    Ask("loadFinish", {{"state", 1}});
    for (const Case& c : cases) {
        app.Start({"Zambo", 7, c.language});
        Run();
        Ask("kilnGameClose", {{"isShowDialog", 1}});
        EXPECT_EQ(app.GetOverlays().Front()->title, c.leave);
        Ask("pokerThree.invest", {{"type", "pair"}});
        EXPECT_EQ(app.GetOverlays().Front()->title, c.bet);
        Ask("pokerThree.settleAccounts", {{"kd", 300}});
        EXPECT_EQ(app.GetOverlays().Toast(), c.win);
        Ask("loadFinish", {{"state", 3}});
    }
}

/// A result may come long before the period's end, where the cards turn and the game shows it.
TEST_F(Phone, TheWinToastWaitsForTheCardsToTurnHoweverEarlyTheResultCame) {
    const auto isToldWithin = [this](double seconds) {
        bool isTold = false;
        for (const double end = now + seconds; now < end;) {
            Run();
            isTold = isTold || !app.GetOverlays().Toast().empty();
        }
        return isTold;
    };
    EnterGame(2);
    shown.emplace();
    Ask("pokerThree.settleAccounts", {{"kd", 300}});
    EXPECT_FALSE(isToldWithin(40)) << "the cards have not begun to turn";
    shown->insert("UIGamePanel/Image_CardResult");
    EXPECT_FALSE(isToldWithin(2)) << "the settlement panel has not shown its result";
    shown->insert("UISettlementPanel/LeftMoveParent");
    EXPECT_FALSE(isToldWithin(0.5)) << "the settlement panel is still sliding in";
    shown->insert("UISettlementPanel/Btn_Close");
    Run();
    EXPECT_THAT(app.GetOverlays().Toast(), HasSubstr("You won 300 coins"));
}

TEST_F(Phone, ARefusalIsToldInTheHostsOwnWordsAndTheBetDialogOffersOnlyWhatTheBalanceCovers) {
    using enum KilnSandbox::FaultKind;
    EnterGame(1);
    struct Case {
        std::int64_t stake;
        KilnSandbox::FaultKind fault;
        int code;
        const char* words;
    };
    const Case refusals[] = {
        {20000, None, 1004, "金幣不足"},
        {0, None, 1001, "操作失敗（1001），請重試"},
        {100, Drop, -1, "網路連線異常，請重試"},
    };
    for (const Case& c : refusals) {
        sandbox.SetFault({"/api/poker/three/invest", c.fault});
        Ask("pokerThree.invest", {{"type", "straight"}});
        app.GetOverlays().Answer(true, c.stake);
        Run();
        const Json reply = Take("OnReply");
        EXPECT_EQ(reply["errno"], c.code) << reply;
        EXPECT_EQ(reply["error"], c.words);
        EXPECT_EQ(app.GetOverlays().Toast(), c.words);
    }

    sandbox.SetFault({"/api/poker/three/invest", None});
    Ask("pokerThree.invest", {{"type", "pair"}});
    EXPECT_THAT(OfferedStakes(), ElementsAre("100", "500", "1000", "5000"));
    app.GetOverlays().Answer(true, 5000);
    Run();
    EXPECT_EQ(Take()["errno"], 0);
    for (const std::int64_t raise : {100, 500}) {
        Ask("pokerThree.increase", {{"type", "pair"}, {"amount", 5000}});
        app.GetOverlays().Answer(true, raise);
        Run();
        EXPECT_EQ(Take()["errno"], 0);
    }
    Ask("pokerThree.increase", {{"type", "pair"}, {"amount", 5600}});
    EXPECT_EQ(app.Balance(), 4400);
    EXPECT_THAT(OfferedStakes(), ElementsAre("100", "500", "1000"));
}

TEST_F(Phone, TextsAreConvertedAndPicturesKept) {
    Ask("convertTextS2T", {{"text", "|头发||发现|"}});
    EXPECT_EQ(Take()["data"]["text"], "|頭髮||發現|");

    for (const char* image : {"//4=", "YWJj", "!"}) Ask("saveToPhotoAlbum", {{"image", image}});
    EXPECT_EQ(Kiln::Files::Read(Take()["data"]["path"].get<std::string>()), "\xff\xfe");
    EXPECT_EQ(Kiln::Files::Read(Take()["data"]["path"].get<std::string>()), "abc");
    EXPECT_NE(Take()["errno"], 0);
}

TEST_F(Phone, TheFontHasEveryCharacterThatADialogShows) {
    const Window window(true);
    PhoneScreen screen(app, {}, false);
    Ask("loadFinish", {{"state", 1}});
    app.Start({"Quillon", 7, 1});
    Run();
    Ask("recharge");
    Ask("toast", {{"msg", "保存成功"}});
    Run();
    while (screen.NeedsRedraw()) screen.Draw(window.Width(), window.Height());

    const ImFont& font = *ImGui::GetIO().Fonts->Fonts[0];
    const std::string shown = "儲值這是遊戲幣，不花真錢。餘額：10000取消保存成功";
    for (const char* next = shown.c_str(); *next;) {
        unsigned character = 0;
        next += ImTextCharFromUtf8(&character, next, nullptr);
        EXPECT_TRUE(font.FindGlyphNoFallback(static_cast<ImWchar>(character))) << "U+" << std::hex << character;
    }
}

TEST_F(Phone, NothingOfTheScreensIsKeptWhileNoneShowsAndTheNextDialogLooksTheSame) {
    const Window window(true);
    PhoneScreen screen(app, {}, false);
    const auto look = [&] {
        Run();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        while (screen.NeedsRedraw()) screen.Draw(window.Width(), window.Height());
        return window.Read();
    };
    Ask("loadFinish", {{"state", 1}});
    app.Start({"Quillon", 7, 1});
    Run();
    Ask("recharge");
    const Picture first = look();
    ASSERT_NE(ImGui::GetCurrentContext(), nullptr);

    ASSERT_TRUE(app.GetOverlays().Answer(false));
    look();
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr) << "the font atlas and the programs are let go";

    Ask("recharge");
    const Picture again = look();
    ASSERT_NE(ImGui::GetCurrentContext(), nullptr);
    EXPECT_TRUE(again.bytes == first.bytes) << "built again, the dialog looks as it did";
    EXPECT_NE(again.At(375, 812), (Picture::Pixel{0, 0, 0}));
}

/// The games keep their controls in the lower half: the card game's bets begin 881 design pixels down, and the close
/// button of its settlement 1304.
TEST_F(Phone, AToastEndsAtTheMiddleOfTheScreenHoweverLongAndAtAnyScale) {
    const Window window(true);
    PhoneScreen screen(app, {}, false);
    EnterGame();
    const std::string longToast(120, 'w');
    for (const std::string& toast : {std::string("You won 300 coins. Balance: 10200"), longToast}) {
        for (const int width : {750, 375}) {
            SCOPED_TRACE(fmt::format("{} characters at width {}", toast.size(), width));
            const int height = width * 1624 / 750;
            Ask("toast", {{"msg", toast}});
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            screen.Invalidate();
            while (screen.NeedsRedraw()) screen.Draw(width, height);
            // The surface fills the lower left of the window's picture.
            const Picture picture = window.Read();
            const int top = picture.height - height;
            std::vector<int> rows;
            for (int y = 0; y < height; ++y) {
                if (picture.At(width / 2, top + y) != Picture::Pixel{0, 0, 0}) rows.push_back(y);
            }
            ASSERT_FALSE(rows.empty());
            EXPECT_LE(rows.back(), height / 2);
            EXPECT_GE(rows.back(), height / 2 - 2);
        }
    }
}

TEST_F(Phone, TheHomeScreenAndADialogAreWorkedByPointer) {
    const Window window(true);
    PhoneScreen screen(app, {}, true);
    const auto look = [&](const std::string& name) {
        Run();
        while (screen.NeedsRedraw()) screen.Draw(window.Width(), window.Height());
        window.Read().SavePng(Kiln::Testing::BuildFolder() / "shots" / (name + ".png"));
    };
    const auto click = [&](float x, float y) {
        const bool isTaken = screen.Pointer(x, y, true);
        EXPECT_EQ(screen.Pointer(x, y, false), isTaken);
        return isTaken;
    };

    Ask("loadFinish", {{"state", 1}});
    look("host-home");
    look("host-home");
    EXPECT_TRUE(click(375, 620));
    look("host-game");
    EXPECT_EQ(TakeAction()["api"], "kiln.kilnlobby.startGame");
    EXPECT_EQ(app.CurrentLaunch().game, "Quillon");

    Ask("toast", {{"msg", "保存成功"}});
    Ask("recharge");
    look("host-top-up");
    EXPECT_TRUE(click(375, 850));
    look("host-game");
    Run();
    EXPECT_EQ(app.Balance(), 15000);
    EXPECT_FALSE(click(375, 850));

    Ask("openWebview",
        {{"url", "https://127.0.0.1:8443/today-ranking?period=MTIzNDU2Nzg5MA=="}, {"data", {{"webHalf", 1}}}});
    look("host-web-view");
    EXPECT_TRUE(click(375, 850));
}

}  // namespace
}  // namespace KilnHost
