#include "framework/scheduling/ServerTime.h"

#include <algorithm>

#include "platform/base/Strings.h"

namespace KavriFramework {
namespace {

using std::chrono::milliseconds;
using Span = std::chrono::duration<Seconds>;

constexpr std::int64_t kFirstSecondOfYear1 = -62'135'596'800;
constexpr std::int64_t kLastSecondOfYear9999 = 253'402'300'799;

UniversalDateTime FromTimestamp(std::int64_t timestamp, bool isMilliseconds) {
    const std::int64_t perSecond = isMilliseconds ? 1000 : 1;
    const std::int64_t sane = std::clamp(timestamp, kFirstSecondOfYear1 * perSecond, kLastSecondOfYear9999 * perSecond);
    return UniversalDateTime(milliseconds(sane * (1000 / perSecond)));
}

LocalDateTime ToLocal(UniversalDateTime time) {
    return LocalDateTime(time.time_since_epoch() + std::chrono::seconds(Clock::LocalOffsetSeconds()));
}

UniversalDateTime Estimate(const std::optional<ServerTime::RecordData>& reference, Seconds kilnTime) {
    if (!reference) return FromTimestamp(Clock::WallMs(), true);
    return reference->serverTime + std::chrono::round<milliseconds>(Span(kilnTime - reference->kilnTime));
}

}  // namespace

ServerTime::RecordData ServerTime::RecordData::Create(std::int64_t timestamp, bool isMilliseconds) {
    return {FromTimestamp(timestamp, isMilliseconds), GetKilnTime()};
}

std::string ServerTime::RecordData::ToString() const {
    return fmt::format("serverTime:{} kilnTime:{}", ToDateTimeText(ToLocal(serverTime)), kilnTime);
}

bool ServerTime::Init(const std::any& parameter) {
    DisposeOrder = EITreeNodeDisposeOrder::ServerTimeCalibration;
    return TreeNode::Init(parameter);
}

bool ServerTime::Dispose(bool isForceClearAll) {
    initServerTime.reset();
    serverTimeQueue.clear();
    return TreeNode::Dispose(isForceClearAll);
}

void ServerTime::RecordServerTimestamp(std::int64_t timestamp, bool isMilliseconds) {
    const RecordData record = RecordData::Create(timestamp, isMilliseconds);
    if (!initServerTime) initServerTime = record;
    serverTimeQueue.push_back(record);
    if (serverTimeQueue.size() > MAX_RECORD_COUNT) serverTimeQueue.pop_front();
}

void ServerTime::RecordServerTimestamp(std::string_view timestamp, bool isMilliseconds) {
    if (const auto number = Strings::ParseInt64(timestamp))
        RecordServerTimestamp(*number, isMilliseconds);
    else
        DebugManager::LogError(fmt::format("{} change type string to long failed", Kiln::Strings::Excerpt(timestamp)));
}

LocalDateTime ServerTime::GetTimeByTimestamp(std::int64_t timestamp, bool isMilliseconds) {
    return ToLocal(FromTimestamp(timestamp, isMilliseconds));
}

Seconds ServerTime::GetKilnTime() {
    return Clock::Now();
}

Seconds ServerTime::GetOffsetTime(const RecordData& record) const {
    if (!initServerTime) return 0;
    return record.kilnTime - initServerTime->kilnTime - Span(record.serverTime - initServerTime->serverTime).count();
}

Seconds ServerTime::GetServerGuessSendSeconds() const {
    if (serverTimeQueue.empty()) return 0;
    std::vector<Seconds> offsets;
    for (const RecordData& record : serverTimeQueue) offsets.push_back(GetOffsetTime(record));
    std::ranges::sort(offsets);
    return offsets[offsets.size() / 2];
}

LocalDateTime ServerTime::GetLocalTime(Seconds kilnTime) const {
    return ToLocal(Estimate(initServerTime, kilnTime));
}

UniversalDateTime ServerTime::GetLocalUniversalTime() const {
    return Estimate(initServerTime, GetKilnTime());
}

std::int64_t ServerTime::GetLocalUniversalTimestamp(bool isMilliseconds) const {
    return GetLocalUniversalTime().time_since_epoch().count() / (isMilliseconds ? 1 : 1000);
}

Seconds ServerTime::GetLocalTimeMinusTargetServerTime(std::int64_t targetServerTimestamp, bool isMilliseconds) const {
    return Span(FromTimestamp(targetServerTimestamp, isMilliseconds) - GetLocalUniversalTime()).count() +
           GetServerGuessSendSeconds();
}

std::string ServerTime::GetAllRecordDataStr() const {
    std::string text = fmt::format("initServerTime:{}\n", ToLogText(initServerTime));
    for (const RecordData& record : serverTimeQueue)
        text += fmt::format("{} offset:{}\n", record.ToString(), GetOffsetTime(record));
    return text + fmt::format("ServerGuessSendSeconds:{}\n", GetServerGuessSendSeconds());
}

}  // namespace KavriFramework
