#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/http/HttpCommon.h"
#include "platform/base/Completion.h"
#include "platform/base/Delegate.h"
#include "platform/base/Task.h"
#include "platform/base/Threads.h"

// How the HTTP clients make a picture or a sound of a downloaded body: on the pool, since a server's file may take
// seconds to decode, and never on the main thread.

namespace KavriFramework {

/// The size that a downloaded picture is decoded for: `drawn` where its caller knows it, and otherwise what its use
/// says (`RequestUse::undrawn`), within the whole screen for a use that says nothing.
inline PictureSize DrawnForUse(PictureSize drawn, const RequestUse& use) {
    if (drawn.IsKnown()) return drawn;
    return use.undrawn.IsKnown() ? use.undrawn : kScreenPictureSize;
}

/// What a body came to: the value, or the decoder's reason for refusing it.
template <class T>
struct Decoded {
    std::optional<T> value;
    std::string error;
};

/// Runs `decode` over `body` on the pool, and then `deliver` with the outcome on the main thread, through its queue. A
/// `deliver` whose owner has gone meanwhile is not called, and what was decoded is dropped. Main thread.
///
/// The outcomes that reach the main thread by one frame are delivered in request order, whichever finished first; one
/// still being decoded when a frame begins comes in a later frame, after those of later requests that were quicker.
/// That is all that callers need: each outcome goes to its own request's `deliver`, and none of them waits for another.
/// A seed still replays, since on the virtual clock a frame begins only once the pool has nothing left to run, so every
/// decode lands by the next frame. Holding a quick outcome back for a slow one would make a list's pictures wait for
/// its slowest, which a hostile file makes seconds.
template <class T>
void DecodeOnPool(std::shared_ptr<const std::string> body, std::function<T(std::string_view)> decode,
                  Kiln::Delegate<void(Decoded<T>&)> deliver) {
    const auto decoded = std::make_shared<Decoded<T>>();
    const auto job = [body = std::move(body), decode = std::move(decode), decoded] {
        try {
            decoded->value.emplace(decode(*body));
        } catch (const std::exception& failure) {
            decoded->error = failure.what();
        }
    };
    Kiln::ThreadPool::Run(job, [decoded, deliver = std::move(deliver)] { deliver(*decoded); });
}

/// The same for a routine, which goes on with the outcome. A routine that is stopped meanwhile ends at this wait.
template <class T>
Kiln::Task<Decoded<T>> DecodeOnPool(std::shared_ptr<const std::string> body,
                                    std::function<T(std::string_view)> decode) {
    const Kiln::Completion<std::shared_ptr<Decoded<T>>> done;
    DecodeOnPool<T>(std::move(body), std::move(decode),
                    [done](Decoded<T>& decoded) { done.Set(std::make_shared<Decoded<T>>(std::move(decoded))); });
    co_return std::move(*co_await done);
}

}  // namespace KavriFramework
