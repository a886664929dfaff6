/*
 * Wraps file and folder work in functions that take paths as strings. Listing, copying, moving and
 * deleting let exceptions through, while reading and writing text or bytes goes through one helper
 * that logs the exception and reports failure in the result. Bulk operations list a folder first
 * and then handle entry after entry, so an exception halfway leaves the earlier entries changed.
 * Text loses its byte order mark and gets CR LF line ends when read; a text file gets the mark
 * when it is written from its start.
 */
#include "framework/extensions/FilesExtension.h"

#include <mntent.h>

#include <algorithm>
#include <array>

#include "framework/extensions/BuildPath.h"
#include "framework/extensions/DebugManager.h"
#include "framework/extensions/StringExtension.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"

namespace KavriFramework::FilesExtension {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr double kKibi = 1024;

// For conditions that the code itself detects; the exception's text names the path.
[[noreturn]] void Fail(std::errc reason, const Path& path) {
    throw std::system_error(std::make_error_code(reason), path.string());
}

void RequireFolder(const Path& folder) {
    if (!Files::FolderExists(folder)) Fail(std::errc::no_such_file_or_directory, folder);
}

std::vector<Path> Entries(const Path& folder, bool wantFolders) {
    // A missing folder is an error here, not an empty list.
    RequireFolder(folder);
    std::vector<Path> entries = Files::List(folder);
    // A link to a folder is one entry to move or delete, never a way out of the tree.
    std::erase_if(entries, [&](const Path& entry) {
        // `symlink_status` looks at the link itself where `status` would follow it, so a link to a
        // folder is listed among the files.
        return std::filesystem::is_directory(std::filesystem::symlink_status(entry)) != wantFolders;
    });
    return entries;
}

std::vector<Path> FilesIn(const Path& folder) {
    return Entries(folder, false);
}

std::vector<Path> FoldersIn(const Path& folder) {
    return Entries(folder, true);
}

void CopyOne(const Path& source, const Path& target) {
    // The whole source is held in memory, and only its content is passed on, not its times or
    // permissions.
    Files::Write(target, Files::Read(source, UINT64_MAX));
}

bool LoggingFailure(std::string_view operation, const std::string& path, FunctionRef<void()> body) {
    try {
        body();
        return true;
    } catch (...) {
        // This is the plain channel, not the error log, so the line disappears when `isLogWhite`
        // is off.
        DebugManager::Log(fmt::format("{} {} error:{}", operation, path, DebugManager::FailureText()));
        return false;
    }
}

std::string WithCrLfLines(std::string_view text) {
    // Pairs must be folded before lone "\r" characters, or each pair would become two line breaks.
    // "a\r\nb\rc" ends up as three lines that all close with "\r\n"; empty text stays empty.
    std::string lines = Strings::ReplaceAll(Strings::ReplaceAll(text, "\r\n", "\n"), "\r", "\n");
    if (!lines.empty() && !lines.ends_with('\n')) lines += '\n';
    return Strings::ReplaceAll(lines, "\n", "\r\n");
}

/// What the file holds once `line` has been written to it in that mode.
std::string ContentAfterWrite(const Path& file, const std::string& line, FileMode mode) {
    const bool exists = Files::Exists(file);
    if (exists && mode == FileMode::CreateNew) Fail(std::errc::file_exists, file);
    if (!exists && (mode == FileMode::Open || mode == FileMode::Truncate))
        Fail(std::errc::no_such_file_or_directory, file);

    const bool keepsOld = mode == FileMode::Open || mode == FileMode::OpenOrCreate || mode == FileMode::Append;
    std::string content = exists && keepsOld ? Files::Read(file) : std::string();
    // The mark belongs only at the very start, so an append to existing content adds just the
    // line. An append to a new or empty file goes on below and gets the mark.
    if (mode == FileMode::Append && !content.empty()) return content + line;
    const std::string fromStart = std::string(kByteOrderMark) + line;
    // Writes over the beginning and keeps a longer old tail: 10 old bytes under 3 bytes of mark
    // and a 4-byte line keep their last 3. Where the old content is shorter, `replace` simply
    // replaces all of it.
    return content.replace(0, fromStart.size(), fromStart);
}

}  // namespace

