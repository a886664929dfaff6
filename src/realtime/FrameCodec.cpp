/*
 * Converts commands to JSON and JSON to replies. Writing walks each message's descriptor through
 * protobuf reflection, so a new field of a handled type needs no code here. Reading takes three
 * steps whose order matters: lift the payloads that are raw JSON objects out of the frame, let
 * protobuf parse what remains, then put the lifted texts into the finished message.
 */
#include "realtime/FrameCodec.h"

#include <map>
#include <optional>

#include <google/protobuf/util/json_util.h>
#include <nlohmann/json.hpp>

#include "platform/base/Json.h"
#include "platform/base/Strings.h"

namespace KavriFramework {
namespace {

using google::protobuf::FieldDescriptor;
using Kiln::Json;
using Kiln::JsonWriter;
using AnyMessage = google::protobuf::Message;

// Declared ahead because the writers call one another. The recursion ends at scalars and at absent
// messages, which are written as null and not entered.
void WriteMessage(JsonWriter& writer, const AnyMessage& message);

std::string PropertyName(const FieldDescriptor& field) {
    const std::string& name = field.camelcase_name();
    // Only the first letter changes: `sub_refresh` has the camel-case name `subRefresh` and is
    // written as `SubRefresh`.
    return Kiln::Strings::ToUpper(name.substr(0, 1)) + name.substr(1);
}

/// A command's only map is from channels to messages. Sorted, as the client adds them.
void WriteMap(JsonWriter& writer, const AnyMessage& owner, const FieldDescriptor& field) {
    // Reflection presents a map as repeated key/value entries in no fixed order. The pointers
    // refer into `owner`, which must not change while they are in use.
    std::map<std::string, const AnyMessage*> entries;
    for (int index = 0; index < owner.GetReflection()->FieldSize(owner, &field); ++index) {
        const AnyMessage& entry = owner.GetReflection()->GetRepeatedMessage(owner, &field, index);
        entries[entry.GetReflection()->GetString(entry, field.message_type()->map_key())] =
            &entry.GetReflection()->GetMessage(entry, field.message_type()->map_value());
    }
    writer.BeginObject();
    for (const auto& [key, value] : entries) WriteMessage(writer.Key(key), *value);
    writer.EndObject();
}

void WriteField(JsonWriter& writer, const AnyMessage& owner, const FieldDescriptor& field) {
    const google::protobuf::Reflection& read = *owner.GetReflection();
    // Must come before the switch: a map field also has a message type, and the default branch's
    // `HasField` and `GetMessage` may not be called on a repeated field.
    if (field.is_map()) return WriteMap(writer, owner, field);
    switch (field.type()) {
        case FieldDescriptor::TYPE_UINT32: writer.Unsigned(read.GetUInt32(owner, &field)); break;
        case FieldDescriptor::TYPE_UINT64: writer.Unsigned(read.GetUInt64(owner, &field)); break;
        case FieldDescriptor::TYPE_INT32: writer.Integer(read.GetInt32(owner, &field)); break;
        // Written as its number, not its name.
        case FieldDescriptor::TYPE_ENUM: writer.Integer(read.GetEnumValue(owner, &field)); break;
        case FieldDescriptor::TYPE_BOOL: writer.Bool(read.GetBool(owner, &field)); break;
        case FieldDescriptor::TYPE_STRING: writer.Text(read.GetString(owner, &field)); break;
        case FieldDescriptor::TYPE_BYTES:
            writer.BeginArray();
            // `unsigned char` keeps bytes above 127 positive: 0xFF is written as 255, where a
            // signed char would give -1. The text "Hi" becomes [72,105].
            for (const unsigned char byte : read.GetString(owner, &field)) writer.Unsigned(byte);
            writer.EndArray();
            break;
        default:
            // `HasField` tells an absent message from an empty one: the first becomes null, the
            // second an object with all its fields. The cast to void gives both branches the same
            // type.
            read.HasField(owner, &field) ? WriteMessage(writer, read.GetMessage(owner, &field)) : void(writer.Null());
    }
}

void WriteMessage(JsonWriter& writer, const AnyMessage& message) {
    writer.BeginObject();
    for (int index = 0; index < message.GetDescriptor()->field_count(); ++index) {
        const FieldDescriptor& field = *message.GetDescriptor()->field(index);
        WriteField(writer.Key(PropertyName(field)), message, field);
    }
    writer.EndObject();
}

/// Where a reply may hold a raw JSON object in place of Base64. Members of the frame and fields share these names.
enum EReplyJsonType {
    result,
    push_data,
    push_pub_data,
    push_message_data,
    push_subscribe_data,
    push_connect_data,
    connect_data,
    subscribe_data,
    rpc_data,
};
using PayloadPath = std::vector<const char*>;
// The order must match `EReplyJsonType`, because `ConvertJsonToReply` uses the enumerator as an
// index: `rpc_data` is 8, and entry 8 is {"rpc", "data"}. A new place must go into both at the
// same position.
const std::pair<EReplyJsonType, PayloadPath> kPayloadPlaces[] = {
    {result, {"result"}},
    {push_data, {"push", "data"}},
    {push_pub_data, {"push", "pub", "data"}},
    {push_message_data, {"push", "message", "data"}},
    {push_subscribe_data, {"push", "subscribe", "data"}},
    {push_connect_data, {"push", "connect", "data"}},
    {connect_data, {"connect", "data"}},
    {subscribe_data, {"subscribe", "data"}},
    {rpc_data, {"rpc", "data"}},
};

// `holder` follows one step behind `value`: for {"push", "pub", "data"} they end at `pub` and
// `data`, so that the payload can be erased from its parent.
std::optional<std::string> TakePayload(Json& frame, const PayloadPath& path) {
    Json* holder = nullptr;
    Json* value = &frame;
    for (const char* name : path) {
        const auto member = value->find(name);
        // A payload given as a string also stops here and stays in the frame, for protobuf to
        // decode as Base64.
        if (member == value->end() || !member->is_object()) return std::nullopt;
        holder = std::exchange(value, &*member);
    }
    // The text must be made before the erase, which destroys what `value` points to.
    std::string text = Kiln::DumpJson(*value, true);
    holder->erase(path.back());
    return text;
}

void PutPayload(Protocol::Reply& reply, const PayloadPath& path, std::string text) {
    AnyMessage* holder = &reply;
    for (const char* name : path) {
        const FieldDescriptor* field = holder->GetDescriptor()->FindFieldByName(name);
        // The first field that is not a message ends the walk and takes the text. Every name in
        // the path must exist in the descriptor, as `field` is used unchecked.
        if (!field->message_type()) return holder->GetReflection()->SetString(holder, field, std::move(text));
        // Creates the message if it is absent, and otherwise keeps the fields already parsed into
        // it.
        holder = holder->GetReflection()->MutableMessage(holder, field);
    }
}

}  // namespace

std::string FrameCodec::SerializeCommand(const Protocol::Command& cmd) {
    JsonWriter writer;
    WriteMessage(writer, cmd);
    return writer.Take();
}

Protocol::Reply FrameCodec::ConvertJsonToReply(std::string_view json) {
    Json frame = Kiln::ParseJson(json);
    // `TakePayload` looks up members by name from the top of the frame, so anything but an object
    // is refused first.
    Kiln::JsonRead::RequireObject(frame);
    std::map<EReplyJsonType, std::string> payloads;
    for (const auto& [place, path] : kPayloadPlaces) {
        if (auto text = TakePayload(frame, path)) payloads[place] = std::move(*text);
    }
    Protocol::Reply reply;
    // Parses the frame without the lifted objects, which protobuf would refuse in a bytes field.
    // For {"rpc":{"data":{"a":1}}} it sees {"rpc":{}}, and the text of {"a":1} is added below.
    if (!google::protobuf::util::JsonStringToMessage(Kiln::DumpJson(frame), &reply).ok()) {
        throw Kiln::JsonError("the frame is no reply");
    }
    for (auto& [place, text] : payloads) PutPayload(reply, kPayloadPlaces[place].second, std::move(text));
    return reply;
}

}  // namespace KavriFramework
