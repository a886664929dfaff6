/*
 * Does the program's disk work, with reads and changes first passing the fault hook through
 * `Permit`; plain queries and listings do not ask it. Writing goes through `AtomicFile`: the
 * constructor opens a temporary file beside the target, `Append` fills it, and `Commit` syncs it
 * and renames it over the target. If any step before the rename fails, the destructor removes the
 * temporary file. Its name carries the process number, by which `RemoveAbandonedWrites` tells the
 * leftovers of other processes from writes still under way in this one.
 */
#include "platform/base/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>

#include <fmt/format.h>

#include "platform/base/PerModule.h"
#include "platform/base/Strings.h"

namespace Kiln {
namespace {

namespace fs = std::filesystem;

struct Seam {
    std::mutex mutex;
    Delegate<bool(FileOperation, const Path&)> hook;
};
PerModule<Seam> seam;

constexpr std::string_view kTemporaryEnding = ".tmp";

/// The process whose `AtomicFile` named the file so: "<target>.<process>-<serial>.tmp".
std::optional<int> WriterOf(std::string_view name) {
    if (!name.ends_with(kTemporaryEnding)) return std::nullopt;
    name.remove_suffix(kTemporaryEnding.size());
    // Searched from the end, since the target's own name may hold dots and dashes:
    // "save.json.412-7.tmp" gives 412. Without a dash, npos is handed on as the dot and the name
    // is refused.
    const std::size_t dash = name.rfind('-');
    const std::size_t dot = dash == std::string_view::npos ? dash : name.rfind('.', dash);
    if (dot == std::string_view::npos || !Strings::ParseInt(name.substr(dash + 1))) return std::nullopt;
    return Strings::ParseInt(name.substr(dot + 1, dash - dot - 1));
}

[[noreturn]] void Throw(int code, const Path& path) {
    throw std::system_error(code, std::generic_category(), path.string());
}

void Permit(FileOperation operation, const Path& path) {
    std::unique_lock lock(seam->mutex);
    // Copied under the lock and called outside it, so a hook may itself use `Files` or replace the
    // hook without a deadlock.
    const auto hook = seam->hook;
    lock.unlock();
    if (hook(operation, path)) Throw(EIO, path);
}

/// A rename lasts through a power cut only once the folder that holds the name has been written out too.
void SyncFolder(const Path& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) Throw(errno, folder);
    const bool synced = fsync(descriptor) == 0;
    // Kept at once, because `close` may overwrite errno.
    const int error = errno;
    close(descriptor);
    if (!synced) Throw(error, folder);
}

}  // namespace

bool Files::Exists(const Path& file) {
    std::error_code error;
    // With an error code, a path that cannot be examined counts as absent instead of throwing.
    return fs::is_regular_file(file, error);
}

bool Files::FolderExists(const Path& folder) {
    std::error_code error;
    return fs::is_directory(folder, error);
}

std::optional<std::uint64_t> Files::Size(const Path& file) {
    std::error_code error;
    const std::uint64_t size = fs::file_size(file, error);
    return error ? std::nullopt : std::optional(size);
}

std::string Files::Read(const Path& file, std::uint64_t limit) {
    Permit(FileOperation::Read, file);
    const std::uint64_t size = fs::file_size(file);
    // Checked before the buffer is allocated; a file of exactly `limit` bytes still passes.
    if (size > limit) Throw(EFBIG, file);
    const std::unique_ptr<FILE, int (*)(FILE*)> stream(std::fopen(file.c_str(), "rbe"), &std::fclose);
    if (!stream) Throw(errno, file);
    std::string bytes(size, '\0');
    // A file that has shrunk since its size was taken gives a shorter string, and what was added
    // since is not read.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), stream.get()));
    if (std::ferror(stream.get()) != 0) Throw(EIO, file);
    return bytes;
}

