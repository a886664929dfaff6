/*
 * Serves the album, the friend picker and postcards. Pictures are decoded from the request and
 * written as numbered files in the data folder, and the module is told the path. Choosing a friend
 * opens a dialog whose result either goes straight back to the module or starts a server call that
 * sends the postcard.
 */
#include <fmt/format.h>

#include <fstream>

#include "host/app/RequestHandlers.h"
#include "host/app/Wording.h"

namespace KilnHost {
namespace {

/// Writes the request's picture into the album, beside the earlier ones.
std::string StorePicture(const PhoneApp& app, const ModuleRequest& request) {
    const std::string bytes = FromBase64(request.Data().at("image").get<std::string>());
    if (bytes.empty()) throw std::invalid_argument("the picture is empty");
    const std::filesystem::path folder = app.DataFolder() / "album";
    std::filesystem::create_directories(folder);

    std::filesystem::path file;
    // The empty path makes the loop run at least once, and it ends at the first free number. With
    // 0001 and 0003 present the picture becomes picture-0002.png, so a gap is filled before the
    // end grows.
    for (int number = 1; file.empty() || exists(file); ++number)
        file = folder / fmt::format("picture-{:04}.png", number);
    std::ofstream stream(file, std::ios::binary);
    // The flush pushes buffered bytes out now, so that a full disk shows here and not after
    // success was reported. A file that failed to open is caught here too.
    if (!(stream << bytes << std::flush)) throw std::runtime_error("cannot write " + file.string());
    return file.string();
}

void PickFriend(PhoneApp& app, const ModuleRequest& request, std::function<void(std::int64_t user)> picked) {
    std::vector<Prompt::Choice> friends = {{"Juniper", 2}, {"Basil", 3}, {"Marigold", 4}, {"Rowan", 1}};
    // A choice's `amount` carries a user number here, and `picked` receives it. User 3 does not
    // see the entry with amount 3, which leaves three friends.
    std::erase_if(friends, [&](const Prompt::Choice& choice) { return choice.amount == app.CurrentLaunch().user; });
    app.GetOverlays().Open({.kind = "friends",
                            .title = Say(app.CurrentLaunch().language, Words::kSendToFriend),
                            .choices = std::move(friends),
                            .declineText = Say(app.CurrentLaunch().language, Words::kCancel),
                            .accepted = std::move(picked),
                            .declined = request.Cancellation()});
}

void SendPostcard(PhoneApp& app, const ModuleRequest& request) {
    // The id is copied before the dialog opens, so a request without one throws at once and the
    // user is asked nothing.
    PickFriend(app, request, [&app, request, id = request.Data().at("id")](std::int64_t user) {
        const ServerCall call{.method = "POST",
                              .path = "/v2/api/game/postcard/send",
                              .parameters = {{"game", app.CurrentLaunch().game}, {"id", id}, {"userId", user}}};
        app.Server().Call(call, [&app, request](const ServerReply& reply) { Relay(app, request, reply); });
    });
}

}  // namespace

void HandleSharingRequests(PhoneApp& app) {
    using Request = const ModuleRequest&;
    app.Handle("permissionAlbum", [](Request request) { request.Succeed({{"granted", 1}}); });
    app.Handle("saveToPhotoAlbum",
               [&app](Request request) { request.Succeed({{"path", StorePicture(app, request)}}); });
    app.Handle("shareImage", [&app](Request request) {
        // `StorePicture` throws on an empty picture or a failed write, so neither the success
        // reply nor the toast happens then.
        request.Succeed({{"path", StorePicture(app, request)}});
        app.GetOverlays().ShowToast(Say(app.CurrentLaunch().language, Words::kPictureShared));
    });
    app.Handle("selectShareUser", [&app](Request request) {
        PickFriend(app, request, [request](std::int64_t user) { request.Succeed({{"userId", user}}); });
    });
    app.Handle("sharePostcard", [&app](Request request) { SendPostcard(app, request); });
}

}  // namespace KilnHost
