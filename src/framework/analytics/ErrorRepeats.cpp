/*
 * Decides whether an error line needs a report of its own or is a repeat, and counts a repeat
 * where its report waits. A set of keys answers the first question and Find the second. A report
 * in a queue has the count in its JSON raised at once; for one being sent or in the cache file,
 * repeats gather in counters that EventReportManager collects when the sending ends or the cache
 * is saved.
 */
#include "framework/analytics/ErrorRepeats.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/base/Clock.h"

namespace KavriFramework {
namespace {

/// A text of an error line as its report carries it, and so as the cache gives it back.
std::string AsReported(std::string_view text) {
    // The margin of kExcerptNoteBytes spares a text that is already an excerpt with its note, so
    // that the key read back from a report equals the key of the live line.
    return text.size() > Strings::kLongestText + Strings::kExcerptNoteBytes
               ? Strings::Excerpt(text, Strings::kLongestText)
               : std::string(text);
}

/// Changes the "logCount" of an error report; details that were too long to travel whole are no longer counted.
void ChangeCount(const EventReportManager::Envelope& envelope,
                 const std::function<std::int64_t(std::int64_t)>& change) {
    if (!envelope || envelope->events.empty()) return;
    std::string& text = envelope->events.front().details.text;
    std::optional<Json> details = TryParseJson(text);
    if (!details || !details->is_object()) return;
    const auto count = details->find("logCount");
    if (count == details->end() || !count->is_number_integer()) return;
    *count = change(count->get<std::int64_t>());
    text = DumpJson(*details);
}

}  // namespace

EventReportManager::ErrorRepeats::ErrorRepeats(const std::deque<WaitingReport>& waiting,
                                               const std::deque<WaitingReport>& failed)
    : m_waiting(waiting), m_failed(failed) {}

std::string EventReportManager::ErrorRepeats::KeyOf(std::string_view condition, std::string_view stackTrace) {
    return fmt::format("{}|{}", AsReported(condition), AsReported(stackTrace));
}

std::string EventReportManager::ErrorRepeats::KeyOf(const Envelope& envelope) {
    if (!envelope || envelope->events.empty()) return {};
    const EventData& event = envelope->events.front();
    if (event.event != EnumName(EventType::KilnErrorOrException)) return {};
    const std::optional<Json> details = TryParseJson(event.details.text);
    if (!details || !details->is_object()) return {};
    const auto condition = details->find("condition");
    const auto stackTrace = details->find("stackTrace");
    if (condition == details->end() || stackTrace == details->end() || !condition->is_string() ||
        !stackTrace->is_string())
        return {};
    return KeyOf(condition->get<std::string>(), stackTrace->get<std::string>());
}

void EventReportManager::ErrorRepeats::AddRepeats(const Envelope& envelope, std::int64_t repeats) {
    if (repeats != 0) ChangeCount(envelope, [repeats](std::int64_t count) { return count + repeats; });
}

EventReportManager::Envelope EventReportManager::ErrorRepeats::RepeatsOf(const Envelope& sent, std::int64_t repeats) {
    // A copy, so the envelope that was sent stays as it is. Its count is set, not raised: a report
    // sent with 5 and repeated twice meanwhile is followed by one with 2.
    const auto envelope = std::make_shared<EventReportData>(*sent);
    envelope->events.front().eventTime = Clock::WallMs();
    ChangeCount(envelope, [repeats](std::int64_t) { return repeats; });
    return envelope;
}

// The key must not be empty, because ordinary reports in the queues have an empty errorKey and
// would match. Keys from Note hold at least the "|", and Forget checks first.
EventReportManager::ErrorRepeats::Place EventReportManager::ErrorRepeats::Find(const std::string& key) const {
    if (!m_sendingKey.empty() && key == m_sendingKey) return {Place::Kind::Sending};
    for (const auto* queue : {&m_waiting, &m_failed}) {
        const auto waiting = std::ranges::find(*queue, key, &WaitingReport::errorKey);
        if (waiting != queue->end()) return {Place::Kind::Queued, waiting->envelope};
    }
    if (m_cachedRepeats.contains(key)) return {Place::Kind::Cached};
    return {};
}

bool EventReportManager::ErrorRepeats::Note(const std::string& key) {
    if (m_stackTraceCahe.insert(key).second) return true;
    switch (const Place place = Find(key); place.kind) {
        case Place::Kind::Sending: ++m_sendingRepeats; break;
        case Place::Kind::Queued: AddRepeats(place.envelope, 1); break;
        case Place::Kind::Cached: ++m_cachedRepeats[key]; break;
        // The key is known but its report has no place yet, as when the same line is logged while
        // KilnErrorListener is still inside Report. Answering false keeps the reporting of an
        // error from setting off another report of it.
        case Place::Kind::Nowhere: break;
    }
    return false;
}

void EventReportManager::ErrorRepeats::Keep(const std::string& key) {
    if (!key.empty()) m_stackTraceCahe.insert(key);
}

void EventReportManager::ErrorRepeats::Forget(const std::string& key) {
    // The caller takes the report out of its place first, or Find would still see it. Another
    // report of the same error keeps the key.
    if (!key.empty() && Find(key).kind == Place::Kind::Nowhere) m_stackTraceCahe.erase(key);
}

void EventReportManager::ErrorRepeats::BeginSending(std::string key) {
    m_sendingKey = std::move(key);
}

std::int64_t EventReportManager::ErrorRepeats::TakeSendingRepeats() {
    return std::exchange(m_sendingRepeats, 0);
}

std::int64_t EventReportManager::ErrorRepeats::EndSending() {
    m_sendingKey.clear();
    return TakeSendingRepeats();
}

std::function<void(std::vector<EventReportManager::Envelope>&)>
EventReportManager::ErrorRepeats::CachedRepeatsCounter() {
    if (std::ranges::none_of(m_cachedRepeats, [](const auto& cached) { return cached.second > 0; })) return {};
    return [this](std::vector<Envelope>& stored) {
        for (const Envelope& envelope : stored) {
            const auto cached = m_cachedRepeats.find(KeyOf(envelope));
            // Taking the count leaves 0 behind, so when two stored reports share a key only the
            // first is raised.
            if (cached != m_cachedRepeats.end()) AddRepeats(envelope, std::exchange(cached->second, 0));
        }
    };
}

void EventReportManager::ErrorRepeats::OnCacheStored(const std::vector<Envelope>& stored,
                                                     const std::vector<Envelope>& unsent) {
    // The map is rebuilt before any Forget below, since Forget asks Find, which looks in it. If
    // the file held A and B and now holds B and C, A is forgotten unless a report of it still
    // waits in memory.
    const std::map<std::string, std::int64_t> wasCached = std::exchange(m_cachedRepeats, {});
    for (const Envelope& envelope : stored) {
        if (std::string key = KeyOf(envelope); !key.empty()) {
            m_stackTraceCahe.insert(key);
            m_cachedRepeats.emplace(std::move(key), 0);
        }
    }
    for (const Envelope& envelope : unsent) Forget(KeyOf(envelope));
    for (const auto& [key, repeats] : wasCached) Forget(key);
}

void EventReportManager::ErrorRepeats::Clear() {
    m_stackTraceCahe.clear();
    m_cachedRepeats.clear();
    m_sendingKey.clear();
    m_sendingRepeats = 0;
}

}  // namespace KavriFramework
