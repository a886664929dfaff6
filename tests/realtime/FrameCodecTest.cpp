/*
 * Checks the JSON codec in both directions without a connection. The first test serializes a
 * command and looks for pieces of its text; the second parses one reply and reads its payloads
 * back.
 */
#include "realtime/FrameCodec.h"

#include <gmock/gmock.h>

#include "realtime/Records.h"

namespace KavriFramework {
namespace {

using testing::HasSubstr;

TEST(FrameCodec, MapsNestedMessagesAndLargeNumbersAreWrittenWhole) {
    Protocol::Command command;
    (*command.mutable_connect()->mutable_subs())["窯\"\n"].set_recover(true);
    *command.mutable_history()->mutable_since() = StreamPosition{UINT64_MAX, "e"}.ToProto<Protocol::StreamPosition>();
    command.mutable_ping();
    const std::string frame = FrameCodec::SerializeCommand(command);
    // The key keeps its non-ASCII character while its quote and line break are escaped, and unset
    // fields are written with their defaults.
    EXPECT_THAT(frame, HasSubstr(R"("Subs":{"窯\"\n":{"Channel":"","Token":"","Recover":true,"Epoch":"",)"));
    // A double would round this offset to 18446744073709551616. `Ping` is empty, so `mutable_ping`
    // alone makes it present.
    EXPECT_THAT(frame, HasSubstr(R"("Since":{"Offset":18446744073709551615,"Epoch":"e"},"Reverse":false},"Ping":{},)"));
}

TEST(FrameCodec, EachPlaceOfARawPayloadFillsItsOwnField) {
    const Protocol::Reply reply = FrameCodec::ConvertJsonToReply(
        R"({"result":{"n":0},"push":{"data":{"n":1},"pub":{"data":{"n":2}},"message":{"data":{"n":3}},)"
        R"("subscribe":{"data":{"n":4}},"connect":{"data":{"n":5}}},"connect":{"data":{"n":6}},)"
        R"("subscribe":{"data":{"n":7}},"rpc":{"data":{"n":8}},"presence_stats":{"numUsers":1}})");
    const Protocol::Push& push = reply.push();
    int number = 0;
    for (const std::string& payload :
         {reply.result(), push.data(), push.pub().data(), push.message().data(), push.subscribe().data(),
          push.connect().data(), reply.connect().data(), reply.subscribe().data(), reply.rpc().data()}) {
        // The numbers follow the order of the list, so two swapped fields fail. `{"n":0}` comes
        // back spread over lines, indented by two spaces.
        EXPECT_EQ(payload, "{\n  \"n\": " + std::to_string(number++) + "\n}");
    }
    EXPECT_EQ(reply.presence_stats().num_users(), 1U);
}

}  // namespace
}  // namespace KavriFramework
