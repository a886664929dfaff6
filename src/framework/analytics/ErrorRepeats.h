#pragma once

#include <functional>
#include <map>
#include <set>

#include "framework/analytics/EventReportManager.h"

// The error and log reporter's count of repeated error lines, which it reports once while their report waits.

namespace KavriFramework {

/// Knows which errors have a report waiting, and counts a repeat on that report wherever it waits: in the wait queue or
/// the failed queue, on its way to the server, or in the cache file. Main thread only.
class EventReportManager::ErrorRepeats {
public:
    /// The reporter's two queues, which outlive this.
    ErrorRepeats(const std::deque<WaitingReport>& waiting, const std::deque<WaitingReport>& failed);

    /// What tells one error line from another.
    static std::string KeyOf(std::string_view condition, std::string_view stackTrace);
    /// The key of the error line that an envelope reports; empty for any other, and for details too long to keep their
    /// form.
    static std::string KeyOf(const Envelope& envelope);
    /// Raises the "logCount" of an error report; details that were too long to travel whole are no longer counted.
    static void AddRepeats(const Envelope& envelope, std::int64_t repeats);
    /// A report of the repeats of an error that came while its report was on its way, and so may not have been counted.
    static Envelope RepeatsOf(const Envelope& sent, std::int64_t repeats);

    /// True when the error has no report waiting: the caller then reports it, and its repeats are counted from now on.
    /// False for a repeat, which is counted on the report that waits.
    bool Note(const std::string& key);
    /// The error has a report waiting again, one that was loaded or that has failed. Nothing for an empty key.
    void Keep(const std::string& key);
    /// Forgets an error that no report waits for anywhere, so that it is reported anew. Nothing for an empty key.
    void Forget(const std::string& key);

    /// From the first attempt to send a report of the key to the last, its repeats are counted aside.
    void BeginSending(std::string key);
    std::int64_t TakeSendingRepeats();
    /// Gives the repeats that have not been taken.
    std::int64_t EndSending();

    /// For saving the cache: counts, on the reports that the file holds, the repeats of their errors since it was
    /// written; empty when there are none.
    std::function<void(std::vector<Envelope>&)> CachedRepeatsCounter();
    /// Once the file holds `stored` and `unsent` have left memory: the repeats of what the file holds are counted for
    /// it, and the errors that the bounds dropped from it are forgotten.
    void OnCacheStored(const std::vector<Envelope>& stored, const std::vector<Envelope>& unsent);

    void Clear();

private:
    /// Where the report of an error waits.
    struct Place {
        enum class Kind { Nowhere, Queued, Sending, Cached };
        Kind kind = Kind::Nowhere;
        /// When queued.
        Envelope envelope;
    };
    /// The one place that knows where reports wait.
    Place Find(const std::string& key) const;

    const std::deque<WaitingReport>& m_waiting;
    const std::deque<WaitingReport>& m_failed;
    /// The keys of the error reports that wait, in either queue, on their way, or in the cache.
    std::set<std::string> m_stackTraceCahe;
    /// The error keys of the reports in the cache file, with the repeats counted since it was written.
    std::map<std::string, std::int64_t> m_cachedRepeats;
    /// Empty unless an error report is being sent.
    std::string m_sendingKey;
    /// Of its error, while it is being sent: they are reported after it when it arrives.
    std::int64_t m_sendingRepeats = 0;
};

}  // namespace KavriFramework
