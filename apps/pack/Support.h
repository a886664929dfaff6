#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Kiln::Pack {

namespace fs = std::filesystem;

/// A mistake in the content. `place` is "file" or "file:line", from the content folder.
class SourceError : public std::runtime_error {
public:
    SourceError(const std::string& place, const std::string& message) : std::runtime_error(place + ": " + message) {}
};

std::string ReadFile(const fs::path& file);
/// Makes the folders, writes beside the file and renames into place.
void WriteFile(const fs::path& file, std::string_view bytes);
/// Every regular file at or under `root`, sorted.
std::vector<fs::path> ListFiles(const fs::path& root);

/// 64 lower-case hexadecimal digits.
std::string Sha256(std::string_view bytes);

/// The non-empty pieces between any of the separators.
std::vector<std::string> Split(std::string_view text, std::string_view separators = " \t\r\n");
/// Throws std::invalid_argument unless the whole text is a finite number.
double ParseNumber(std::string_view text);

/// Runs `work` for 0 to count - 1 on a few threads, then rethrows the failure with the lowest index.
void ForEachInParallel(std::size_t count, const std::function<void(std::size_t)>& work);

}  // namespace Kiln::Pack