bool FileExists(const std::string& path) {
    return Files::Exists(path);
}

bool DirectoryIsExists(const std::string& path) {
    return Files::FolderExists(path);
}

void DirectoryIsExists(const std::string& path, bool create) {
    // Without `create` nothing happens, and `CopyFiles` finds a missing target only at its first
    // file.
    if (create) CreateDirectory(path);
}

void CreateDirectory(const std::string& path) {
    if (!DirectoryIsExists(path)) Files::MakeFolders(path);
}

void CreateDirectory(const std::string& parentDir, const std::string& subDirName) {
    CreateDirectory(Path(parentDir) / subDirName);
}

void DeleteFiles(const std::string& filePath) {
    if (FileExists(filePath)) Files::Remove(filePath);
}

void DeleteDirectoryFiles(const std::string& folder, bool delSubDir) {
    // Links to folders count as files here, so they are removed even when `delSubDir` is false.
    for (const Path& file : FilesIn(folder)) Files::Remove(file);
    if (delSubDir) DeleteSubDirectory(folder);
}

void DeleteDirectory(const std::string& folder) {
    if (DirectoryIsExists(folder)) Files::Remove(folder);
}

void DeleteSubDirectory(const std::string& folder) {
    for (const Path& subFolder : FoldersIn(folder)) Files::Remove(subFolder);
}

void CopyFiles(const std::string& sourceDir, const std::string& targetDir, bool overWrite, bool autoCreateDir) {
    DirectoryIsExists(targetDir, autoCreateDir);
    for (const Path& file : FilesIn(sourceDir)) {
        // Checked for each file, so an empty source folder raises no error over a missing target.
        RequireFolder(targetDir);
        const Path target = Path(targetDir) / file.filename();
        // Without `overWrite` an existing target is passed over silently.
        if (overWrite || !Files::Exists(target)) CopyOne(file, target);
    }
}

void CopyFile(const std::string& sourceFile, const std::string& targetDir) {
    CreateDirectory(targetDir);
    CopyOne(sourceFile, Path(targetDir) / Path(sourceFile).filename());
}

void MoveFiles(const std::string& sourceDir, const std::string& targetDir, bool overWrite, bool moveSubDir) {
    for (const Path& file : FilesIn(sourceDir)) {
        RequireFolder(targetDir);
        const Path target = Path(targetDir) / file.filename();
        if (overWrite || !Files::Exists(target)) Files::Rename(file, target);
    }
    if (!moveSubDir) return;
    for (const Path& folder : FoldersIn(sourceDir)) {
        const Path target = Path(targetDir) / folder.filename();
        // Targets of subfolders are made as needed, whereas the outermost target must exist
        // already if there are files to move.
        CreateDirectory(target);
        MoveFiles(folder, target, overWrite, true);
        // With `overWrite` false, a file whose name is taken at the target stays behind in the
        // source. The move then stops with an error instead of deleting that file along with its
        // folder.
        if (!Files::List(folder).empty()) Fail(std::errc::directory_not_empty, folder);
        Files::Remove(folder);
    }
}

std::string ReadTxtFile(const std::string& path) {
    // A failed read and an empty file both give ""; `TryReadTxtFile` tells them apart.
    return TryReadTxtFile(path).value_or("");
}

std::optional<std::string> TryReadTxtFile(const std::string& path) {
    std::string bytes;
    if (!LoggingFailure("ReadTxtFile", path, [&] { bytes = Files::Read(path); })) return std::nullopt;
    // Removed while the text is still raw bytes, so that callers never see U+FEFF as the first
    // character.
    if (bytes.starts_with(kByteOrderMark)) bytes.erase(0, kByteOrderMark.size());
    return WithCrLfLines(Utf::Sanitize(bytes));
}

bool WriteStrToTxtFile(const std::string& path, std::string_view text, FileMode mode) {
    return LoggingFailure("WriteStrToTxtFile", path,
                          [&] { Files::Write(path, ContentAfterWrite(path, std::string(text) + "\n", mode)); });
}

