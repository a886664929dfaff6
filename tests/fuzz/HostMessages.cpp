/*
 * Plays the host app: the first line of an input names a bridge method and the rest is its text.
 * `Take` sends the pair to `AppBridge`, or straight to the start text's parser when the name is
 * `kStartText`. The seeds cover calls that the host starts and replies to calls of the game.
 */
#include "framework/FrameworkTest.h"
#include "framework/bridge/AppBridge.h"
#include "fuzz/Fuzzer.h"
#include "lobby/launch/DB_BridgeInfo.h"

namespace Kiln::Testing {
namespace {

using KavriFramework::AppBridge;

constexpr const char* kStartText = "StartText";

/// An input is a method's name, a line break and the text. The start text travels in Base64, which hides it from the
/// search, so it has a name of its own here.
class HostMessages : public FuzzerIn<KavriFramework::FrameworkTest> {
public:
    // The base class has already started the framework, so the bridge exists here. The handlers
    // stand in for the lobby: one parses the start text, the other names a fixed running game.
    HostMessages() {
        AppBridge::Instance()->Init(true);
        AppBridge::Instance()->OnAppCallKilnStartGame = [](const std::string& text) { ReadStartText(text); };
        AppBridge::Instance()->OnAppCallKilnGetCurrentGame = [] { return std::string("Zambo"); };
    }

    std::vector<std::string> Seeds() override {
        const std::string start =
            R"({"name":"Zambo","languageSettings":0,"environment":"release","token":"MSxh","extra":{"a":1}})";
        // `data` goes in unquoted and must be a complete JSON value, so a string brings its own
        // quotes, as for "endCurrentGame". Doubled braces are literal ones to `fmt`.
        const auto action = [](const char* name, const std::string& data) {
            return fmt::format(
                "OnAppInitiativeCall\n"
                R"({{"api":"kiln.kilnlobby.{}","callback":"done","callbackId":"7","data":{}}})",
                name, data);
        };
        const auto reply = [](const char* name, const char* data) {
            return fmt::format(
                "On{}Callback\n"
                R"({{"errno":0,"error":"","callbackId":"1","data":{}}})",
                name, data);
        };
        // The same start text appears bare and in Base64, so the search can change it directly and
        // still knows the way through "startGame".
        return {fmt::format("{}\n{}", kStartText, start),
                action("startGame", R"({"content":")" + AppBridge::ToBase64Str(start) + "\"}"),
                action("endCurrentGame", R"("{\"name\":\"Zambo\"}")"),
                action("getCurrentGame", "{}"),
                action("openPostCard", R"({"postcardId":203})"),
                action("notifyGoldChange", R"({"gold":5})"),
                action("orvik", R"({"action":"turn","callbackId":"2","data":{"x":1.5}})"),
                reply("HttpRequest", R"({"result":"e30","serverTimeMs":1700000000000})"),
                reply("GetUserToken", R"({"token":"MSxh"})"),
                reply("GetIsRoomAdmin", R"({"isRoomAdmin":1})"),
                reply("GetGameInfo", R"({"info":"e30"})"),
                reply("GetAppLanguage", R"({"languageSettings":2})"),
                reply("GetEnvironment", R"({"environment":"release"})"),
                reply("ConvertTextS2T", R"({"text":"窯"})"),
                reply("ZamboInvest", R"({"amount":10})")};
    }

private:
    static bool ReadStartText(const std::string& text) {
        // Comes before the `try`, so redaction must also cope with text that the parser rejects.
        AssetsLobbyCoreApp::RedactStartText(text);
        try {
            AssetsLobbyCoreApp::ParseStartText(text);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    bool Take(const std::string& input) override {
        // Splits at the first line break, so later ones stay in the text: "a\nb\nc" gives "a" and
        // "b\nc". Without a break the input is rejected before it reaches the bridge.
        const std::size_t end = input.find('\n');
        if (end == std::string::npos) return false;
        const std::string method = input.substr(0, end);
        const std::string text = input.substr(end + 1);
        if (method == kStartText) return ReadStartText(text);

        bool accepted = false;
        // Puts a request on its way before the host's call, so that a reply can arrive while one
        // is pending.
        AppBridge::Instance()->HttpRequest({.method = "GET", .path = "/"}, "1", {});
        try {
            accepted = AppBridge::Instance()->OnHostCall(method, text);
        } catch (const std::exception&) {
            // Replies with bad text may throw and count as rejected, but an action must deal with
            // its errors itself.
            Require(method != "OnAppInitiativeCall", "an action of the host never throws");
        }
        // Work that the call put off to the next frame runs now, so a failure in it belongs to
        // this input.
        Frame();
        return accepted;
    }
};

}  // namespace

std::unique_ptr<Fuzzer> Fuzzer::Create() {
    return std::make_unique<HostMessages>();
}

}  // namespace Kiln::Testing
