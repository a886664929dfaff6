#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Delegate.h"

namespace Kiln {

using Path = std::filesystem::path;

enum class FileOperation { Open, Read, Write, Sync, Rename, Remove, MakeFolder };

/// The one way to the disk. Any thread. Bytes travel as `std::string`. Failures throw `std::system_error`.
namespace Files {

inline constexpr std::uint64_t kDefaultReadLimit = 256U << 20;

bool Exists(const Path& file);
bool FolderExists(const Path& folder);
std::optional<std::uint64_t> Size(const Path& file);

/// Also fails for a file of more than `limit` bytes.
std::string Read(const Path& file, std::uint64_t limit = kDefaultReadLimit);
std::optional<std::string> TryRead(const Path& file, std::uint64_t limit = kDefaultReadLimit);

/// Replaces the file whole or not at all, making its folders.
void Write(const Path& file, std::string_view bytes);

void MakeFolders(const Path& folder);
void Rename(const Path& from, const Path& to);

/// A file, or a folder with all in it. What is missing is no failure.
void Remove(const Path& path);

/// Files and folders, sorted; empty for a missing folder.
std::vector<Path> List(const Path& folder, bool recursive = false);

/// Removes the temporary files in the folder, not below it, that writes of another process left behind: a process
/// killed in mid-write leaves one each time.
void RemoveAbandonedWrites(const Path& folder);

/// Whether `relative` stays inside any folder that it is joined to.
bool IsContained(std::string_view relative);

/// The seam: asked before each operation, which fails when it answers true.
void SetFaultHook(Delegate<bool(FileOperation, const Path&)> hook);

}  // namespace Files

/// Writes a file piece by piece beside its target, which is untouched until `Commit`.
class AtomicFile {
public:
    explicit AtomicFile(Path target);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    /// Discards what has not been committed.
    ~AtomicFile();

    void Append(std::string_view bytes);

    /// Syncs, renames into place, and syncs the folder, so that the new file outlasts a power cut.
    void Commit();

private:
    Path target;
    Path temporary;
    int descriptor = -1;
};

}  // namespace Kiln
