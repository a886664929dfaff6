#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "platform/base/Files.h"

struct zip;

namespace Kiln {

/// A stored bundle that is to be opened.
struct DecryptFileInfo {
    std::string BundleName;
    Path FileLoadPath;
    /// CRC-32 of the plain bundle.
    std::uint32_t ContentCrc = 0;
    /// The stored bytes, in place of a file, where there is no disk cache.
    std::shared_ptr<const std::string> Data;
};

/// Reads a file from start to end; derive from it to change what is read. Its constructors throw when it cannot be
/// read.
class FileStream {
public:
    explicit FileStream(const Path& file);
    explicit FileStream(const DecryptFileInfo& bundle);
    virtual ~FileStream() = default;

    /// Fills the start of the buffer and tells how much of it: 0 at the end.
    virtual std::size_t Read(std::span<char> buffer);
    void Seek(std::size_t offset);
    std::size_t Length() const { return bytes->size(); }

private:
    std::shared_ptr<const std::string> bytes;
    std::size_t position = 0;
};

/// An open archive of asset files, in memory. Any thread. Everything throws `std::runtime_error` for damaged data.
class Bundle {
public:
    /// No file unpacks to more than this.
    static constexpr std::uint64_t kMaxFileSize = 64U << 20;

    static std::shared_ptr<Bundle> LoadFromStream(FileStream& stream, std::uint32_t crc, std::size_t readBufferSize);
    static std::shared_ptr<Bundle> LoadFromFile(const DecryptFileInfo& bundle, std::size_t offset = 0);

    /// From the plain bytes, which have been checked or need not be.
    explicit Bundle(std::string plain);

    std::string Read(const std::string& file);
    /// What it takes in memory, in bytes.
    std::size_t Size() const { return bytes.size(); }

    /// Throws when the archive's directory names a file that is too large or lies outside its folder.
    void CheckDirectory();
    /// The same for a plain bundle on disk, of which only the directory is read.
    static void CheckDirectory(const Path& file);

private:
    std::string bytes;
    std::mutex mutex;
    std::unique_ptr<zip, void (*)(zip*)> archive;
};

/// Opens the bundles that the manifest marks as encrypted. Called on the main thread for a synchronous load, and on the
/// pool for an asynchronous one.
class DecryptionServices {
public:
    virtual ~DecryptionServices() = default;
    virtual std::shared_ptr<Bundle> LoadBundle(const DecryptFileInfo& fileInfo) const = 0;
};

}  // namespace Kiln
