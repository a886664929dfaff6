/*
 * Carries work to the thread pool and its failure back to the waiting coroutine, as the text of
 * the exception.
 */
#include "platform/packages/PoolWork.h"

#include "platform/base/Completion.h"
#include "platform/base/Threads.h"

namespace Kiln {

Task<> OnPool(std::function<void()> work) {
    // Shared, because the work may outlive this coroutine's frame.
    const auto failure = std::make_shared<std::optional<std::string>>();
    const Completion<> done;
    ThreadPool::Run(
        [failure, work = std::move(work)] {
            try {
                work();
            } catch (const std::exception& error) {
                *failure = error.what();
            }
        },
        [done] { done.Set(); });
    co_await done;
    if (*failure) throw std::runtime_error(**failure);
}

}  // namespace Kiln
