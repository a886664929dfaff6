/*
 * Gives reply handlers one path on which a failed or unreadable reply ends as a line in the log.
 */
#include "games/quillon/postcards/PostcardReplies.h"

#include "framework/extensions/DebugManager.h"

namespace QuillonApp {

void ReadOrLog(const HttpReply& reply, std::string_view failure, std::string_view unreadable,
               FunctionRef<void()> read) {
    if (!reply.success)
        return DebugManager::Log(fmt::format(fmt::runtime(failure), fmt::arg("result", Strings::Excerpt(reply.data))));
    try {
        read();
    } catch (const std::exception& error) {
        const std::string message = error.what();
        // The stack is what follows the message and one more character, so a 3-character message
        // cuts 4. The min keeps substr from throwing when the text is shorter than that.
        const std::string text = DebugManager::FailureText();
        DebugManager::LogError(fmt::format(fmt::runtime(unreadable), fmt::arg("result", Strings::Excerpt(reply.data)),
                                           fmt::arg("message", message),
                                           fmt::arg("stack", text.substr(std::min(message.size() + 1, text.size())))));
    }
}

}  // namespace QuillonApp
