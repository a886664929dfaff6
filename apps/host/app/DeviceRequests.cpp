/*
 * Answers the module's requests for things a phone provides: toasts, dialogs, web pages, a user
 * panel and text conversion. `HandleDeviceRequests` registers one handler for each name, and most
 * of them open an overlay in the words of the launch's language. A dialog's request is answered
 * when the person chooses, a web page's as soon as it is open.
 */
#include <fmt/format.h>
#include <opencc.h>

#include <memory>

#include "host/app/RequestHandlers.h"
#include "host/app/Wording.h"

namespace KilnHost {
namespace {

// Opening and "closeAllWebView" must use the same kind, as the kind is what `Decline` is given to
// find the overlay.
constexpr const char* kWebView = "webview";

/// Loads its dictionaries for the first text.
class TraditionalChinese {
public:
    /// The pieces between "|" are texts of their own, so no phrase may reach across one.
    std::string Convert(const std::string& text) {
        if (!converter) converter = std::make_shared<opencc::SimpleConverter>("s2tw.json");
        std::string converted;
        std::size_t start = 0;
        // For "ab|cd" the bar is at 2: "ab" is converted, the bar put back, and "cd" is left for
        // the return below. Empty pieces keep their bars, so the number of pieces stays the same.
        for (std::size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1) {
            converted += converter->Convert(text.substr(start, bar - start)) + "|";
        }
        return converted + converter->Convert(text.substr(start));
    }

private:
    // Copies made after the first conversion share the loaded dictionaries.
    std::shared_ptr<opencc::SimpleConverter> converter;
};

// The callbacks hold their own copy of the request, since they run after this function has
// returned. Unless "cancelable" is 1 the decline text is empty; the button texts fall back to the
// launch's language.
void OpenDialog(PhoneApp& app, const ModuleRequest& request) {
    const Json& data = request.Data();
    const int language = app.CurrentLaunch().language;
    app.GetOverlays().Open(
        {.kind = "dialog",
         .message = data.at("msg"),
         .acceptText = data.value("sureText", Say(language, Words::kOk)),
         .declineText = data.at("cancelable") == 1 ? data.value("cancelText", Say(language, Words::kCancel)) : "",
         .accepted = [request](std::int64_t) { request.Succeed(); },
         .declined = request.Cancellation()});
}

void OpenWebView(PhoneApp& app, const ModuleRequest& request) {
    const Json& data = request.Data();
    app.GetOverlays().Open({.kind = kWebView,
                            .title = Say(app.CurrentLaunch().language, Words::kWebPage),
                            .message = data.at("url"),
                            .messageIsAddress = true,
                            .acceptText = Say(app.CurrentLaunch().language, Words::kClose),
                            .sheetHeight = data.at("data").at("webHalf") == 1 ? 0.5f : 1.0f});
    // Nothing is sent when the page closes. A missing field throws above, before this success is
    // told.
    request.Succeed();
}

// "user" must be there, but a missing nickname shows as an empty title and a missing id as 0.
void OpenUserPanel(PhoneApp& app, const ModuleRequest& request) {
    const Json& user = request.Data().at("user");
    const int language = app.CurrentLaunch().language;
    app.GetOverlays().Open({.kind = "user",
                            .title = user.value("nickname", ""),
                            .message = Say(language, Words::kUser, Dump(user.value("userId", Json(0)))),
                            .acceptText = Say(language, Words::kClose)});
}

}  // namespace

void HandleDeviceRequests(PhoneApp& app) {
    using Request = const ModuleRequest&;
    app.Handle("toast", [&app](Request request) { app.GetOverlays().ShowToast(request.Data().at("msg")); });
    app.Handle("dialog", [&app](Request request) { OpenDialog(app, request); });
    app.Handle("openWebview", [&app](Request request) { OpenWebView(app, request); });
    app.Handle("closeAllWebView", [&app](Request) { app.GetOverlays().Decline(kWebView); });
    app.Handle("showUserPanel", [&app](Request request) { OpenUserPanel(app, request); });
    // The lambda owns the converter, so it lasts from one request to the next. It is `mutable`
    // because the first `Convert` fills it in.
    app.Handle("convertTextS2T", [chinese = TraditionalChinese()](Request request) mutable {
        request.Succeed({{"text", chinese.Convert(request.Data().at("text"))}});
    });

    // A desktop has nothing to show for these.
    for (const char* api : {"setAppVibrate", "updateStatusBarText", "report"}) {
        // `api` is captured by value because the loop variable is gone when the handler runs. The
        // request gets neither success nor failure.
        app.Handle(api, [&app, api](Request request) {
            if (app.IsVerbose()) fmt::print(stderr, "host: {} {}\n", api, Dump(request.Data()));
        });
    }
}

}  // namespace KilnHost
