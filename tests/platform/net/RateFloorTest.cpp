#include <functional>
#include <optional>

#include "NetTest.h"
#include "platform/net/RateWindow.h"
#include "platform/net/TransferTime.h"

namespace Kiln::Testing {
namespace {

using namespace testing;
using KilnSandbox::Fault;
using KilnSandbox::FaultKind;
using KilnSandbox::Request;
using KilnSandbox::Response;

/// Far more than a slow link brings while a case runs.
const std::string kLargeBody(1 << 20, 'x');

class RateFloor : public NetTest {
protected:
    struct Ending {
        HttpEnding ending;
        Seconds after;
        std::size_t bodyBytes;
    };

    Ending Time(HttpRequest request, Seconds most) {
        const Seconds start = Clock::Now();
        HttpTransfer transfer(std::move(request));
        EXPECT_TRUE(RunUntil([&] { return transfer.IsDone(); }, most));
        return {transfer.Result().ending, Clock::Now() - start, transfer.Result().body.size()};
    }
};

// None of these trips its stall time-out, and each would run for minutes in all: the floor ends them, after its window
// of 20 s. Every redirect is a hop of its own, and the window goes on over them; their bodies, which are thrown away,
// move nothing that a stall time-out sees, so that case has none.
TEST_F(RateFloor, AnExchangeThatMovesLessThanTheFloorEndsAfterItsWindowWhateverItsTimeOuts) {
    const std::string file = Serve("/slow/file", kLargeBody);
    // Each redirect's body of three bytes drips for 18 s before the next hop begins.
    const std::string chain = Route("/slow/hop/", [](const Request& request) {
        return Response{.status = 302, .body = "abc", .headers = {{"Location", request.path + "x"}}};
    });
    const struct {
        const char* name;
        std::string url;
        Fault fault;
        Seconds stallTimeout;
    } cases[] = {
        {"a byte every 9 s", file, {.kind = FaultKind::Drip, .value = 9}, 10},
        {"half the floor", file, {.kind = FaultKind::Throttle, .value = 512}, 10},
        {"redirects of 18 s each", chain + "x", {.kind = FaultKind::Drip, .value = 9}, 0},
    };
    for (const auto& [name, url, fault, stallTimeout] : cases) {
        SCOPED_TRACE(name);
        Fault onPath = fault;
        onPath.path = "/slow";
        sandbox->SetFault(onPath);
        const Ending ended = Time({.url = url, .timeout = 1000, .stallTimeout = stallTimeout}, 60);
        EXPECT_EQ(ended.ending, HttpEnding::TimedOut);
        EXPECT_THAT(ended.after, AllOf(Ge(19.99), Lt(21.5)));
    }
}

// 1.5 KB/s, what each of ten downloads gets on a 2G link, is slow, but above the floor.
TEST_F(RateFloor, ALinkAboveTheFloorKeepsItsExchangeForAsLongAsItTakes) {
    const std::string body(100 << 10, 'x');
    const std::string url = Serve("/slow/file", body);
    sandbox->SetFault({.path = "/slow", .kind = FaultKind::Throttle, .value = 1536});
    const Ending ended = Time({.url = url, .timeout = 1000, .stallTimeout = 10}, 100);
    EXPECT_EQ(std::tie(ended.ending, ended.bodyBytes), std::tuple(HttpEnding::Completed, body.size()));
    EXPECT_THAT(ended.after, AllOf(Gt(60), Lt(70)));
}

// The floor reads what a transfer reports that it has moved: what it sends counts as what it receives does, and the
// next hop of a 307, which sends the body again, reports its upload from nothing, as the floor's count takes it.
TEST_F(RateFloor, ATransferReportsWhatItSendsOnEachHop) {
    const std::string body(300 << 10, 'u');
    const std::string sent =
        Route("/sent", [](const Request& request) { return Response{.body = std::to_string(request.body.size())}; });
    const std::string again =
        Route("/again", [](const Request&) { return Response{.status = 307, .headers = {{"Location", "/sent"}}}; });
    for (const std::string& url : {sent, again}) {
        HttpTransfer transfer({.url = url, .method = "POST", .body = body});
        ASSERT_TRUE(RunToTheEnd(transfer));
        EXPECT_EQ(transfer.Result().body, std::to_string(body.size())) << url;
        EXPECT_EQ(transfer.Progress().uploadedBytes, body.size()) << url;
    }
}

/// Where a transfer stands after its nth check of the floor.
using Progression = std::function<HttpProgress(int check)>;

/// When the floor, checked as a transfer checks it, first fails; none within a minute.
std::optional<Seconds> FirstFailure(const Progression& progression) {
    constexpr Seconds kCheckEvery = TransferTime::kFloorWindow / 16;
    RateWindow floor(0);
    for (int check = 1; check * kCheckEvery <= 60; ++check) {
        if (!floor.Holds(check * kCheckEvery, progression(check))) return check * kCheckEvery;
    }
    return std::nullopt;
}

/// The floor's bytes of each check's share of the window; 1 KB/s.
constexpr std::uint64_t kShare = TransferTime::kFloorBytes / 16;

// A link exactly at the floor keeps its transfer; what it moves counts up and down alike, and the next hop of a 307,
// which sends the body again, counts its upload from nothing, as curl does.
TEST(RateFloorCount, HoldsForALinkAtTheFloorWhicheverWayItsBytesGo) {
    const auto downloaded = [](std::uint64_t bytes) { return HttpProgress{.downloadedBytes = bytes}; };
    const auto uploaded = [](std::uint64_t bytes) { return HttpProgress{.uploadedBytes = bytes}; };
    constexpr int kFirstHopChecks = 8;
    const struct {
        const char* name;
        Progression progression;
        std::optional<Seconds> failsAt;
    } cases[] = {
        {"downloading at the floor", [&](int check) { return downloaded(check * kShare); }, std::nullopt},
        {"a byte short of it", [&](int check) { return downloaded(check * kShare - 1); }, 20},
        {"uploading at the floor", [&](int check) { return uploaded(check * kShare); }, std::nullopt},
        {"up and down, half each",
         [&](int check) {
             return HttpProgress{.uploadedBytes = check * kShare / 2, .downloadedBytes = check * kShare / 2};
         },
         std::nullopt},
        {"a 307 that sends its body again",
         [&](int check) { return uploaded((check <= kFirstHopChecks ? check : check - kFirstHopChecks) * kShare); },
         std::nullopt},
    };
    for (const auto& [name, progression, failsAt] : cases) EXPECT_EQ(FirstFailure(progression), failsAt) << name;
}

}  // namespace
}  // namespace Kiln::Testing
