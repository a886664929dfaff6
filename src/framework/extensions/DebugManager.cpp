/*
 * Turns messages into tagged log lines and drops those whose switches are off. The plain and
 * coloured channels write to the information log and error lines to the error log, and a line
 * needs both the master switch and its channel's switch. All functions read one shared set of
 * switches at each call, so a change applies from the next line on. Caught exceptions become error
 * lines on the same path, so turning the red channel off hides them too.
 */
#include "framework/extensions/DebugManager.h"

#include <fmt/chrono.h>
#include <unistd.h>

#include "framework/extensions/ValueConversion.h"
#include "platform/base/Clock.h"
#include "platform/base/Guard.h"
#include "platform/base/Log.h"
#include "platform/base/PerModule.h"

namespace KavriFramework {

std::string ToDateTimeText(LocalDateTime time) {
    // Rounding down, not towards zero, keeps the milliseconds between 0 and 999 before 1970 as
    // well: -1 ms is second -1 plus 999 ms.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time);
    // The time is local already, so it is formatted as if it were UTC; a conversion to local time
    // would shift it twice.
    return fmt::format("{:%Y/%m/%d %H:%M:%S}.{:03}", fmt::gmtime(std::time_t{seconds.time_since_epoch().count()}),
                       (time - seconds).count());
}

std::string AnyToLogText(const std::any& value) {
    if (!value.has_value()) return {};
    const auto scalar = ValueConversion::TryToScalar(value);
    return scalar ? ValueConversion::ToText(*scalar) : QualifiedTypeName(value.type());
}

namespace DebugManager {
namespace {

PerModule<LogSwitches> switches;

void LogInColor(bool isChannelOn, std::string_view color, std::string_view msg, std::string_view tag) {
    if (switches->isLog && isChannelOn)
        Log::Info(fmt::format("<color={}>{}</color>{}", color, msg, GetLogStartTip(tag)));
}

}  // namespace

LogSwitches& Switches() {
    return *switches;
}

void Log(std::string_view msg, std::string_view tag) {
    if (switches->isLog && switches->isLogWhite) Log::Info(std::string(msg) + GetLogStartTip(tag));
}

void LogGreen(std::string_view msg, std::string_view tag) {
    LogInColor(switches->isLogGreen, "green", msg, tag);
}

void LogOrgange(std::string_view msg, std::string_view tag) {
    LogInColor(switches->isLogOrgange, "orange", msg, tag);
}

void LogBlue(std::string_view msg, std::string_view tag) {
    LogInColor(switches->isLogBlue, "blue", msg, tag);
}

void LogYellow(std::string_view msg, std::string_view tag) {
    LogInColor(switches->isLogYellow, "yellow", msg, tag);
}

void LogPurple(std::string_view msg, std::string_view tag) {
    LogInColor(switches->isLogPurple, "purple", msg, tag);
}

void LogGray(std::string_view msg, std::string_view tag) {
    LogInColor(switches->isLogGray, "#778899", msg, tag);
}

void LogRed(std::string_view msg, std::string_view tag, bool /*isReportServer*/) {
    LogInColor(switches->isLogRed, "red", msg, tag);
}

void LogRedReport(std::string_view msg, std::string_view tag) {
    LogRed(msg, tag);
}

void LogError(std::string_view msg, std::string_view tag, bool /*isReportServer*/) {
    if (switches->isLog && switches->isLogRed) Log::Error(std::string(msg) + GetLogStartTip(tag));
}

std::string FailureText() {
    const Failure failure = CurrentFailure();
    return failure.message + "\n" + failure.stack;
}

void LogFailure(std::string_view prefix) {
    LogError(std::string(prefix) + FailureText());
}

bool Guarded(std::string_view prefix, FunctionRef<void()> body) {
    return Guard(body, [&](const Failure& failure) {
        LogError(fmt::format("{}{}\n{}", prefix, failure.message, failure.stack));
    });
}

std::string GetLogStartTip(std::string_view tag) {
    std::string tip = "<Kiln Log> ";
    // This is the kernel's thread number, as system tools show it, not the pthread handle.
    if (switches->isLogThreadId) tip += fmt::format("[{}]", gettid());
    if (switches->isLogTime) tip += "[" + GetNowTimeString() + "]";
    // With the default switches and the tag "Net", the tip ends in "[time][Net] "; without a tag
    // it ends right after the time's bracket.
    if (!tag.empty()) tip += fmt::format("[{}] ", tag);
    return tip;
}

std::string GetNowTimeString() {
    return ToDateTimeText(
        LocalDateTime(std::chrono::milliseconds(Clock::WallMs()) + std::chrono::seconds(Clock::LocalOffsetSeconds())));
}

void SetRunTimeLogEnabled(bool isLogEnabled) {
    switches->isLog = isLogEnabled;
    // Code that calls the engine's log directly never looks at `isLog`, so that log needs its own
    // switch.
    Log::SetEnabled(isLogEnabled);
}

void SetDebugLogEnable() {
    // `isLog` stays as it is, so after `SetRunTimeLogEnabled(false)` this alone brings no line
    // back. The loop goes over pointers because atomics cannot be copied into a list.
    LogSwitches& all = *switches;
    all.isLogRed = true;
    for (auto* channel : {&all.isLogWhite, &all.isLogGreen, &all.isLogOrgange, &all.isLogBlue, &all.isLogYellow,
                          &all.isLogPurple, &all.isLogGray})
        *channel = false;
}

}  // namespace DebugManager
}  // namespace KavriFramework
