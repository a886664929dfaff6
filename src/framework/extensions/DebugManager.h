#pragma once

#include <fmt/format.h>

#include <any>
#include <atomic>
#include <chrono>
#include <string>
#include <string_view>

#include "framework/Framework.h"
#include "framework/extensions/NullTest.h"
#include "platform/base/Enums.h"
#include "platform/base/FunctionRef.h"
#include "platform/base/Strings.h"

namespace KavriFramework {

/// A moment on the device's own calendar and clock.
using LocalDateTime = std::chrono::local_time<std::chrono::milliseconds>;

/// "yyyy/MM/dd HH:mm:ss.fff".
std::string ToDateTimeText(LocalDateTime time);

/// The text of a held text, number or boolean; the type's name for anything else.
std::string AnyToLogText(const std::any& value);

/// How a value reads in a log line; "" for one that tests as null.
template <class T>
std::string ToLogText(const T& value) {
    if (IsNull(value)) return {};
    if constexpr (std::is_same_v<T, std::any>)
        return AnyToLogText(value);
    else if constexpr (std::is_convertible_v<const T&, std::string_view>)
        return std::string(value);
    else if constexpr (std::is_same_v<T, bool>)
        return value ? "True" : "False";
    else if constexpr (std::is_arithmetic_v<T>)
        return fmt::to_string(value);
    else if constexpr (std::is_enum_v<T>)
        return EnumName(value);
    else if constexpr (requires { value.ToString(); })
        return value.ToString();
    else if constexpr (requires { *value; })
        return ToLogText(*value);
    else if constexpr (requires { value.Name(); })
        return value.Name();
    else if constexpr (requires { value.first, value.second; })
        return "[" + ToLogText(value.first) + ", " + ToLogText(value.second) + "]";
    else if constexpr (requires { T::length(), value.z; })
        return fmt::format("({},{},{})", value.x, value.y, value.z);
    else if constexpr (requires { T::length(), value.y; })
        return fmt::format("({},{})", value.x, value.y);
    else
        return QualifiedTypeName(typeid(value));
}

/// The logger. A line is the message, then "<Kiln Log> ", the time and the tag. Any thread.
/// Error lines also reach the analytics server, through `EventReportManager`.
namespace DebugManager {

struct LogSwitches {
    std::atomic<bool> isLog = true;
    std::atomic<bool> isLogWhite = true;
    std::atomic<bool> isLogGreen = true;
    std::atomic<bool> isLogOrgange = true;
    std::atomic<bool> isLogBlue = true;
    std::atomic<bool> isLogYellow = true;
    std::atomic<bool> isLogRed = true;  ///< Gates error lines too.
    std::atomic<bool> isLogPurple = true;
    std::atomic<bool> isLogGray = true;
    std::atomic<bool> isLogTime = true;
    std::atomic<bool> isLogThreadId = false;
    std::atomic<bool> AutoReportRedLog = false;
};

LogSwitches& Switches();

/// An empty tag is left out. For a message or a tag that is no text, use `ToLogText`.
void Log(std::string_view msg, std::string_view tag = {});
void LogGreen(std::string_view msg, std::string_view tag = {});
void LogOrgange(std::string_view msg, std::string_view tag = {});
void LogBlue(std::string_view msg, std::string_view tag = {});
void LogYellow(std::string_view msg, std::string_view tag = {});
void LogPurple(std::string_view msg, std::string_view tag = {});
void LogGray(std::string_view msg, std::string_view tag = {});
/// Red lines go to the information log, and are not reported.
void LogRed(std::string_view msg, std::string_view tag = {}, bool isReportServer = true);
void LogRedReport(std::string_view msg, std::string_view tag = {});
void LogError(std::string_view msg, std::string_view tag = {}, bool isReportServer = true);

/// Inside a `catch`: the exception's message, a line break and the stack.
std::string FailureText();
/// Inside a `catch`: an error line of `prefix` (such as "Load() error:") and `FailureText`.
void LogFailure(std::string_view prefix);
/// Runs `body`, and logs what it throws as `LogFailure` does. False when it threw.
bool Guarded(std::string_view prefix, FunctionRef<void()> body);

std::string GetLogStartTip(std::string_view tag = {});
std::string GetNowTimeString();

/// Switches the engine's log together with this one.
void SetRunTimeLogEnabled(bool isLogEnabled);
/// Leaves only the red channel and the error lines on.
void SetDebugLogEnable();

template <class Range>
std::string ToDetailString(const Range& objList, std::string_view split) {
    std::vector<std::string> texts;
    for (const auto& item : objList) texts.push_back(ToLogText(item));
    return Strings::Join(texts, split);
}

}  // namespace DebugManager
}  // namespace KavriFramework
