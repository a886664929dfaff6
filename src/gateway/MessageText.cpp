#include "gateway/MessageText.h"

#include <google/protobuf/util/json_util.h>

#include "auth/auth.pb.h"

namespace KavriFramework {

std::string ToMessageText(const ProtoMessage& message) {
    if (const auto* request = dynamic_cast<const auth::AuthRequest*>(&message); request && !request->token().empty()) {
        auth::AuthRequest withoutToken = *request;
        withoutToken.clear_token();
        return ToMessageText(withoutToken);
    }
    std::string text;
    return google::protobuf::util::MessageToJsonString(message, &text).ok() ? text : message.ShortDebugString();
}

}  // namespace KavriFramework
