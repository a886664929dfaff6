#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KavriFramework {

enum class FileMode { CreateNew = 1, Create = 2, Open = 3, OpenOrCreate = 4, Truncate = 5, Append = 6 };

/// File and folder functions. Any thread. The reader and the two writers log their failures; the folder, copy, move and
/// delete functions throw theirs.
namespace FilesExtension {

bool FileExists(const std::string& path);
bool DirectoryIsExists(const std::string& path);
/// Makes the folder when `create` is set.
void DirectoryIsExists(const std::string& path, bool create);
/// Makes missing parents too.
void CreateDirectory(const std::string& path);
void CreateDirectory(const std::string& parentDir, const std::string& subDirName);

/// Deletes one file, when it exists.
void DeleteFiles(const std::string& filePath);
/// Empties the folder of files, and with `delSubDir` of folders too.
void DeleteDirectoryFiles(const std::string& folder, bool delSubDir);
void DeleteDirectory(const std::string& folder);
void DeleteSubDirectory(const std::string& folder);

/// Copies the files, and not the folders, of `sourceDir`.
void CopyFiles(const std::string& sourceDir, const std::string& targetDir, bool overWrite = true,
               bool autoCreateDir = true);
void CopyFile(const std::string& sourceFile, const std::string& targetDir);
void MoveFiles(const std::string& sourceDir, const std::string& targetDir, bool overWrite, bool moveSubDir);

/// The file's text without its byte-order mark, every line ended by CR LF. "" when the file cannot be read.
std::string ReadTxtFile(const std::string& path);
/// The same, for a caller that must tell an unreadable file from an empty one.
std::optional<std::string> TryReadTxtFile(const std::string& path);
/// Writes the byte-order mark, the text and one LF. A failed write leaves the old file whole.
bool WriteStrToTxtFile(const std::string& path, std::string_view text, FileMode mode = FileMode::Create);
/// Makes the folder when missing. False, with nothing written, for an empty path or no bytes.
bool WriteFile(const std::string& path, std::string_view bytes);

/// As in "1.50 KB".
std::string GetFileSize(const std::string& path);
/// True as well when the free space cannot be told.
bool CheckDiskAvailableStorage(const std::string& path, std::int64_t size);
bool IsImgFilename(std::string_view fileName);
std::chrono::system_clock::time_point GetFileWriteTime(const std::string& path);
/// With its leading ".".
std::string GetFileExtension(const std::string& path);
bool IsHiddenFile(const std::string& path);
/// The mount points.
std::vector<std::string> GetLocalDrives();
/// The persistent data folder.
std::string GetAppCurrentDirectory();

}  // namespace FilesExtension
}  // namespace KavriFramework
