/*
 * Helpers that fill requests from a use, track the newest download for each tag, and turn
 * downloaded bytes into textures or clean text. A download with a tag is first added to the table
 * under its id, and is later asked about by that same id, so one started after it for the same tag
 * supersedes it.
 */
#include "framework/http/HttpCommon.h"

#include "platform/base/Log.h"
#include "platform/base/Strings.h"
#include "platform/engine/render/JpegLayout.h"
#include "platform/engine/render/Texture.h"
#include "platform/net/HttpMessage.h"

namespace KavriFramework {

// A card picture that its body limit admits keeps the decoder's coefficient share of its bytes, so that a camera's
// photo decodes (`JpegCoefficientBudget`).
static_assert(BodyLimit::kCardPicture <= Kiln::kMostJpegBytesCounted);

void RequestUse::ApplyTo(HttpRequest& request) const {
    request.maxBodyBytes = maxBodyBytes;
    request.stallTimeout = stallTimeout;
    request.timeout = timeout;
}

HttpRequest RequestUse::Request(std::string url, std::string method) const {
    HttpRequest request{.url = std::move(url), .method = std::move(method)};
    ApplyTo(request);
    return request;
}

bool IsRefusal(const HttpResult& failed) {
    return failed.isTooLong || failed.isRefusedTarget || failed.HasArrived();
}

void NewestDownloads::Add(const DownloadTag& tag, const std::string& unique) {
    if (!tag || unique.empty()) return;
    // Entries with an empty tag or a dead object go too, which keeps the list from growing and
    // leaves one entry at most per live tag.
    std::erase_if(newest, [&](const auto& entry) { return !entry.first || entry.first == tag; });
    newest.emplace_back(tag, unique);
}

bool NewestDownloads::IsSuperseded(const DownloadTag& tag, const std::string& unique) const {
    return tag &&
           std::ranges::any_of(newest, [&](const auto& entry) { return entry.first == tag && entry.second != unique; });
}

Ref<Texture> NewDownloadedTexture(Bitmap picture) {
    const Ref<Texture> texture = New<Texture>(std::move(picture));
    texture->MakeDrawOnly();
    return texture;
}

std::string CombineUrlAndParamDic(std::string url, const HttpTable& paramDic) {
    // With c=3 to add, "a?b=2" becomes "a?b=2&c=3" and "a" becomes "a?c=3"; after the first pair
    // the separator is '&' either way.
    char separator = url.find('?') == std::string::npos ? '?' : '&';
    for (const auto& [key, value] : paramDic)
        url.append(1, std::exchange(separator, '&')).append(key).append("=").append(value);
    return url;
}

std::string CleanDownloadedText(std::string_view bytes) {
    constexpr std::string_view kZeroWidthSpace = "\u200B";
    constexpr std::string_view kByteOrderMark = "\uFEFF";
    // Zero-width spaces go first, so that a byte-order mark behind one comes to the end of the
    // text and is trimmed below.
    const std::string whole = Strings::ReplaceAll(Utf::Sanitize(bytes), kZeroWidthSpace, "");
    std::string_view text = whole;
    while (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    while (text.ends_with(kByteOrderMark)) text.remove_suffix(kByteOrderMark.size());
    return std::string(text);
}

std::string WithStackTrace(std::string_view message) {
    return Strings::Excerpt(message) + "\n" + Log::StackTrace();
}

}  // namespace KavriFramework
