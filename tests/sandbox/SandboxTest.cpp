/*
 * Sends requests to a running sandbox server and checks its replies: tokens and signatures, state
 * and ports over restarts, served files, injected faults, and generated pictures and sound. JSON
 * services are reached through the fixture's `Call`, files through `Fetch`. Tests that need other
 * options change `sandboxOptions` first and then call `StartSandbox`. `PictureOf`, `FramesOf` and
 * `CountOf` judge a body by its bytes, not by its name.
 */
#include <sndfile.h>
#include <nlohmann/json.hpp>

#include "platform/base/Files.h"

#include "platform/net/NetTest.h"
#include "sandbox/Credentials.h"
#include "sandbox/services/Accounts.h"
#include "sandbox/services/Analytics.h"

namespace KilnSandbox {
namespace {

using namespace testing;
using Kiln::HttpRequest;
using Kiln::HttpResult;
using Kiln::Path;
namespace Files = Kiln::Files;

class SandboxServer : public Kiln::Testing::NetTest {
protected:
    Json Call(const std::string& target, const std::string& token, const std::string& json = {}) {
        // An empty `json` makes this a GET without a body; to POST without parameters, pass `{}`.
        HttpRequest request{
            .url = Https(target), .method = json.empty() ? "GET" : "POST", .headers = {{"authorize-token", token}}};
        if (!json.empty()) request.SetJsonBody(json);
        return Json::parse(Fetch(request).body);
    }
};

/// Width and height, from a baseline JPEG file's frame header.
/// The kind and size of a picture file, as its header gives them.
std::string PictureOf(std::string_view file) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and spoil the
    // numbers built from them. `at` throws when the file is too short.
    const auto byte = [&](std::size_t offset) { return static_cast<unsigned char>(file.at(offset)); };
    // Reads a big-endian number: the bytes 0x02 0xD0 give 2 * 256 + 208 = 720.
    const auto number = [&](std::size_t offset, int bytes) {
        int value = 0;
        for (int index = 0; index < bytes; ++index) value = value << 8 | byte(offset + index);
        return value;
    };
    if (file.starts_with("\x89PNG")) {
        // The PNG signature takes 8 bytes, and the length and type of the first chunk another 8,
        // so its data starts at 16 with the width. The interlace method is the last of its 13
        // bytes.
        constexpr std::size_t kWidth = 16, kHeight = 20, kInterlace = 28;
        return fmt::format("{}PNG {} x {}", byte(kInterlace) ? "interlaced " : "", number(kWidth, 4),
                           number(kHeight, 4));
    }
    for (const auto& [frame, kind] : {std::pair{"\xFF\xC0", "JPEG"}, {"\xFF\xC2", "progressive JPEG"}}) {
        const std::size_t at = file.find(frame);
        // After the two marker bytes come a two-byte length and one byte of precision, then the
        // height at 5 and the width at 7: the height is stored first.
        if (at != std::string_view::npos) return fmt::format("{} {} x {}", kind, number(at + 7, 2), number(at + 5, 2));
    }
    return "neither";
}

TEST(SandboxSignature, MatchesAKnownDigest) {
    // The server tests sign with `SignatureOf` themselves, so they could not notice a change in
    // its result; this fixed digest does.
    EXPECT_EQ(SignatureOf({{"id", "7"}, {"game", "Quillon"}}, "1700000000", "0123456789abcdef0123456789abcdef"),
              "d0321a00712971afef19b7127226b311");
}

TEST_F(SandboxServer, RefusesBadTokensAndSignatures) {
    HttpRequest login{.url = Https("/test/api/login"), .method = "POST"};
    EXPECT_EQ(Fetch(login).status, 400);
    login.SetFormBody({{"userId", "12"}});
    const std::string token = Fetch(login).body;
    EXPECT_THAT(token, StartsWith("MTIs")) << "\"12,\"";

    // Three bytes make four Base64 characters, so the user id and its comma fill exactly the first
    // four. Replacing them names another user and leaves the rest as it was made for user 12.
    const std::string otherUsersId = "MTMs" + token.substr(4);
    for (const std::string& bad : {std::string(), std::string("junk"), otherUsersId, token + "A"}) {
        EXPECT_EQ(Call("/api/user/wallet", bad)["errno"], kBadToken) << bad;
    }

    const std::string signature =
        "&_time=5&_sign=" + SignatureOf({{"amount", "7"}}, "5", Kiln::Settings::RequireText("signKeys/test"));
    // Refused in turn: no signature, a signature made for another amount, and a POST whose amount
    // stands unsigned in the URL.
    EXPECT_EQ(Call("/api/user/recharge?amount=7", token)["errno"], kBadSignature);
    EXPECT_EQ(Call("/api/user/recharge?amount=8" + signature, token)["errno"], kBadSignature);
    EXPECT_EQ(Call("/api/user/recharge?amount=8", token, "{}")["errno"], kBadSignature);
    const Json accepted = Call("/api/user/recharge?amount=7" + signature, token);
    // The starting 10'000 plus 7, so the refused calls have added nothing.
    EXPECT_EQ(accepted["data"]["gold"], 10'007);
    EXPECT_NEAR(accepted["serverTimeMs"].get<double>(), WallMs(), 20);
}

TEST_F(SandboxServer, KeepsStateOverARestartAndUndoesAFailedCall) {
    const std::string token = sandbox->TokenFor(1);
    sandbox->With([](Context& context) {
        context.Api("/buy-two", [&context](const Request& request) {
            // The first debit leaves 4000 of the 10'000, so the second one fails. The call must
            // then be undone as a whole, or the first 6000 would stay lost.
            context.Get<Accounts>().Debit(request.user, 6000);
            return Json(context.Get<Accounts>().Debit(request.user, 6000));
        });
    });
    EXPECT_EQ(Call("/buy-two", token)["errno"], kNotEnoughGold);
    EXPECT_EQ(Call("/api/user/recharge", token, R"({"amount":-5})")["errno"], kBadParameter);
    EXPECT_EQ(Call("/api/user/recharge", token, R"({"amount":5})")["errno"], 0);
    EXPECT_EQ(Call("/api/app/event", "", R"({"events":[1]})")["errno"], 0);

    StartSandbox();
    Restart();
    // 10'000 + 5: both the undoing of `/buy-two` and the accepted recharge have outlived the
    // restart.
    EXPECT_EQ(Call("/api/user/wallet", token)["data"]["gold"], 10'005);
    sandbox->With(
        [](Context& context) { EXPECT_EQ(Json(context.Get<Analytics>().Envelopes()).dump(), R"([{"events":[1]}])"); });
}

TEST_F(SandboxServer, KeepsItsPortsOverARestartUnlessTheyAreInUse) {
    // A copy, since the sandbox it comes from is replaced by the next line.
    const Addresses first = sandbox->GetAddresses();
    StartSandbox();
    EXPECT_EQ(sandbox->GetAddresses().https, first.https);
    EXPECT_EQ(sandbox->GetAddresses().http, first.http);

    // The same options while the first sandbox still holds its ports, so the rival has to take
    // others.
    const Sandbox rival(sandboxOptions);
    EXPECT_NE(rival.GetAddresses().https, first.https);
}

TEST_F(SandboxServer, ServesNothingOutsideItsFolder) {
    // Shows that files do get served, even with a space in the path; otherwise the 404s below
    // would prove nothing.
    EXPECT_EQ(Fetch({.url = Serve("/Bundles/a b", "inside")}).body, "inside");
    Kiln::Files::Write(folder / "served-too" / "secret", "outside");
    // The link lies inside the served folder and its path has no `..`, so only following it shows
    // that it leads out.
    std::filesystem::create_symlink(folder / "served-too" / "secret", sandboxOptions.servedFolder / "link");
    const std::string absolute = "/" + (folder / "served-too" / "secret").string();
    // `%2f` becomes a slash only on decoding, after a check of the raw path would have passed. The
    // absolute path starts with two slashes, so it is still absolute once one is taken off. `%00`
    // would end a C string at the existing `a b`. Folders get a 404 too, not a listing.
    for (const std::string& path : {"/..%2fserved-too/secret", "/Bundles%2f..%2f..%2fsandbox/settings.json",
                                    absolute.c_str(), "/link", "/Bundles", "/Bundles/a b%00.png", "/"}) {
        EXPECT_EQ(Fetch({.url = Https(path)}).status, 404) << path;
    }
}

TEST_F(SandboxServer, FaultsHitTheirPrefixAsOftenAsToldAndAreLogged) {
    const std::string url = Serve("/dir/file", "0123456789");
    // One request is let through, the next two fail, and the fourth succeeds again. The query in
    // the URL does not keep the prefix from matching.
    sandbox->SetFault({.path = "/dir", .kind = FaultKind::Status, .times = 2, .value = 503, .skip = 1});
    for (const int status : {200, 503, 503, 200}) EXPECT_EQ(Fetch({.url = url + "?q"}).status, status);

    sandbox->SetFault({.path = "/dir/file", .kind = FaultKind::Corrupt});
    EXPECT_THAT(Fetch({.url = url}).body, AllOf(SizeIs(10), Ne("0123456789")));
    sandbox->SetFault({.path = "/dir", .kind = FaultKind::None});
    sandbox->SetFault({.path = "/", .kind = FaultKind::Delay, .times = 1, .value = 3});
    const double start = Kiln::Clock::Now();
    EXPECT_EQ(Fetch({.url = url}).body, "0123456789");
    EXPECT_NEAR(Kiln::Clock::Now() - start, 3, 0.05);

    sandbox->SetFault({.path = "/", .kind = FaultKind::Stall});
    // The reply never comes, so the client gives up after a second; the result does not matter
    // here, only the log entry with status 0.
    Fetch({.url = url, .timeout = 1});
    std::vector<int> statuses;
    for (const LoggedRequest& request : sandbox->TakeRequests()) {
        EXPECT_EQ(request.path, "/dir/file");
        statuses.push_back(request.status);
    }
    // Four from the status fault, then the corrupted, the delayed and the stalled request. The
    // first two of those still count as 200.
    EXPECT_THAT(statuses, ElementsAre(200, 503, 503, 200, 200, 200, 0));
    EXPECT_THROW(sandbox->SetFault({.kind = FaultKind::Status, .value = 7}), std::invalid_argument);
}

TEST_F(SandboxServer, CanServeThePostcardsPicturesAtTheLargestSizeAndLeavesOtherFilesAlone) {
    const auto fetch = [&](const std::string& path) { return Fetch({.url = Https(path)}); };
    sandboxOptions.servedFolder.clear();
    StartSandbox();
    // Kept to compare with the same file once large pictures are on: only pictures may change.
    const std::string snippet = fetch("/quillon/postcards/101_snippet.mp3").body;
    EXPECT_EQ(PictureOf(fetch("/quillon/postcards/101.jpg").body), "JPEG 720 x 720");

    sandboxOptions.largePostcardPictures = true;
    StartSandbox();
    EXPECT_EQ(PictureOf(fetch("/quillon/postcards/101.jpg").body), "progressive JPEG 4096 x 4096");
    // A PNG under a .jpg name, so a reader has to go by the content.
    EXPECT_EQ(PictureOf(fetch("/quillon/postcards/101_small.jpg").body), "interlaced PNG 4096 x 4096");
    EXPECT_EQ(PictureOf(fetch("/quillon/postcards/series1.jpg").body), "JPEG 4096 x 4096");
    EXPECT_EQ(fetch("/quillon/postcards/101_snippet.mp3").body, snippet);
    EXPECT_EQ(fetch("/quillon/postcards/missing.jpg").status, 404);
}

/// Frames of sound in an Ogg file, as the sound library reads it; -1 when it cannot.
sf_count_t FramesOf(const std::filesystem::path& file, SF_INFO& info) {
    // `info` must be zeroed by the caller, because the library expects a format of 0 when opening
    // for reading. It is filled in here and stays valid after the close.
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    if (!sound) return -1;
    sf_close(sound);
    return info.frames;
}

std::size_t CountOf(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    // Searching on from `at + 1` also counts overlapping matches: "aa" occurs twice in "aaa".
    for (std::size_t at = text.find(part); at != text.npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST_F(SandboxServer, HostileBodiesAreWhatTheirKindSays) {
    const std::string url = Serve("/hostile/file", "plain");
    const auto fetch = [&](FaultKind kind, std::optional<double> value) {
        // The fault is used up by the one fetch that follows, so each kind starts without remains
        // of the one before.
        sandbox->SetFault({.path = "/hostile", .kind = kind, .times = 1, .value = value});
        return Fetch({.url = url});
    };

    // The envelopes are made piece by piece, and their pieces end within members and within the padding.
    const Json keys = Json::parse(fetch(FaultKind::Keys, 123'456).body);
    EXPECT_EQ(keys["errno"], 0);
    EXPECT_EQ(keys["data"].size(), 123'456U);
    // The last key with five digits; the next has six, so the length of a member changes here.
    EXPECT_EQ(keys["data"]["k99999"], 99'999);
    EXPECT_EQ(keys["data"]["k123455"], 123'455);
    EXPECT_EQ(Json::parse(fetch(FaultKind::Keys, 1).body)["data"], Json({{"k0", 0}}));

    const HttpResult large = fetch(FaultKind::Large, 1 << 20);
    EXPECT_EQ(large.body.size(), 1U << 20);
    // The value is the size of the whole body. The envelope around the padding takes 40 bytes,
    // which leaves 1'048'536 for the padding.
    EXPECT_EQ(Json::parse(large.body)["data"]["pad"], std::string((1 << 20) - 40, 'p'));
    // A size below those 40 bytes gives the envelope with empty padding, not an error.
    EXPECT_EQ(fetch(FaultKind::Large, 0).body, R"({"errno":0,"error":"","data":{"pad":""}})");

    // A chunked body ends at its trailer, after which the connection serves the next reply; the default trailer is
    // longer than a client takes.
    EXPECT_EQ(fetch(FaultKind::Trailer, 100).body, "short");
    EXPECT_EQ(fetch(FaultKind::Trailer, std::nullopt).isTooLong, true);

    // Markers begin with 0xFF, which the entropy-coded data never holds unstuffed.
    const std::string picture = fetch(FaultKind::Scans, 64).body;
    EXPECT_EQ(PictureOf(picture), "progressive JPEG 64 x 64");
    // 0xFF 0xDA starts a scan, so this counts the scans of the picture.
    EXPECT_EQ(CountOf(picture, "\xFF\xDA"), 97U);

    const Path sound = folder / "silence.ogg";
    Files::Write(sound, fetch(FaultKind::Silence, 60).body);
    SF_INFO info{};
    // A frame holds one sample for each channel, so a minute is 2'880'000 frames whether mono or
    // stereo.
    EXPECT_EQ(FramesOf(sound, info), 60 * 48'000);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.format, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    EXPECT_LT(Files::Size(sound).value_or(0), 16U << 10);

    // The long bodies are counted as they arrive; the endless one until the client has had enough.
    auto received = std::make_shared<std::uint64_t>(0);
    const auto counting = [&](std::uint64_t enough) {
        *received = 0;
        // The client's own limit is lifted, so only the sink ends the transfer, by throwing. The
        // sink shares ownership of the counter, which thus lives as long as the request does.
        return HttpRequest{.url = url, .maxBodyBytes = UINT64_MAX, .sink = [received, enough](std::string_view piece) {
                               if ((*received += piece.size()) > enough) throw std::runtime_error("enough");
                           }};
    };
    sandbox->SetFault({.path = "/hostile", .kind = FaultKind::Huge, .times = 1, .value = 40 << 20});
    EXPECT_TRUE(Fetch(counting(UINT64_MAX)).IsSuccess());
    EXPECT_EQ(*received, 40U << 20);
    sandbox->SetFault({.path = "/hostile", .kind = FaultKind::Endless, .times = 1});
    // The sink throws on the first piece that takes the count past 67'108'864 bytes, and the
    // client reports the transfer as broken.
    EXPECT_EQ(Fetch(counting(64 << 20)).ending, Kiln::HttpEnding::Broken);
    EXPECT_GT(*received, 64U << 20);

    // The faults above were set for one request each, so the file itself is served again.
    EXPECT_EQ(Fetch({.url = url}).body, "plain");
    // Zero is refused for `Keys`, though `Large` takes it above.
    EXPECT_THROW(sandbox->SetFault({.path = "/", .kind = FaultKind::Keys, .value = 0}), std::invalid_argument);
    EXPECT_THROW(sandbox->SetFault({.path = "/", .kind = FaultKind::Large, .value = 1e9}), std::invalid_argument);
}

}  // namespace
}  // namespace KilnSandbox
