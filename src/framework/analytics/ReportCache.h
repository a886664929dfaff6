#pragma once

#include <fmt/format.h>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/extensions/DebugManager.h"
#include "framework/extensions/EncryptTool.h"
#include "framework/extensions/FilesExtension.h"
#include "platform/base/Guard.h"
#include "platform/base/JsonRecord.h"

// One cache file of the error and log reporter, which keeps what it could not send for the next run.

namespace KavriFramework {

/// The reporter's tag, which the lines of its cache files carry as well.
inline constexpr std::string_view kReportLogTag = "EventReportManager LogTag";

/// A list of entries in an enciphered file, of which it keeps the newest that fit its bounds, dropping the oldest
/// first. Main thread only.
struct ReportCacheBounds {
    std::size_t entries;
    /// Of the list's JSON text, before it is enciphered.
    std::size_t bytes;
};

template <class T>
class ReportCache {
public:
    /// Makes an entry that was read back fit to be sent again: an earlier version may have stored its texts whole.
    using Bound = void (*)(T&);

    ReportCache(std::string path, ReportCacheBounds bounds, Bound bound)
        : path(std::move(path)), bounds(bounds), bound(bound) {}

    /// Reads the file and deletes it, whether or not it was sound. Nothing when there is none, and, after an error
    /// line, when it is damaged.
    std::optional<std::vector<T>> Take(std::string_view logPrefix) const {
        if (!FilesExtension::FileExists(path)) return std::nullopt;
        auto entries = Parse(FilesExtension::ReadTxtFile(path));
        if (entries) DropOldest(*entries);
        if (entries) LogLine(std::string(logPrefix) + ToJsonText(*entries));
        Guard([&] { FilesExtension::DeleteFiles(path); },
              [&](const Failure& failure) {
                  LogLine(fmt::format("删除本地异常日志失败【path：{}】. InfoMsg:{}", path, failure.message));
              });
        return entries;
    }

    /// Adds entries after those that the file holds, once `amend` has seen those, and keeps the newest that fit the
    /// bounds. Gives what the file now holds; nothing when it has not been stored.
    std::optional<std::vector<T>> Append(std::string_view logPrefix, const std::vector<T>& added,
                                         const std::function<void(std::vector<T>&)>& amend = {}) const {
        if (path.empty() || (added.empty() && !amend)) return std::nullopt;
        const auto fail = [&](std::string_view reason) -> std::optional<std::vector<T>> {
            LogFileError("本地缓存日志队列保存失败", reason);
            return std::nullopt;
        };
        std::vector<T> entries;
        if (FilesExtension::FileExists(path)) {
            const auto text = FilesExtension::TryReadTxtFile(path);
            if (!text) return fail("the file cannot be read");
            entries = Parse(*text).value_or(std::vector<T>());
        }
        if (amend) amend(entries);
        entries.insert(entries.end(), added.begin(), added.end());
        DropOldest(entries);
        const std::string json = ToJsonText(entries);
        LogLine(std::string(logPrefix) + json);
        if (!FilesExtension::WriteStrToTxtFile(path, EncryptTool::GetAesEncryptAuto(json)))
            return fail("the file cannot be written");
        return entries;
    }

private:
    static void LogLine(std::string_view line) { DebugManager::Log(line, kReportLogTag); }

    void LogFileError(std::string_view what, std::string_view reason) const {
        DebugManager::LogError(fmt::format("{}【path：{}】. InfoMsg:{}", what, path, reason), kReportLogTag);
    }

    /// The entries in the file's text, each bounded; nothing, after an error line, when it is damaged.
    std::optional<std::vector<T>> Parse(const std::string& text) const {
        std::optional<std::vector<T>> entries;
        Guard([&] { entries = FromJsonText<std::vector<T>>(EncryptTool::GetAesDecryptAuto(text)); },
              [&](const Failure& failure) { LogFileError("读取本地缓存日志队列失败", failure.message); });
        if (entries) std::ranges::for_each(*entries, bound);
        return entries;
    }

    /// Keeps the newest entries that fit the bounds, in their order.
    void DropOldest(std::vector<T>& entries) const {
        std::size_t bytes = std::string_view("[]").size();
        auto first = entries.end();
        for (std::size_t kept = 0; first != entries.begin() && kept < bounds.entries; ++kept) {
            const std::size_t more = ToJsonText(*std::prev(first)).size() + std::string_view(",").size();
            if (bytes + more > bounds.bytes) break;
            bytes += more;
            --first;
        }
        entries.erase(entries.begin(), first);
    }

    std::string path;
    ReportCacheBounds bounds;
    Bound bound;
};

}  // namespace KavriFramework
