#include "sandbox/services/Samples.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "sandbox/Options.h"
#include "sandbox/StaticFiles.h"

namespace KilnSandbox {
namespace {

constexpr int kPortraitCount = 12;

Response Avatar(const std::filesystem::path& served, const Request& request) {
    const unsigned long user = std::strtoul(request.path.c_str() + request.path.rfind('/') + 1, nullptr, 10);
    return ServeFile(served, fmt::format("static/portraits/{}.png", user % kPortraitCount));
}

Response Echo(const Request& request) {
    return {.body = fmt::format("{} {} {}", request.method, request.path, request.body)};
}

Response EmojiPage(const Request& /*request*/) {
    constexpr std::pair<int, int> kBlocks[] = {{0x2600, 0x27BF}, {0x1F300, 0x1F6FF}, {0x1F900, 0x1FAFF}};
    std::string page = "<!doctype html><title>Emoji</title><p style='font-size:2em'>";
    for (const auto& [first, last] : kBlocks) {
        for (int character = first; character <= last; ++character) page += fmt::format("&#{}; ", character);
    }
    return {.body = page, .contentType = "text/html; charset=utf-8"};
}

}  // namespace

Samples::Samples(Context& context) {
    context.Route("/samples/user/avatar/", std::bind_front(Avatar, context.GetOptions().servedFolder));
    context.Route("/samples/echo/", Echo);
    context.Route("/samples/emoji", EmojiPage);

    const std::string secure = context.GetAddresses().https + "/samples";
    // A browser does not trust the sandbox's certificate.
    const std::string plain = context.GetAddresses().http + "/samples";
    context.Settings()["samples"] = {{"avatars", secure + "/user/avatar/"},
                                     {"echo", secure + "/echo/"},
                                     {"font", plain + "/latin.otf"},
                                     {"sound", plain + "/chime.wav"},
                                     {"emojiPage", plain + "/emoji"}};
}

}  // namespace KilnSandbox
