/*
 * Tests the module through its C interface: create, deliver, frame and destroy, with result codes
 * for misuse. Delivered texts wait until a frame hands them, in order, to the object whose name
 * they carry; Inbox stands there and records what arrives. Delivering works from any thread, while
 * other calls belong to the thread that created the module. A text over the limit is not handed
 * on, but its receiver gets its length, both ends and the ids of awaited requests found in it.
 */
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <utility>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "framework/bridge/PendingHttpRequests.h"
#include "kiln/kiln.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/Log.h"
#include "platform/engine/scene/SceneObject.h"
#include "support/TempFolder.h"

namespace Kiln {
namespace {

using namespace testing;

class CApi : public Test {
protected:
    // Ends the module of a test that left it alive. Other tests come here with a null pointer or a
    // module already destroyed, so the result is not checked.
    void TearDown() override { kiln_destroy(module); }

    Testing::TempFolder folder;
    Path builtIn = Testing::BuildFolder() / "content/builtin";
    // Holds bare pointers into folder and builtIn, which must therefore be declared above it:
    // members are initialised in the order of their declaration.
    kiln_config config{.persistent_folder = folder.Get().c_str(),
                       .built_in_folder = builtIn.c_str(),
                       .audio = KILN_AUDIO_NONE,
                       .no_graphics = 1,
                       .on_call = [](void*, const char*, const char*) { return 0; }};
    kiln_module* module = nullptr;
};

TEST_F(CApi, WrongAndOutOfOrderCallsGiveErrorCodes) {
    EXPECT_EQ(kiln_create(nullptr, &module), KILN_INVALID_ARGUMENT);
    EXPECT_EQ(kiln_frame(nullptr, KILN_DRAW_ALWAYS, nullptr), KILN_INVALID_ARGUMENT);
    ASSERT_EQ(kiln_create(&config, &module), KILN_OK);

    kiln_module* second = nullptr;
    // One module may live at a time in a process; the first goes on unharmed.
    EXPECT_EQ(kiln_create(&config, &second), KILN_INVALID_STATE);
    EXPECT_EQ(kiln_resize(module, 0, 10), KILN_INVALID_ARGUMENT);
    EXPECT_EQ(kiln_deliver(module, "AppBridge", nullptr, ""), KILN_INVALID_ARGUMENT);
    std::thread([&] { EXPECT_EQ(kiln_pause(module), KILN_INVALID_STATE); }).join();

    // Begins as KILN_OK, so the check below also fails if the callback never ran. Destroying from
    // inside a frame is refused, and the frame itself still ends well.
    kiln_result fromInside = KILN_OK;
    FrameLoop::On(FramePhase::Update).Add([&] { fromInside = kiln_destroy(module); });
    EXPECT_EQ(kiln_frame(module, KILN_DRAW_ALWAYS, nullptr), KILN_OK);
    EXPECT_EQ(fromInside, KILN_INVALID_STATE);

    EXPECT_EQ(kiln_destroy(module), KILN_OK);
    EXPECT_EQ(kiln_frame(module, KILN_DRAW_ALWAYS, nullptr), KILN_INVALID_ARGUMENT);
    std::thread([&] { EXPECT_EQ(kiln_deliver(module, "AppBridge", "M", "{}"), KILN_INVALID_ARGUMENT); }).join();
}

TEST_F(CApi, ABadSettingsFileIsNamedAndLeavesNoModuleBehind) {
    const Path settings = folder / "settings.json";
    config.settings_file = settings.c_str();
    // The first text breaks off and the second is sound JSON but no object; both must fail.
    for (const char* text : {"{\"key\":", "[]"}) {
        Files::Write(settings, text);
        EXPECT_EQ(kiln_create(&config, &module), KILN_FAILED);
        EXPECT_THAT(kiln_last_error(), HasSubstr("settings.json"));
    }
    Files::Write(settings, "{}");
    // Had a failed create left a module alive, this one would give KILN_INVALID_STATE.
    EXPECT_EQ(kiln_create(&config, &module), KILN_OK);
}

struct Inbox : Component {
    bool OnHostCall(const std::string& /*method*/, const std::string& text) override {
        texts.push_back(text);
        return true;
    }
    bool OnRefusedHostCall(const std::string& /*method*/, const RefusedHostText& text) override {
        refused.push_back(text);
        return true;
    }
    std::vector<std::string> texts;
    std::vector<RefusedHostText> refused;
};

TEST_F(CApi, TwentyLivesInOneProcessEachTakeTextsFromAnotherThread) {
    for (int life = 0; life < 20; ++life) {
        ASSERT_EQ(kiln_create(&config, &module), KILN_OK);
        const Ref<Inbox> inbox = SceneObject::Create("Inbox")->AddComponent<Inbox>();
        inbox->Host().MakePersistent();
        std::thread sender([&] {
            for (const char* text : {"1", "2"}) kiln_deliver(module, "Inbox", "Take", text);
        });
        for (int frame = 0; frame < 5; ++frame) kiln_frame(module, KILN_DRAW_WHEN_CHANGED, nullptr);
        sender.join();
        // The sender may finish after the fifth frame, so one more frame after the join takes what
        // is left.
        kiln_frame(module, KILN_DRAW_WHEN_CHANGED, nullptr);
        EXPECT_THAT(inbox->texts, ElementsAre("1", "2"));
        ASSERT_EQ(kiln_destroy(module), KILN_OK);
        // The reference turns false once the module has destroyed its objects.
        EXPECT_FALSE(inbox);
    }
}

TEST_F(CApi, ATextOfMoreThanHalfAMegabyteIsRefusedUnreadWithOneErrorLine) {
    ASSERT_EQ(kiln_create(&config, &module), KILN_OK);
    const Ref<Inbox> inbox = SceneObject::Create("Inbox")->AddComponent<Inbox>();
    inbox->Host().MakePersistent();
    std::vector<std::string> errors;
    const Log::Listener listener = [&errors](const LogEntry& entry) {
        if (entry.level >= LogLevel::Error) errors.emplace_back(entry.message);
    };
    Log::AddListener(listener);
    // The limit itself, 524,288 bytes, is still accepted; one more byte is refused. Delivering
    // answers KILN_OK for both, so the host does not learn of the refusal from the code.
    const std::string longest(512 << 10, 'x');
    for (const std::string& text : {std::string("short"), longest + "y", longest})
        EXPECT_EQ(kiln_deliver(module, "Inbox", "Take", text.c_str()), KILN_OK);
    kiln_frame(module, KILN_DRAW_WHEN_CHANGED, nullptr);
    // The second frame is needed: "short" and the longest text together are 5 bytes more than one
    // frame reads.
    kiln_frame(module, KILN_DRAW_WHEN_CHANGED, nullptr);
    Log::RemoveListener(listener);
    EXPECT_THAT(inbox->texts, ElementsAre("short", SizeIs(512 << 10)));
    EXPECT_THAT(errors, ElementsAre("Refused the host's call of Take on Inbox: its text of 524289 bytes is longer "
                                    "than 524288 bytes"));
    // Its receiver is told, with the ends of the text, where a reply's id can be found.
    ASSERT_THAT(inbox->refused, SizeIs(1));
    EXPECT_EQ(inbox->refused[0].length, 524289U);
    EXPECT_EQ(inbox->refused[0].start, std::string(1024, 'x'));
    EXPECT_EQ(inbox->refused[0].end, std::string(1023, 'x') + "y");
}

// An error text of any length may come before a reply's id, and members of its data after it; of the ids, those of
// the requests that wait for replies are kept, and no others.
TEST_F(CApi, ARefusedTextCarriesTheIdsOfItsCallbackIdMembersThatNameAwaitedRequestsWhereverTheyLie) {
    ASSERT_EQ(kiln_create(&config, &module), KILN_OK);
    const Ref<Inbox> inbox = SceneObject::Create("Inbox")->AddComponent<Inbox>();
    inbox->Host().MakePersistent();
    // Nothing passes this object to the module: its ids count as awaited simply because they are
    // in it, and for as long as they are.
    KavriFramework::PendingHttpRequests pending;
    for (const char* id : {"middle", "nested", "39", "never named"}) pending.emplace(id, {});
    // Two of these, 614,400 bytes, pass the limit. An id placed between them lies outside both
    // ends of 1024 bytes that the receiver gets, so the whole text has to be searched.
    const std::string third(300 << 10, 'x');
    std::string many;
    // Forty ids of which just the last is awaited: the 39 before it must not crowd it out.
    for (int id = 0; id < 40; ++id) many += fmt::format(R"("callbackId":"{}",)", id);
    for (const std::string& text :
         {R"({"errno":7,"error":")" + third + R"(","callbackId" : "middle","data":{"pad":")" + third + R"("}})",
          R"({"errno":7,"error":")" + third + R"(","callbackId":7,"data":{"callbackId":"nested","pad":")" + third +
              R"(","callbackId":")" + std::string(65, 'i') + R"("}})",
          "{" + many + R"("pad":")" + third + third + R"("})"})
        ASSERT_EQ(kiln_deliver(module, "Inbox", "Take", text.c_str()), KILN_OK);
    kiln_frame(module, KILN_DRAW_WHEN_CHANGED, nullptr);
    ASSERT_THAT(inbox->refused, SizeIs(3));
    EXPECT_THAT(inbox->refused[0].callbackIds, ElementsAre("middle"));
    // The outer id is the number 7 and the last one is awaited by nobody; the one within data
    // counts although it is nested.
    EXPECT_THAT(inbox->refused[1].callbackIds, ElementsAre("nested"));
    EXPECT_THAT(inbox->refused[2].callbackIds, ElementsAre("39"));
}

