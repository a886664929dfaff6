/*
 * Treats an input as the raw TCP stream of the gateway, cuts it into frames, and hands each
 * payload to a client and to the message parser. The stream is read twice with different cuts,
 * which must give the same payloads. The fixture's start precedes the creation of the client,
 * which then serves all inputs.
 */
#include <google/protobuf/stubs/logging.h>

#include "fuzz/Fuzzer.h"
#include "gateway/MessageText.h"
#include "gateway/PlexorClient.h"
#include "gateway/Services.h"
#include "gateway/transport/Transporter.h"
#include "support/RuntimeTest.h"

namespace Kiln::Testing {
namespace {

using namespace KavriFramework;

// Registers the message parsers, without which `ParseMessage` would know no codes, and makes the
// receiving method callable from the fuzzer.
class OpenClient : public PlexorClient {
public:
    OpenClient() : PlexorClient("fuzzed", 0) { AutoParser::Regist(*this); }
    using PlexorClient::OnReciveDataEvent;
};

/// The payloads of a TCP stream that arrives `step` bytes at a time.
std::vector<std::string> Payloads(std::string_view stream, std::size_t step) {
    std::vector<std::string> payloads;
    const auto keep = [&](const std::string& payload) {
        payloads.push_back(payload);
        return true;
    };
    Transporter transporter;
    // An empty input gives a `step` of 0, but the loop then ends before its first turn. The last
    // piece may be shorter than `step`, as `substr` stops at the end.
    for (std::size_t at = 0; at < stream.size(); at += step) {
        if (transporter.Receive(stream.substr(at, step), keep)) break;
    }
    return payloads;
}

std::string PushFrame(int service, int code, const std::string& body) {
    plexor::Reply reply;
    reply.set_service_code(service);
    reply.set_code(code);
    reply.set_data(body);
    return Transporter::Frame(reply.SerializeAsString());
}

class GatewayFrames : public FuzzerIn<RuntimeTest> {
public:
    // Two seeds join two frames, so that a cut also falls near a border between frames.
    std::vector<std::string> Seeds() override {
        const std::string keepAlive = Transporter::Frame("");
        return {PushFrame(cluster::AUTH, auth::AUTH_REPLY, "\x08\x01"),
                PushFrame(cluster::HALL, hall::PING_RESULT, "\x08\x07") + keepAlive,
                PushFrame(cluster::ROOM, room::EVENTS_NOTIFY, "\x0a\x02\x08\x01") +
                    PushFrame(cluster::ROOM, room::CHAT_NOTIFY, "\x08\x01\x12\x02\x08\x01")};
    }

private:
    bool Take(const std::string& input) override {
        const std::vector<std::string> payloads = Payloads(input, input.size());
        // Pieces of 3 bytes split headers and payloads alike, which tests what `Transporter` keeps
        // between calls.
        Require(payloads == Payloads(input, 3), "the frames do not depend on how the stream was cut");
        bool accepted = false;
        for (const std::string& payload : payloads) {
            client->OnReciveDataEvent(payload);
            // One readable push is enough to accept the stream. `|=` does not stop early, so the
            // later payloads are read as well.
            accepted |= ReadPush(payload);
        }
        return accepted;
    }

    bool ReadPush(const std::string& payload) {
        plexor::Reply reply;
        if (!reply.ParseFromString(payload)) return false;
        std::unique_ptr<ProtoMessage> message;
        try {
            message = client->ParseMessage(reply.service_code(), reply.code(), reply.data());
        } catch (const std::exception&) {
            return false;
        }
        // Stands outside the `try`: a message that parsed must also convert to text, and an
        // exception here is a finding.
        if (message) ToMessageText(*message);
        return message != nullptr;
    }

    // Mutes protobuf's own complaints about malformed input for as long as the fuzzer lives.
    google::protobuf::LogSilencer silencer;
    std::shared_ptr<OpenClient> client = std::make_shared<OpenClient>();
};

}  // namespace

std::unique_ptr<Fuzzer> Fuzzer::Create() {
    return std::make_unique<GatewayFrames>();
}

}  // namespace Kiln::Testing
