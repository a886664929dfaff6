#pragma once

#include <chrono>
#include <deque>
#include <optional>

#include "framework/extensions/DebugManager.h"
#include "framework/tree/TreeNode.h"
#include "platform/base/Clock.h"

namespace KavriFramework {

using UniversalDateTime = std::chrono::sys_time<std::chrono::milliseconds>;

/// Estimates the server's clock: the first timestamp recorded, plus the real time since. Later ones only feed the
/// median delay, which corrects countdowns. Before any record it follows the device's clock, and leaving a game starts
/// it over. Main thread only.
class ServerTime : public TreeNode<ServerTime> {
public:
    static constexpr std::size_t MAX_RECORD_COUNT = 20;

    struct RecordData {
        static RecordData Create(std::int64_t timestamp, bool isMilliseconds);
        std::string ToString() const;

        /// Universal, so that a change of the device's time zone or of summer time moves no estimate.
        UniversalDateTime serverTime;
        Seconds kilnTime = 0;
    };

    static Ref<ServerTime> Instance() { return RootManager<ServerTime>(); }

    bool Init(const std::any& parameter) override;
    bool Dispose(bool isForceClearAll) override;

    void RecordServerTimestamp(std::int64_t timestamp, bool isMilliseconds);
    /// A text that is no whole number is logged and ignored.
    void RecordServerTimestamp(std::string_view timestamp, bool isMilliseconds);

    /// Clamped to the years 1 to 9999.
    static LocalDateTime GetTimeByTimestamp(std::int64_t timestamp, bool isMilliseconds);
    /// Real time since start.
    static Seconds GetKilnTime();

    /// How much longer the device took than the server between the first record and this one.
    Seconds GetOffsetTime(const RecordData& record) const;
    /// The median offset of the latest records.
    Seconds GetServerGuessSendSeconds() const;

    LocalDateTime GetLocalTime() const { return GetLocalTime(GetKilnTime()); }
    LocalDateTime GetLocalTime(Seconds kilnTime) const;
    UniversalDateTime GetLocalUniversalTime() const;
    std::int64_t GetLocalUniversalTimestamp(bool isMilliseconds) const;
    /// The time left until that moment on the server, plus the median delay; negative once it has passed.
    Seconds GetLocalTimeMinusTargetServerTime(std::int64_t targetServerTimestamp, bool isMilliseconds) const;

    std::string GetAllRecordDataStr() const;

private:
    std::optional<RecordData> initServerTime;
    std::deque<RecordData> serverTimeQueue;
};

}  // namespace KavriFramework
