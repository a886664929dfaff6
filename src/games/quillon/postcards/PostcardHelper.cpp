/*
 * Delivers queued postcards to the server one at a time, and formats and compares the dates on
 * cards. SendAttainPostcard only queues an id and starts the timer; a tick in
 * RealSendAttainPostcard then takes one id, asks which copies are held, and either posts the card
 * or accepts a copy that is already there. A card leaves the queue only through Accept, so a
 * failed answer keeps it for a later tick. While isSending is set, ticks return at once, which
 * keeps two requests for the same card from overlapping.
 */
#include "games/quillon/postcards/PostcardHelper.h"

#include <chrono>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/postcards/PostcardReplies.h"
#include "games/quillon/postcards/PostcardStyleControl.h"
#include "games/quillon/server/QuilloHttpHelper.h"
#include "games/quillon/view/DateTimeUtils.h"

namespace QuillonApp::PostcardHelper {
namespace {

using std::chrono::days;
using std::chrono::floor;
using std::chrono::year_month_day;

/// The client that has a delivery in flight. It ends with the launch, so an answer that never comes blocks no later
/// one.
PerModule<Ref<QuilloHttpHelper>> isSending;

LocalDateTime ToLocal(std::int64_t timestamp) {
    constexpr std::int64_t kEndOfYear9999 = 253'402'300'799'999;
    // The stamp is clamped before the local offset is added: -5 counts as 0, and with an offset of
    // 3600 seconds gives 01:00 on 1 January 1970.
    return LocalDateTime(std::chrono::milliseconds(std::clamp<std::int64_t>(timestamp, 0, kEndOfYear9999))) +
           std::chrono::seconds(Clock::LocalOffsetSeconds());
}

std::optional<year_month_day> ParseDay(std::string_view text) {
    std::tm fields{};
    std::istringstream stream{std::string(text)};
    if (!(stream >> std::get_time(&fields, "%Y-%m-%d"))) return std::nullopt;
    if (!stream.eof() && stream.peek() != EOF && !(stream >> std::get_time(&fields, "%H:%M:%S"))) return std::nullopt;
    // std::tm counts years from 1900 and months from 0, so April 2031 arrives as 131 and 3. The
    // ok() check below then turns away days such as 2031-02-30, which get_time lets through.
    const year_month_day day = std::chrono::year(fields.tm_year + 1900) / (fields.tm_mon + 1) / fields.tm_mday;
    return day.ok() ? std::optional(day) : std::nullopt;
}

}  // namespace

void SendAttainPostcard(std::int64_t sendPostcardId) {
    GameDataHander::Ins()->GetPostcardData().AddFailPostcard(sendPostcardId);
    QuilloHttpHelper::Ins()->StartSendPostcardTimer();
}

void RealSendAttainPostcard() {
    if (*isSending) return;
    const Ref<QuilloHttpHelper> client = QuilloHttpHelper::Ins();
    const std::int64_t id = GameDataHander::Ins()->GetPostcardData().GetNextFailPostcard();
    if (id <= 0) return client->StopSendPostcardTimer();

    // A failed request may have been carried out all the same: only what the server holds now tells.
    *isSending = client;
    client->GetWonCopies(id, [id](const HttpReply& reply) { OnWonCopies(reply, id); });
}

void OnWonCopies(const HttpReply& reply, std::int64_t postcardId) {
    const auto copies = ReadReply<RequestStruct::HttpPostcardDetailsResponse>(
        reply, "查询已获得明信片失败, result = {result}",
        "查询已获得明信片异常, StackTrack = {stack}\n ex = {message}, result = {result}");
    PostcardData& queue = GameDataHander::Ins()->GetPostcardData();
    if (!copies) {
        // Before its first request nothing of this card can have been carried out, so a server that does not tell
        // what is held is sent it all the same. After one, it waits for the server to tell.
        if (!queue.IsDelivering(postcardId)) return Send(postcardId);
        *isSending = nullptr;
        return;
    }
    std::vector<std::int64_t> held;
    for (const RequestStruct::HttpDetailsData& copy : copies->list) {
        // Copies in any other status do not count as held.
        if (copy.status == PostcardStatus::kOwned || copy.status == PostcardStatus::kSent) held.push_back(copy.id);
    }

    if (const std::int64_t delivered = queue.FindDeliveredCopy(postcardId, held)) {
        *isSending = nullptr;
        return Accept(postcardId, delivered);
    }
    // Recorded before the request leaves, so that a copy which turns up afterwards can be told
    // from those held already.
    queue.BeginDelivery(postcardId, held);
    Send(postcardId);
}

void Send(std::int64_t postcardId) {
    QuilloHttpHelper::Ins()->PostAttainPostcard(
        postcardId, [postcardId](const HttpReply& answer) { OnAttainPostcardReturn(answer, postcardId); });
}

// Frees the slot whatever the answer says. Without a readable response the card stays queued, and
// the next tick asks for the held copies before it posts again.
void OnAttainPostcardReturn(const HttpReply& reply, std::int64_t postcardId) {
    *isSending = nullptr;
    const auto response = ReadReply<RequestStruct::HttpAttainPostcardResponse>(
        reply, "发送获得明信片失败, result = {result}",
        "发送获得明信片异常, StackTrack = {stack}\n ex = {message}, result = {result}");
    if (response) Accept(postcardId, response->id);
}

void Accept(std::int64_t postcardId, std::int64_t copyId) {
    GameDataHander::Ins()->GetPostcardData().RemoveFailPostcard(postcardId);
    DataEventListener::Hander()->Sender(AttainPostcardUniqueIDEvent{.postcardId = postcardId, .uniqueId = copyId});
}

std::string TransformShowDate(std::int64_t timestamp) {
    const LocalDateTime moment = ToLocal(timestamp);
    // Calendar days are compared, not elapsed hours: at 00:05 a card from 23:58 already shows its
    // date.
    if (floor<days>(moment) != floor<days>(DateTimeUtils::Now())) return TransformShowOnlyDate(timestamp);
    const std::chrono::hh_mm_ss time(moment - floor<days>(moment));
    return fmt::format("{:02}:{:02}", time.hours().count(), time.minutes().count());
}

std::string TransformShowOnlyDate(std::int64_t timestamp) {
    const year_month_day day(floor<days>(ToLocal(timestamp)));
    return fmt::format("{:04}-{:02}-{:02}", int{day.year()}, unsigned{day.month()}, unsigned{day.day()});
}

bool IsSameDay(std::string_view dateStr1, std::string_view dateStr2) {
    const auto first = ParseDay(dateStr1);
    // The first text must be a date by itself, because two unreadable texts would both give
    // nullopt and compare as equal.
    return first && first == ParseDay(dateStr2);
}

}  // namespace QuillonApp::PostcardHelper
