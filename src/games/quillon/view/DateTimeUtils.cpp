/*
 * Converts between the device's local time, UTC and the week's start in a fixed zone. Local times
 * carry their offset inside the value, so a conversion to Unix time must take off the same offset
 * that `Now` added.
 */
#include "games/quillon/view/DateTimeUtils.h"

#include "framework/scheduling/ServerTime.h"

namespace QuillonApp {
namespace {

namespace chrono = std::chrono;

constexpr chrono::hours kWeekZoneOffset{8};
constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

chrono::seconds DeviceOffset() {
    return chrono::seconds(Clock::LocalOffsetSeconds());
}

}  // namespace

LocalDateTime DateTimeUtils::Now() {
    return LocalDateTime(chrono::milliseconds(Clock::WallMs()) + DeviceOffset());
}

std::int64_t DateTimeUtils::GetUtcTimestampInMilliseconds() {
    return Clock::WallMs();
}

int DateTimeUtils::DateTimeToInt(LocalDateTime date) {
    const chrono::year_month_day day(chrono::floor<chrono::days>(date));
    // 5 March 2024 gives 3 * 100 + 5 = 305, then 2024 * 10000 + 305 = 20240305, so later dates
    // compare as larger numbers.
    const auto monthAndDay = static_cast<unsigned>(day.month()) * 100 + static_cast<unsigned>(day.day());
    return static_cast<int>(day.year()) * 10000 + static_cast<int>(monthAndDay);
}

LocalDateTime DateTimeUtils::GetWeekStart(LocalDateTime) {
    // The offset is added before the day is cut, so the week turns at midnight UTC+8 whatever zone
    // the device is in.
    const LocalDateTime now(ServerTime::Instance()->GetLocalUniversalTime().time_since_epoch() + kWeekZoneOffset);
    const chrono::weekday weekday(chrono::floor<chrono::days>(now));
    // Weekday subtraction wraps to 0 to 6 days: Monday goes back 0, and Sunday goes back 6 rather
    // than forward 1.
    const LocalDateTime monday = now - (weekday - chrono::Monday);
    DebugManager::Log(fmt::format("utcDate:{} weekStart:{} {}", ToDateTimeText(now), ToDateTimeText(monday),
                                  kDayNames[weekday.c_encoding()]));
    return chrono::floor<chrono::days>(monday);
}

int DateTimeUtils::GetWeekStart_yyyyMMdd(LocalDateTime date) {
    const int weekStart = DateTimeToInt(GetWeekStart(date));
    DebugManager::Log(fmt::format("{}的起始周是:{}", ToDateTimeText(date), weekStart));
    return weekStart;
}

std::int64_t Extension::Timestamp(LocalDateTime dateTime) {
    return Timestamp(UniversalDateTime(dateTime.time_since_epoch() - DeviceOffset()));
}

std::int64_t Extension::Timestamp(UniversalDateTime dateTime) {
    // Rounds down, also before 1970: -1 ms gives -1, not 0.
    return chrono::floor<chrono::seconds>(dateTime).time_since_epoch().count();
}

}  // namespace QuillonApp