std::optional<std::string> Files::TryRead(const Path& file, std::uint64_t limit) {
    try {
        // A missing file is answered without an exception; one that vanishes after the check ends
        // in the `catch`.
        return Exists(file) ? std::optional(Read(file, limit)) : std::nullopt;
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

void Files::Write(const Path& file, std::string_view bytes) {
    AtomicFile writer(file);
    writer.Append(bytes);
    writer.Commit();
}

void Files::MakeFolders(const Path& folder) {
    // A bare file name has an empty parent path, for which there is nothing to make.
    if (folder.empty() || FolderExists(folder)) return;
    Permit(FileOperation::MakeFolder, folder);
    fs::create_directories(folder);
}

void Files::Rename(const Path& from, const Path& to) {
    // The hook is told the destination, so for a commit it sees the target and not the temporary
    // name.
    Permit(FileOperation::Rename, to);
    fs::rename(from, to);
}

void Files::Remove(const Path& path) {
    Permit(FileOperation::Remove, path);
    fs::remove_all(path);
}

std::vector<Path> Files::List(const Path& folder, bool recursive) {
    std::vector<Path> entries;
    if (!FolderExists(folder)) return entries;
    for (fs::recursive_directory_iterator walk(folder); walk != fs::recursive_directory_iterator(); ++walk) {
        entries.push_back(walk->path());
        // Needed for each entry, since stepping the iterator turns recursion on again.
        if (!recursive) walk.disable_recursion_pending();
    }
    std::ranges::sort(entries);
    return entries;
}

void Files::RemoveAbandonedWrites(const Path& folder) {
    for (const Path& entry : List(folder)) {
        const auto writer = WriterOf(entry.filename().string());
        // This process's own files may still be in use by a live `AtomicFile`. `Exists` passes
        // over a folder that happens to have such a name.
        if (writer && *writer != getpid() && Exists(entry)) Remove(entry);
    }
}

bool Files::IsContained(std::string_view relative) {
    if (relative.empty() || relative.front() == '/' || relative.front() == '\\') return false;
    // System calls end a path at the first NUL, so they would see another path than the one
    // checked here.
    if (relative.find('\0') != std::string_view::npos) return false;
    // Whole components are compared: "a..b" passes, while "a/../b" is refused although it would
    // stay inside.
    return std::ranges::count(Strings::Words(relative, "/\\"), "..") == 0;
}

void Files::SetFaultHook(Delegate<bool(FileOperation, const Path&)> hook) {
    const std::scoped_lock lock(seam->mutex);
    // The old hook leaves in the parameter, which outlives the lock, so its captures are destroyed
    // with the mutex free.
    std::swap(seam->hook, hook);
}

AtomicFile::AtomicFile(Path file) : target(std::move(file)) {
    static std::atomic<unsigned> serial;
    // The same folder means the same file system, which a rename needs. The serial keeps apart two
    // writers of one target in this process.
    temporary = fmt::format("{}.{}-{}.tmp", target.string(), getpid(), ++serial);
    Files::MakeFolders(target.parent_path());
    Permit(FileOperation::Open, target);
    descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) Throw(errno, target);
}

AtomicFile::~AtomicFile() {
    if (descriptor >= 0) close(descriptor);
    if (!temporary.empty()) unlink(temporary.c_str());
}

void AtomicFile::Append(std::string_view bytes) {
    Permit(FileOperation::Write, target);
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) Throw(errno, target);
        // A write may take only part: 4 of 10 bytes leave 6 for the next round. An interrupted one
        // takes none and is tried again.
        if (written > 0) bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void AtomicFile::Commit() {
    Permit(FileOperation::Sync, target);
    // The data must reach the disk before the rename, or a power cut could leave the new name on
    // incomplete contents. The descriptor is given up even if `close` fails, so the destructor
    // cannot close that number twice.
    if (fdatasync(descriptor) != 0 || close(std::exchange(descriptor, -1)) != 0) Throw(errno, target);
    Files::Rename(temporary, target);
    // Cleared only after the rename, so a failed one still leaves the destructor its file to
    // remove. If the folder's sync below throws, the new file is already in place.
    temporary.clear();
    SyncFolder(target.parent_path().empty() ? Path(".") : target.parent_path());
}

}  // namespace Kiln
