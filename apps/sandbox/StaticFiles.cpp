#include "sandbox/StaticFiles.h"

#include <algorithm>

namespace KilnSandbox {
namespace {

namespace fs = std::filesystem;

constexpr std::pair<std::string_view, std::string_view> kContentTypes[] = {
    {".json", "application/json"},
    {".txt", "text/plain; charset=utf-8"},
    {".html", "text/html; charset=utf-8"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".mp3", "audio/mpeg"},
};

std::string ContentTypeOf(const fs::path& file) {
    for (const auto& [extension, type] : kContentTypes) {
        if (file.extension() == extension) return std::string(type);
    }
    return "application/octet-stream";
}

std::optional<fs::path> FindInside(const fs::path& folder, std::string_view relativePath) {
    if (relativePath.find('\0') != std::string_view::npos) return std::nullopt;
    std::error_code error;
    const fs::path root = fs::canonical(folder, error);
    if (error) return std::nullopt;
    fs::path file = fs::canonical(root / relativePath, error);
    const bool isInside = !error && std::ranges::mismatch(root, file).in1 == root.end();
    if (!isInside || !fs::is_regular_file(file, error)) return std::nullopt;
    return file;
}

}  // namespace

Response ServeFile(const fs::path& folder, std::string_view relativePath) {
    const std::optional<fs::path> file = FindInside(folder, relativePath);
    if (!file) return {.status = 404, .body = "not found"};
    return {.contentType = ContentTypeOf(*file), .file = *file};
}

}  // namespace KilnSandbox
