/*
 * Checks how messages are sent to listeners by name: who hears a dispatch that changes the list,
 * what stays after the game is left, what happens when a listener disposes the tree, and how
 * parameters are read. Listeners made by Noting add their mark to `heard`, so one string shows
 * both who was called and in what order.
 */
#include "framework/messaging/MessageCenter.h"

#include "framework/FrameworkTest.h"

namespace KavriFramework {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

class Messages : public FrameworkTest {
protected:
    // The mark is added before `then` runs, so a listener that throws or disposes the tree still
    // counts as heard. An empty Action may be called and does nothing.
    MessageEvent Noting(char mark, Action then = {}) {
        return [this, mark, then](const Message&) {
            heard += mark;
            then();
        };
    }
    static Ref<MessageCenter> Center() { return MessageCenter::Instance(); }

    std::string heard;
};

TEST_F(Messages, EachListenerThatIsStillRegisteredHearsADispatchOnce) {
    const MessageEvent removed = Noting('x');
    MessageEvent first;
    // During the dispatch this listener leaves and rejoins, removes x and adds d. It is not heard
    // a second time, x is skipped, and d is still reached, hence "abcd". The throwing listener,
    // added twice, is heard and logged once.
    first = Noting('a', [&] {
        Center()->RemoveListener("Go", first);
        Center()->RemoveListener("Go", removed);
        Center()->AddListener("Go", first);
        Center()->AddListener("Go", Noting('d'));
    });
    const MessageEvent throwing = Noting('b', [] { throw std::runtime_error("boom"); });
    for (const auto& listener : {first, throwing, removed, Noting('c'), throwing})
        Center()->AddListener("Go", listener);

    Center()->SendMessage("Go", this);

    EXPECT_EQ(heard, "abcd");
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("MessageCenter DoMessageDispatcher() Go error:boom\n")));
}

TEST_F(Messages, TheKeepFlagBelongsToTheName) {
    Center()->AddListener("Kept", Noting('a'));
    // The flag comes with the second listener, yet the first, added without it, is kept as well.
    Center()->AddListener("Kept", Noting('b'), true);
    Center()->AddListener("Dropped", Noting('x'));
    LeaveGame();
    for (const char* name : {"Kept", "Dropped"}) Center()->SendMessage(name, this);
    EXPECT_EQ(heard, "ab");
}

TEST_F(Messages, AListenerMayDisposeTheTreeDuringTheDispatch) {
    // Held here and not fetched again, so that the later calls reach the disposed center, where
    // they must have no effect.
    const auto center = Center();
    center->AddListener("Quit", Noting('a', [&] { root->Dispose(true); }), true);
    center->AddListener("Quit", Noting('x'));
    center->SendMessage("Quit", this);
    center->AddListener("Late", Noting('y'));
    center->SendMessage("Late", this);
    Frames(2);
    EXPECT_EQ(heard, "a");
    EXPECT_FALSE(center);
}

TEST_F(Messages, OnlyAValueOfTheWrongTypeIsLogged) {
    Center()->AddListener("Page", [&](const Message& message) {
        // Starts at 9 to show that a failed read overwrites it with 0.
        int number = 9;
        EXPECT_FALSE(message.TryGetParamAt(5, number));
        EXPECT_EQ(number, 0);
        EXPECT_EQ(message.GetParamSafeAt<int>(-1), std::nullopt);
        EXPECT_EQ(message.GetParamSafeAt<int>(0), 3);
        EXPECT_EQ(message.GetParamSafeAt<std::string>(1), "text");
        EXPECT_EQ(message.GetParamSafeAt<bool>(0), std::nullopt);
        EXPECT_EQ(message.GetContentSafe<int>(), 0);
    });
    // The first value after the sender is the content, so parameter 0 is 3 and parameter 1 is
    // "text". Indexes 5 and -1 are out of range and log nothing; reading 3 as bool and the content
    // `true` as int each log an error.
    Center()->SendMessage("Page", this, true, 3, "text");
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("Get Page Message Param bool at 0 exception: "),
                                          StartsWith("Get Page Message Content int exception: ")));
}

}  // namespace
}  // namespace KavriFramework
