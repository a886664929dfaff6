#pragma once

#include <string>
#include <string_view>

#include "platform/base/Delegate.h"

namespace Kiln {

enum class LogLevel { Info, Warning, Error, Exception };

struct LogEntry {
    LogLevel level;
    std::string_view message;
    std::string_view stack;  ///< Filled for errors and exceptions.
};

/// The engine's log. Any thread; listeners run on the thread that logs. A message or a stack longer than
/// `Strings::kLongestText` reaches the sink and the listeners as its start and its length.
namespace Log {

using Listener = Delegate<void(const LogEntry&)>;

void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Exception(std::string_view message, std::string_view stack);

/// Lines below `least` are dropped before anyone sees them; when disabled, all but exceptions are.
void SetFilter(LogLevel least);
void SetEnabled(bool enabled);
bool IsEnabled();

/// The message hook. What a listener logs itself reaches only the sink.
void AddListener(const Listener& listener);
void RemoveListener(const Listener& listener);

/// Where lines are written. The default is standard error, for warnings and worse.
void SetSink(Listener sink);

/// Error and exception lines since the module was created.
int ErrorCount();

/// The caller's stack, a frame a line, as module and offset, so that equal places give equal texts.
std::string StackTrace();

}  // namespace Log
}  // namespace Kiln
