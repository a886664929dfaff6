/*
 * Turns a protobuf message into a short text for logs, with the debug string as fallback when the
 * JSON conversion fails.
 */
#include "gateway/MessageText.h"

#include <google/protobuf/util/json_util.h>

#include "auth/auth.pb.h"
#include "platform/base/Strings.h"

namespace KavriFramework {

std::string ToMessageText(const ProtoMessage& message) {
    if (const auto* request = dynamic_cast<const auth::AuthRequest*>(&message); request && !request->token().empty()) {
        // Clearing happens on a copy, so the caller's request keeps its token. The copy's empty
        // token ends the recursion.
        auth::AuthRequest withoutToken = *request;
        withoutToken.clear_token();
        return ToMessageText(withoutToken);
    }
    std::string text;
    if (!google::protobuf::util::MessageToJsonString(message, &text).ok()) text = message.ShortDebugString();
    return Kiln::Strings::Excerpt(text);
}

}  // namespace KavriFramework
