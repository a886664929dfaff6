/*
 * Feeds arbitrary text to the decoder of the realtime channel's JSON frames, then passes the
 * decoded reply through the helpers that turn it into errors, events and a refresh delay. Only a
 * `JsonError` counts as a rejected input.
 */
#include "fuzz/Fuzzer.h"
#include "platform/base/Json.h"
#include "realtime/FrameCodec.h"
#include "realtime/Replies.h"

namespace Kiln::Testing {
namespace {

using namespace KavriFramework;

class ChannelFrames : public Fuzzer {
public:
    // Between them the seeds reach a connection, a subscription, an error and three kinds of push.
    // "{}" has none of these and must still be accepted.
    std::vector<std::string> Seeds() override {
        return {"{}",
                R"({"id":1,"connect":{"client":"c","expires":true,"ttl":60,"ping":25,"subs":{"a":{"offset":"3"}}}})",
                R"({"id":2,"subscribe":{"recoverable":true,"epoch":"e","offset":9,"publications":[{"data":"aGk="}]}})",
                R"({"id":3,"error":{"code":109,"message":"expired","temporary":true}})",
                R"({"push":{"channel":"table","pub":{"data":{"窯":[1,2.5,null]},"offset":4,"tags":{"a":"b"}}}})",
                R"({"push":{"channel":"table","join":{"info":{"user":"1","client":"c"}}}})",
                R"({"push":{"disconnect":{"code":3000,"reason":"shutdown"}}})"};
    }

    /// The client drops a frame for a `JsonError`, and expects no other failure.
    bool Feed(const std::string& input) override {
        try {
            const Protocol::Reply reply = FrameCodec::ConvertJsonToReply(input);
            // The helpers run whichever part the frame holds, so they must also cope with an
            // absent one. Their results are dropped, as what matters here is that they return.
            Replies::GetReplyError(reply);
            Replies::ToEvent(reply.subscribe());
            Replies::ToEvent(reply.push().pub());
            // The lifetime comes straight from the input, so it may be zero, negative or huge.
            Require(Replies::RefreshDelayMs(reply.connect().ttl()) >= 0, "a refresh is never due in the past");
            return true;
        } catch (const JsonError&) {
            return false;
        }
    }
};

}  // namespace

std::unique_ptr<Fuzzer> Fuzzer::Create() {
    return std::make_unique<ChannelFrames>();
}

}  // namespace Kiln::Testing
