/*
 * Posts JSON in a coroutine, so the caller's thread goes on while a transfer or a pause lasts.
 */
#include "framework/analytics/EnvelopePost.h"

#include "framework/http/HttpCommon.h"
#include "platform/net/HttpTransfer.h"

namespace KavriFramework {
namespace {

constexpr int kAttempts = 3;
constexpr Seconds kPauseBetweenAttempts = 1;

}  // namespace

Task<bool> PostWithRetries(Delegate<EnvelopePost()> beginAttempt, Delegate<void(const std::string&)> onFailure) {
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        if (attempt > 1) co_await Wait(kPauseBetweenAttempts);
        // Asked anew each time, so a URL set during the pause is used.
        EnvelopePost post = beginAttempt();
        HttpRequest request = RequestUse::kServerReply.Request(std::move(post.url), "POST");
        request.SetJsonBody(std::move(post.json));
        HttpTransfer transfer(std::move(request));
        co_await transfer.Done();
        if (transfer.Result().IsSuccess()) co_return true;
        // Heard before the pause, so the caller knows that no attempt is under way during it.
        onFailure(transfer.Result().error);
    }
    co_return false;
}

}  // namespace KavriFramework