// Once its reply has come, or its bridge has gone, a request is awaited no more: a refused text that names it is not
// taken for its reply.
TEST_F(CApi, ARefusedTextCarriesNoIdOfARequestAnsweredOrForgotten) {
    ASSERT_EQ(kiln_create(&config, &module), KILN_OK);
    const Ref<Inbox> inbox = SceneObject::Create("Inbox")->AddComponent<Inbox>();
    inbox->Host().MakePersistent();
    KavriFramework::PendingHttpRequests pending;
    for (const char* id : {"answered", "awaited"}) pending.emplace(id, {});
    EXPECT_TRUE(pending.extract("answered"));
    // A temporary, destroyed at the end of this statement, and its id is forgotten with it.
    KavriFramework::PendingHttpRequests().emplace("forgotten", {});
    const std::string text = R"({"callbackId":"answered","callbackId":"forgotten","callbackId":"awaited","pad":")" +
                             std::string(600 << 10, 'x') + R"("})";
    ASSERT_EQ(kiln_deliver(module, "Inbox", "Take", text.c_str()), KILN_OK);
    kiln_frame(module, KILN_DRAW_WHEN_CHANGED, nullptr);
    ASSERT_THAT(inbox->refused, SizeIs(1));
    EXPECT_THAT(inbox->refused[0].callbackIds, ElementsAre("awaited"));
}

