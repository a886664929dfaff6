/*
 * Counts failures, spaces the next try further out after each, and stops for good at a refusal or
 * when the tries are used up.
 */
#include "framework/http/AskingAgain.h"

#include <algorithm>
#include <cmath>

namespace KavriFramework {

std::optional<Seconds> AskingAgain::AfterFailure(const DownloadCollection::CollectionPtr& group) {
    const auto isRefusedItem = [](const DownloadCollection::DownloadPtr& item) { return item->IsRefused(); };
    // A null group counts as a failure of the network.
    return AfterFailure(group && std::ranges::any_of(group->DownloadList(), isRefusedItem));
}

std::optional<Seconds> AskingAgain::AfterFailure(bool isRefusal) {
    ++failures;
    isRefused |= isRefusal;
    if (!MayTry()) return std::nullopt;
    // `failures` is raised already, so a `firstPause` of 1 gives 2 s, then 4 s; the third failure
    // returned above.
    const Seconds pause = std::min(firstPause * std::exp2(failures), kLongestPause);
    nextTry = Clock::Now() + pause;
    return pause;
}

bool AskingAgain::IsDue() const {
    return MayTry() && Clock::Now() >= nextTry;
}

bool AskingAgainByAddress::IsDue(const std::string& url) const {
    // An address has an entry only after a failure.
    const auto asking = askings.find(url);
    return asking == askings.end() || asking->second.IsDue();
}

}  // namespace KavriFramework
