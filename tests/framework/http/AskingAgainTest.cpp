/*
 * Lets downloads fail in many ways against the sandbox server and counts the requests, to show how
 * often a file is asked for again. Ask starts a group of three attempts; when the group fails, its
 * callback asks AskingAgain for a pause and registers a timer that calls Ask once more, until no
 * pause is given. A network failure allows three groups before the asking stops, a refusal just
 * one. The last test checks the pauses by themselves.
 */
#include "framework/http/AskingAgain.h"

#include "framework/scheduling/TimerManager.h"
// After the timers, whose `Action` the test's namespaces would make ambiguous.
#include "HttpClientTest.h"

namespace KavriFramework {
namespace {

using Group = DownloadCollection;
using Kind = Group::EFileType;
using Via = Group::EConnectType;

/// How a server fails a file.
enum class Failure {
    Status500,
    Missing,
    EndlessHops,
    EmptyLocation,
    ClosedPort,
    Huge,
    HugeRedirect,
    EndlessRedirect,
    FatHeads,
    LongTrailer,
    Downgrade,
    Junk
};

// isRefused marks failures that are final, where asking again would bring the same answer.
struct Failing {
    const char* name;
    Failure failure;
    Kind kind = Kind::Text;
    bool isRefused = false;
};

/// A screen that downloads one file as a group of three attempts, as every caller does, and asks for it again as its
/// `AskingAgain` says.
class AskingAgainForAFile : public HttpClientTest {
protected:
    void TearDown() override {
        // These downloads fail on purpose, so their errors are taken before the base class tears
        // down.
        TakeErrors();
        HttpClientTest::TearDown();
    }

    void Ask(const std::string& url, Kind kind, Via via) {
        // Each group gets a new item, and keeping them all in the list lets Requests add up the
        // attempts after a group has been cleared.
        const auto item = std::make_shared<Group::DownloadData>(url, kind, "", via);
        items.push_back(item);
        const auto finish = [this, url, kind, via](const Group::CollectionPtr& group) {
            if (group->IsAllSuccess(false)) return;
            // Reads the failure from the group, so it has to come before Clear. Without a pause no
            // timer is registered and the chain ends here.
            const std::optional<Seconds> pause = asking.AfterFailure(group);
            group->Clear();
            if (pause)
                TimerManager::Register("asking again", *pause, [this, url, kind, via] { Ask(url, kind, via); }, true);
        };
        Group::Instance()->DownloadParallel(finish, {item}, 1, {}, 3);
    }

    /// The requests for the file: the attempts of every group that asked for it.
    int Requests() const {
        int requests = 0;
        for (const auto& item : items) requests += item->ConnectCount();
        return requests;
    }

    /// The file's address, which the server fails so.
    std::string Address(Failure failure) {
        const auto faulty = [this](const std::string& path, FaultKind kind) {
            sandbox->SetFault({.path = path, .kind = kind});
            return Https(path);
        };
        const auto redirect = [this](const std::string& path, std::function<std::string(const std::string&)> to) {
            // The route is called after this function has returned, so it keeps its own copy of
            // the target function.
            return Route(path, [to](const KilnSandbox::Request& request) {
                return KilnSandbox::Response{.status = 302, .headers = {{"Location", to(request.path)}}};
            });
        };
        switch (failure) {
            case Failure::Status500: return faulty("/500", FaultKind::Status);
            case Failure::Missing: return Https("/missing");
            case Failure::EndlessHops:
                // Every hop leads to a new address, /hops/0 to /hops/00 to /hops/000, so the chain
                // does not return to an address it has been to.
                return redirect("/hops/", [this](const std::string& path) { return Https(path + "0"); }) + "0";
            case Failure::EmptyLocation: return faulty("/empty", FaultKind::EmptyRedirect);
            case Failure::ClosedPort: return ClosedUrl() + "file";
            case Failure::Huge: return faulty("/huge", FaultKind::Huge);
            case Failure::HugeRedirect: return faulty("/huge-redirect", FaultKind::HugeRedirect);
            case Failure::EndlessRedirect: return faulty("/endless-redirect", FaultKind::EndlessRedirect);
            case Failure::FatHeads: return faulty("/fat", FaultKind::FatRedirect);
            case Failure::LongTrailer: return faulty("/trailer", FaultKind::Trailer);
            case Failure::Downgrade: return redirect("/down", [this](const std::string&) { return Http("/plain"); });
            // The server delivers this file as asked; the failure comes when its bytes are decoded
            // as a picture.
            case Failure::Junk: Serve("/junk.png", "junk"); return Https("/junk.png");
        }
        return {};
    }