// A reply that the host hands over on a network thread of its own may arrive as the player leaves. Under the thread
// sanitizer, any touch of what the module frees, outside the lock that tells that it lives, is reported.
TEST_F(CApi, ALongTextFromAnotherThreadRacesNoDestroy) {
    const std::string reply = R"({"callbackId":"awaited","pad":")" + std::string(600 << 10, 'p') + R"("})";
    for (int round = 0; round < 40; ++round) {
        ASSERT_EQ(kiln_create(&config, &module), KILN_OK);
        // Stays in scope until the thread is joined, as the refused replies are searched for its
        // ids.
        KavriFramework::PendingHttpRequests pending;
        pending.emplace("awaited", {});
        std::atomic<int> delivered = 0;
        std::atomic<bool> isOver = false;
        // The thread takes its own copy of the pointer, because the member is set to null below
        // while it runs.
        std::thread host([&, live = module] {
            while (!isOver) {
                kiln_deliver(live, "AppBridge", "OnHttpRequestCallback", reply.c_str());
                ++delivered;
            }
        });
        while (delivered == 0) std::this_thread::yield();
        // The wait above makes sure that deliveries are under way. They go on during the destroy
        // and after it, until isOver is set, and their results are ignored because they change on
        // the way.
        ASSERT_EQ(kiln_destroy(std::exchange(module, nullptr)), KILN_OK);
        isOver = true;
        host.join();
    }
}

TEST_F(CApi, AFrameReadsAboutHalfAMegabyteOfTextsAndLeavesTheRestInOrderForTheNext) {
    ASSERT_EQ(kiln_create(&config, &module), KILN_OK);
    const Ref<Inbox> inbox = SceneObject::Create("Inbox")->AddComponent<Inbox>();
    inbox->Host().MakePersistent();
    const std::string quarter(256 << 10, 'q');
    const std::string longest(512 << 10, 'x');
    for (const std::string& text : {std::string("a"), quarter, quarter, longest, std::string("b"), std::string("c")})
        ASSERT_EQ(kiln_deliver(module, "Inbox", "Take", text.c_str()), KILN_OK);
    std::vector<std::size_t> lengthsByFrame;
    for (int frame = 0; frame < 4; ++frame) {
        kiln_frame(module, KILN_DRAW_WHEN_CHANGED, nullptr);
        lengthsByFrame.push_back(inbox->texts.size());
    }
    // The counts add up. Frame 1 reads "a" and a quarter, 262,145 bytes; the next quarter would
    // make 524,289, one too many. Frame 2 reads that quarter, frame 3 the longest text, which
    // fills it alone, and frame 4 the last two.
    EXPECT_THAT(lengthsByFrame, ElementsAre(2, 3, 4, 6));
    EXPECT_THAT(inbox->texts, ElementsAre("a", SizeIs(256 << 10), SizeIs(256 << 10), SizeIs(512 << 10), "b", "c"));
}

#if !__has_feature(address_sanitizer) && !__has_feature(thread_sanitizer)
// By default glibc raises its threshold for separate mappings when a mapped block is freed: after
// 8 MiB, a block of 1 MiB would come from the heap. With a module created this must not happen.
// Sanitizers bring their own malloc, which these numbers do not describe.
TEST_F(CApi, AFreedLargeBlockDoesNotKeepTheNextOneInTheHeap) {
    constexpr std::size_t kPicture = 8 << 20;
    constexpr std::size_t kSmallerPicture = 1 << 20;
    ASSERT_EQ(kiln_create(&config, &module), KILN_OK);
    // The volatile pointers keep the compiler from dropping a malloc and free whose memory is not
    // used.
    void* volatile picture = std::malloc(kPicture);
    std::free(picture);

    // hblkhd is the number of bytes in separate mappings, read after the first block has gone.
    const std::size_t mapped = mallinfo2().hblkhd;
    void* volatile smaller = std::malloc(kSmallerPicture);
    EXPECT_GE(mallinfo2().hblkhd, mapped + kSmallerPicture) << "it should have a mapping of its own";
    std::free(smaller);
}
#endif

}  // namespace
}  // namespace Kiln
