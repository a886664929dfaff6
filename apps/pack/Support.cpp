/*
 * Small helpers for files, hashing, text and threads. They report failure by throwing, and they
 * share no state between calls. Where order could vary from run to run, in folder listings and in
 * failures from parallel work, the result is put in a fixed order.
 */
#include "pack/Support.h"

#include <fmt/format.h>
#include <openssl/sha.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <fstream>
#include <thread>

namespace Kiln::Pack {

std::string ReadFile(const fs::path& file) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    // On error the reported size is no real size, so nothing is allocated for it. An empty file
    // passes, since reading 0 bytes from an open stream succeeds.
    std::string bytes(error ? 0 : size, '\0');
    std::ifstream in(file, std::ios::binary);
    if (error || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        throw std::runtime_error("cannot read " + file.string());
    }
    return bytes;
}

void WriteFile(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    // The thread id keeps two threads that write the same file from sharing a temporary. It lies
    // in the same folder, so the rename stays within one file system and readers see the old
    // content or the new.
    const fs::path temporary = fmt::format("{}.{}.tmp", file.string(), gettid());
    std::ofstream out(temporary, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check lets a failed final flush count as a failed write.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
    fs::rename(temporary, file);
}

std::vector<fs::path> ListFiles(const fs::path& root) {
    if (fs::is_regular_file(root)) {
        return {root};
    }
    std::vector<fs::path> files;
    if (fs::is_directory(root)) {
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
    }
    // Directory iteration has no specified order.
    std::sort(files.begin(), files.end());
    return files;
}

std::string Sha256(std::string_view bytes) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest.data());
    return fmt::format("{:02x}", fmt::join(digest, ""));
}

std::vector<std::string> Split(std::string_view text, std::string_view separators) {
    std::vector<std::string> pieces;
    for (auto start = text.find_first_not_of(separators); start != std::string_view::npos;) {
        const auto end = text.find_first_of(separators, start);
        // For the last piece `end` is npos. `substr` clamps the length, and the search from npos
        // then finds nothing and ends the loop.
        pieces.emplace_back(text.substr(start, end - start));
        start = text.find_first_not_of(separators, end);
    }
    return pieces;
}

double ParseNumber(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "1.5x" parses as 1.5 but stops before the end, and `from_chars` accepts "inf" and "nan",
    // hence all three checks.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        throw std::invalid_argument(fmt::format("\"{}\" is not a number", text));
    }
    return value;
}

void ForEachInParallel(std::size_t count, const std::function<void(std::size_t)>& work) {
    constexpr std::size_t kMaxThreads = 4;
    // Each index is handed out once, so each slot has one writer and needs no lock. A failure
    // doesn't stop the remaining indices.
    std::vector<std::exception_ptr> failures(count);
    std::atomic<std::size_t> next = 0;
    const auto drain = [&] {
        for (std::size_t index = next++; index < count; index = next++) {
            try {
                work(index);
            } catch (...) {
                failures[index] = std::current_exception();
            }
        }
    };
    {
        // The helpers join at the end of this block, before the failures are read. Counting starts
        // at 1 because the calling thread drains too: a count of 2 starts one helper.
        std::vector<std::jthread> helpers;
        for (std::size_t running = 1; running < std::min(count, kMaxThreads); ++running) {
            helpers.emplace_back(drain);
        }
        drain();
    }
    for (const auto& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

}  // namespace Kiln::Pack
