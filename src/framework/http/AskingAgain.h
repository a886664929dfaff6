#pragma once

#include <map>
#include <optional>
#include <string>

#include "framework/http/DownloadCollection.h"

namespace KavriFramework {

/// How a screen asks again for the files that a group of downloads failed to bring, once the group's own attempts
/// are used up. After a failure of the network it tries a few times in all, each time after a pause twice the one
/// before, up to a minute; once a file has been refused for itself (`DownloadData::IsRefused`) it tries no more. The
/// count holds for as long as the screen stays: the player's return to it, or a pull to retry, starts it over
/// (`Reset`). Reasons in docs/network.md. A value that the screen keeps; main thread only.
class AskingAgain {
public:
    /// The tries of one screen, the first included.
    static constexpr int kMostTries = 3;
    static constexpr Seconds kLongestPause = 60;

    /// `firstPause` is the pause before the download's own first retry; the first asking again waits twice as long.
    explicit constexpr AskingAgain(Seconds firstPause = DownloadCollection::_FAIL_RECONNECT_INTERVAL_SECONDS)
        : firstPause(firstPause) {}

    /// Counts a try that did not bring every file of `group` (null: nothing to download), which is read before it is
    /// cleared. The pause before the next try, or none when the screen tries no more.
    std::optional<Seconds> AfterFailure(const DownloadCollection::CollectionPtr& group);
    /// Likewise, for a try whose failure is known: a refusal of the file itself, or else one of the network.
    std::optional<Seconds> AfterFailure(bool isRefused);

    /// No refusal has come, and tries are left.
    bool MayTry() const { return !isRefused && failures < kMostTries; }
    /// `MayTry`, and the pause after the last failure is over, on `Clock`.
    bool IsDue() const;
    int Failures() const { return failures; }
    /// The player is back, or has asked to retry.
    void Reset() { *this = AskingAgain(firstPause); }

private:
    Seconds firstPause;
    int failures = 0;
    bool isRefused = false;
    Seconds nextTry = 0;
};

/// The `AskingAgain` of each address, for a screen that asks for a picture whenever it draws it, so that a picture
/// that failed is not asked for again at every redraw. Main thread only.
class AskingAgainByAddress {
public:
    /// Whether the screen may download the address now.
    bool IsDue(const std::string& url) const;
    void AfterFailure(const std::string& url, bool isRefused = false) { askings[url].AfterFailure(isRefused); }
    void AfterSuccess(const std::string& url) { askings.erase(url); }
    /// The player is back, or has asked to retry: every address may be asked for anew.
    void Reset() { askings.clear(); }

private:
    std::map<std::string, AskingAgain, std::less<>> askings;
};

}  // namespace KavriFramework