bool WriteFile(const std::string& path, std::string_view bytes) {
    // Empty input is refused without a log line, so this cannot be used to empty a file.
    if (path.empty() || bytes.empty()) return false;
    return LoggingFailure("WriteFile", path, [&] {
        Files::Write(path, bytes);
        DebugManager::Log("WriteFile " + path + " success");
    });
}

std::string GetFileSize(const std::string& path) {
    constexpr std::array kUnits{"Bytes", "KB", "MB", "GB", "TB"};
    const auto bytes = Files::Size(path);
    if (!bytes) Fail(std::errc::no_such_file_or_directory, path);
    auto amount = static_cast<double>(*bytes);
    std::size_t unit = 0;
    // 1536 bytes give "1.50 KB" and 1023 give "1023.00 Bytes". The second condition stops at TB,
    // so greater amounts only grow in number.
    for (; amount >= kKibi && unit + 1 < kUnits.size(); ++unit) amount /= kKibi;
    return fmt::format("{:.2f} {}", amount, kUnits[unit]);
}

bool CheckDiskAvailableStorage(const std::string& path, std::int64_t size) {
    // Free space can be asked only of a path that exists, so the search climbs to the nearest
    // existing folder: with only "/p" present, "/p/a/b" is measured at "/p". It ends at the root,
    // which has no relative part.
    Path existing = path;
    while (existing.has_relative_path() && !Files::FolderExists(existing)) existing = existing.parent_path();
    std::error_code failure;
    const auto free = static_cast<double>(std::filesystem::space(existing, failure).available);
    // When the space cannot be determined, the answer is true, so the caller goes on instead of
    // being blocked.
    if (failure) {
        Log::Info("TODO 移动端无法用IO检查磁盘空间, 直接返回True");
        return true;
    }
    const auto needed = static_cast<double>(size);
    Log::Info(fmt::format("要求的磁盘空间：{:.2f}MB", needed / kKibi / kKibi));
    Log::Info(fmt::format("目录磁盘剩余空间：{:.2f}MB  Path:{}", free / kKibi / kKibi, path));
    if (free < needed) DebugManager::LogError("磁盘空间不足, 磁盘目录：" + path);
    return free >= needed;
}

bool IsImgFilename(std::string_view fileName) {
    constexpr std::array kPictureExtensions{"jpg", "jpeg", "png", "bmp", "gif"};
    // Trimming and lower-casing make " Photo.JPG " count as a picture. Only the name is looked at,
    // not the content.
    const std::string extension = Strings::ToLower(StringExtension::GetExtension(Strings::Trim(fileName)));
    return std::ranges::any_of(kPictureExtensions, [&](const char* known) { return extension == known; });
}

std::chrono::system_clock::time_point GetFileWriteTime(const std::string& path) {
    // File times have their own clock and epoch, so they are converted before they can be compared
    // with system time. A missing file throws.
    return std::chrono::file_clock::to_sys(std::filesystem::last_write_time(path));
}

std::string GetFileExtension(const std::string& path) {
    // Only the last part of the path is searched, so the dot in "v1.2/readme" is not taken for the
    // start of an extension.
    const std::string extension = StringExtension::GetExtension(Path(path).filename().string());
    return extension.empty() ? extension : "." + extension;
}

bool IsHiddenFile(const std::string& path) {
    // A path that ends in "/" has an empty file name and is therefore not hidden, whatever its
    // folder is called.
    return Path(path).filename().string().starts_with('.');
}

std::vector<std::string> GetLocalDrives() {
    const std::unique_ptr<FILE, int (*)(FILE*)> mounts(setmntent("/proc/self/mounts", "r"), endmntent);
    // Without a readable mount table, the root stands in as the only entry.
    if (!mounts) return {"/"};
    std::vector<std::string> drives;
    // The entry's strings point into this buffer, which each step overwrites, so the mount point
    // is copied into the list at once.
    std::array<char, 4096> buffer{};
    for (mntent entry{}; getmntent_r(mounts.get(), &entry, buffer.data(), buffer.size());)
        drives.emplace_back(entry.mnt_dir);
    return drives;
}

std::string GetAppCurrentDirectory() {
    return BuildPath::PersistentFolder();
}

}  // namespace KavriFramework::FilesExtension
