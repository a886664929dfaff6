/*
 * Builds the archive in memory through libzip and returns the bytes. Entries are added in the
 * map's order and with one fixed date, so neither the clock nor the order in which files were
 * gathered changes the result.
 */
#include "pack/ZipWriter.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>

namespace Kiln::Pack {
namespace {

/// 1 January 1980, the format's first day.
constexpr zip_uint16_t kFixedDate = (1 << 5) | 1;

bool GainsFromDeflating(std::string_view name) {
    constexpr std::array kDense = {".png", ".jpg", ".ogg", ".mp3", ".otf"};
    return std::ranges::none_of(kDense, [&](const char* ending) { return name.ends_with(ending); });
}

void Check(bool succeeded) {
    if (!succeeded) {
        throw std::runtime_error("a bundle could not be assembled");
    }
}

}  // namespace

std::string WriteZip(const std::map<std::string, std::string_view>& files) {
    const std::unique_ptr<zip_source_t, decltype(&zip_source_free)> memory(
        zip_source_buffer_create(nullptr, 0, 0, nullptr), zip_source_free);
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(zip_open_from_source(memory.get(), ZIP_TRUNCATE, nullptr),
                                                           zip_discard);
    Check(archive != nullptr);
    // zip_close drops the archive's reference to the source. This additional one, which `memory`
    // releases, keeps the written bytes readable afterwards. It is taken only after a successful
    // open, since a failed one takes no ownership.
    zip_source_keep(memory.get());
    for (const auto& [name, bytes] : files) {
        // libzip does not copy these bytes but reads them in zip_close, so they must stay alive
        // until then.
        zip_source_t* source = zip_source_buffer(archive.get(), bytes.data(), bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive.get(), name.c_str(), source, ZIP_FL_ENC_UTF_8);
        Check(index >= 0);
        constexpr zip_uint32_t kLevel = 6;
        const bool deflate = GainsFromDeflating(name);
        zip_set_file_compression(archive.get(), index, deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, deflate ? kLevel : 0);
        zip_file_set_dostime(archive.get(), index, 0, kFixedDate, 0);
    }
    Check(zip_close(archive.get()) == 0);
    // A successful close has already freed the archive, so zip_discard must not run on it.
    std::ignore = archive.release();

    zip_stat_t status;
    Check(zip_source_stat(memory.get(), &status) == 0 && zip_source_open(memory.get()) == 0);
    std::string bytes(status.size, '\0');
    Check(zip_source_read(memory.get(), bytes.data(), bytes.size()) == std::ssize(bytes));
    zip_source_close(memory.get());
    return bytes;
}

}  // namespace Kiln::Pack
