/*
 * Loads zip archives into memory and unpacks files from them. A stream supplies the stored bytes,
 * the loader compares them with the expected CRC-32, and the bundle then opens the archive
 * directly over its own copy. Damage found on the way is thrown as an exception. The directory
 * check is a separate step that loading does not perform.
 */
#include "platform/packages/Bundle.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <stdexcept>

#include "platform/base/Strings.h"

namespace Kiln {
namespace {

void CheckEntries(zip_t* archive) {
    if (!archive) throw std::runtime_error("The bundle is damaged");
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t status;
        if (zip_stat_index(archive, index, 0, &status) != 0) throw std::runtime_error("The bundle is damaged");
        const std::string name = status.name;
        // The size is the one that the directory states; nothing is unpacked here. Exactly 64 MiB,
        // 67108864 bytes, still passes.
        if (status.size > Bundle::kMaxFileSize)
            throw std::runtime_error(Strings::Excerpt(name) + " is too large when unpacked");
        if (!Files::IsContained(name)) throw std::runtime_error(Strings::Excerpt(name) + " lies outside its folder");
    }
}

}  // namespace

FileStream::FileStream(const Path& file) : bytes(std::make_shared<const std::string>(Files::Read(file))) {}

// Shares the bytes held in memory if there are any; otherwise a temporary stream reads the file
// and its buffer is shared, not copied.
FileStream::FileStream(const DecryptFileInfo& bundle)
    : bytes(bundle.Data ? bundle.Data : FileStream(bundle.FileLoadPath).bytes) {}

std::size_t FileStream::Read(std::span<char> buffer) {
    const std::size_t count = bytes->copy(buffer.data(), buffer.size(), position);
    position += count;
    return count;
}

void FileStream::Seek(std::size_t offset) {
    // Clamped because `copy` in `Read` throws for a position past the end; at the end itself it
    // gives 0.
    position = std::min(offset, Length());
}

std::shared_ptr<Bundle> Bundle::LoadFromStream(FileStream& stream, std::uint32_t crc, std::size_t readBufferSize) {
    std::string plain(stream.Length(), '\0');
    std::size_t filled = 0;
    // Ends when the stream gives 0 or the string is full, as the span is then empty. With 10 bytes
    // and a buffer size of 4 the reads give 4, 4, 2 and 0.
    while (const std::size_t count =
               stream.Read({plain.data() + filled, std::min(readBufferSize, plain.size() - filled)}))
        filled += count;
    // Fewer bytes than `Length` may arrive, as after a seek: 100 bytes read from offset 32 fill
    // 68, and only those are checked and kept.
    plain.resize(filled);
    if (crc32_z(0, reinterpret_cast<const Bytef*>(plain.data()), plain.size()) != crc)
        throw std::runtime_error("The bundle does not match its checksum");
    return std::make_shared<Bundle>(std::move(plain));
}

std::shared_ptr<Bundle> Bundle::LoadFromFile(const DecryptFileInfo& bundle, std::size_t offset) {
    FileStream stream(bundle);
    stream.Seek(offset);
    return LoadFromStream(stream, bundle.ContentCrc, stream.Length());
}

Bundle::Bundle(std::string plain) : bytes(std::move(plain)), archive(nullptr, zip_discard) {
    // The source borrows `bytes` without copying, so the string must not change and has to outlive
    // the archive; the order of the members sees to that.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr);
    archive.reset(source ? zip_open_from_source(source, ZIP_RDONLY, nullptr) : nullptr);
    if (!archive) {
        // A successful open hands the source to the archive; after a failure it still has to be
        // freed here.
        zip_source_free(source);
        throw std::runtime_error("The bundle is damaged");
    }
}

void Bundle::CheckDirectory() {
    // Readers share one archive handle, which libzip does not guard against concurrent use.
    const std::lock_guard lock(mutex);
    CheckEntries(archive.get());
}

void Bundle::CheckDirectory(const Path& file) {
    const std::unique_ptr<zip_t, decltype(&zip_discard)> onDisk(zip_open(file.c_str(), ZIP_RDONLY, nullptr),
                                                                zip_discard);
    CheckEntries(onDisk.get());
}

std::string Bundle::Read(const std::string& file) {
    const std::lock_guard lock(mutex);
    zip_stat_t status;
    if (zip_stat(archive.get(), file.c_str(), 0, &status) != 0) throw std::runtime_error("The bundle lacks " + file);
    // Comes before the buffer is allocated, since the stated size decides how much memory is
    // taken.
    if (status.size > kMaxFileSize) throw std::runtime_error(file + " is too large when unpacked");

    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> entry(zip_fopen_index(archive.get(), status.index, 0),
                                                                   zip_fclose);
    std::string content(status.size, '\0');
    char beyond = 0;
    // Only the read that meets the end checks the entry's own checksum.
    if (!entry || zip_fread(entry.get(), content.data(), content.size()) != std::ssize(content) ||
        zip_fread(entry.get(), &beyond, 1) != 0)
        throw std::runtime_error(file + " is damaged in its bundle");
    return content;
}

}  // namespace Kiln