    AskingAgain asking;
    Group::DownloadItems items;
};

TEST_F(AskingAgainForAFile, AfterAFailureOfTheNetworkAFewTimesAMinuteAndOnceRefusedNoMore) {
    const Failing failures[] = {
        {"status 500", Failure::Status500},
        {"status 404", Failure::Missing},
        {"too many redirects", Failure::EndlessHops},
        {"a redirect with an empty Location", Failure::EmptyLocation},
        {"a closed port", Failure::ClosedPort},
        {"a body over its limit", Failure::Huge, Kind::Text, true},
        {"a redirect's huge body", Failure::HugeRedirect, Kind::Text, true},
        {"a redirect's endless body", Failure::EndlessRedirect, Kind::Text, true},
        {"redirects whose heads are over their limit", Failure::FatHeads, Kind::Text, true},
        {"a trailer longer than curl takes", Failure::LongTrailer, Kind::Text, true},
        {"a redirect from https to http", Failure::Downgrade, Kind::Text, true},
        {"a picture that does not decode", Failure::Junk, Kind::Texture2D, true},
    };
    for (const Via via : {Via::KilnWebRequest, Via::HttpTask}) {
        for (const Failing& failing : failures) {
            SCOPED_TRACE(fmt::format("{} through {}", failing.name, EnumName(via)));
            // Each case starts with fresh pauses and a count of zero.
            asking = AskingAgain();
            items.clear();
            Ask(Address(failing.failure), failing.kind, via);
            // The network's: three groups, the second asked for 2 s after the first ended and the third 4 s after it.
            // A refusal: one group, whose attempts wait 2 s and 4 s.
            RunFor(failing.isRefused ? 5.5 : 3.5);
            EXPECT_EQ(Requests(), failing.isRefused ? 2 : 3);
            RunFor(failing.isRefused ? 1 : 4);
            EXPECT_EQ(Requests(), failing.isRefused ? 3 : 6);
            RunFor(60);
            // Nine is three groups of three attempts. The long wait shows that nothing more
            // follows.
            EXPECT_EQ(Requests(), failing.isRefused ? 3 : 9) << "in a minute";
            EXPECT_EQ(items.back()->IsRefused(), failing.isRefused);
            EXPECT_FALSE(asking.MayTry());

            // The player comes back.
            asking.Reset();
            // Uses the known address, since Address would set up the fault anew. The items are
            // kept, so the count goes on from 3 or 9, and one more group makes at least 6 or 12.
            Ask(items.back()->Url, failing.kind, via);
            RunFor(8);
            EXPECT_GE(Requests(), failing.isRefused ? 6 : 12);
            // Removes a timer that may still be waiting, then gives running attempts time to end,
            // so that no late request falls into the next case.
            TimerManager::UnRegister("asking again");
            RunFor(30);
            sandbox->SetFault({.path = "/"});
        }
    }
}

TEST(AskingAgainPauses, DoubleFromTheFirstPauseUpToAMinute) {
    AskingAgain asking(20);
    // The first pause is twice the 20 given, the second would be 80 and is cut to 60, and the
    // third failure gets none.
    EXPECT_EQ(asking.AfterFailure(false), 40);
    EXPECT_EQ(asking.AfterFailure(false), 60);
    EXPECT_EQ(asking.AfterFailure(false), std::nullopt);
    asking.Reset();
    EXPECT_TRUE(asking.MayTry());
    // A refusal ends the asking at once, even though Reset has just restored all the tries.
    EXPECT_EQ(asking.AfterFailure(true), std::nullopt);
    EXPECT_FALSE(asking.MayTry());
}

}  // namespace
}  // namespace KavriFramework
