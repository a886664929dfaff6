#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Framework.h"
#include "platform/base/Delegate.h"
#include "platform/base/OrderedMap.h"
#include "platform/engine/audio/SoundData.h"
#include "platform/engine/render/Bitmap.h"
#include "platform/net/TransferTime.h"

namespace Kiln {
class Texture;
struct HttpRequest;
struct HttpResult;
}  // namespace Kiln

// What the three HTTP clients have in common. Bytes travel as `std::string`; an empty request id or path means none.

namespace KavriFramework {

/// Headers, query parameters or form fields, in order.
using HttpTable = OrderedMap<std::string, std::string>;
/// Takes a whole percentage.
using HttpProgressEvent = Delegate<void(int)>;

/// The longest body, in bytes, that each kind of download may have: it is cut as soon as it is longer, and with a
/// file is refused (`IsRefusal`), whatever the status. Reasons in docs/network.md.
namespace BodyLimit {
/// An envelope of the app server, or any other reply to a request: what a host text can carry once Base64 has grown
/// it by a third, so that a reply fails alike whether it comes directly or through the host.
inline constexpr std::uint64_t kServerReply = 384u << 10;
/// Portraits, rank portraits, album thumbnails and other pictures of lists.
inline constexpr std::uint64_t kSmallPicture = 1u << 20;
/// Postcard pictures and series covers, drawn up to the whole screen.
inline constexpr std::uint64_t kCardPicture = 8u << 20;
/// Config tables and song maps.
inline constexpr std::uint64_t kText = 512u << 10;
/// Songs.
inline constexpr std::uint64_t kAudio = 16u << 20;
/// Postcard snippets, of a minute at most (`kLongestSnippet`).
inline constexpr std::uint64_t kSnippet = 4u << 20;
/// Any other file, such as a font.
inline constexpr std::uint64_t kFile = 32u << 20;
}  // namespace BodyLimit

/// The sizes that a downloaded picture is decoded for when its caller does not know where it will be drawn (a
/// rectangle not laid out yet has none): a picture of a list within a thumbnail's size, and one drawn up to the whole
/// screen. So no download is decoded at full size, with the largest decoder budget, by default.
inline constexpr PictureSize kListPictureSize{512, 512};
inline constexpr PictureSize kScreenPictureSize{2048, 2048};

/// What a request is for, named once where it is made. From it follow the longest body that it takes, the time in
/// which a byte must move and the time for the whole exchange, and, for a picture, the size it is decoded for where its
/// caller does not know where it is drawn, for a sound the longest it may last. A time-out fails the request as the
/// network does, so its caller's retry follows. Reasons in docs/network.md.
struct RequestUse {
    /// Seconds without a byte, for what a player waits on and for small files.
    static constexpr Seconds kShortStall = 10;
    /// Seconds without a byte, for large files: their transfer spans more of a mobile link's pauses, and starting one
    /// again costs more.
    static constexpr Seconds kLongStall = 20;

    static const RequestUse kServerReply;
    static const RequestUse kListPicture;
    static const RequestUse kScreenPicture;
    static const RequestUse kConfigTable;
    static const RequestUse kSong;
    static const RequestUse kSnippet;
    static const RequestUse kFile;

    /// A use whose whole exchange may take what the slowest link that is served needs for `maxBodyBytes`
    /// (`TransferTime::ForBody`).
    static constexpr RequestUse Of(std::uint64_t maxBodyBytes, Seconds stallTimeout, PictureSize undrawn = {},
                                   Seconds longestSound = kLongestSound) {
        return {maxBodyBytes, stallTimeout, Kiln::TransferTime::ForBody(maxBodyBytes), undrawn, longestSound};
    }

    /// Gives the request this use's body limit and both time-outs.
    void ApplyTo(Kiln::HttpRequest& request) const;
    /// A request of this use.
    Kiln::HttpRequest Request(std::string url, std::string method = "GET") const;

    std::uint64_t maxBodyBytes = BodyLimit::kServerReply;
    /// Seconds on `Clock` in which some byte must move.
    Seconds stallTimeout = kShortStall;
    /// Seconds on `Clock` for the whole exchange. One that moves less than the floor on the rate ends after 20 s,
    /// whatever this is (`TransferTime::kFloorBytes`).
    Seconds timeout = Kiln::TransferTime::ForBody(BodyLimit::kServerReply);
    /// For a picture whose caller does not know where it is drawn: the size it is decoded for.
    PictureSize undrawn;
    /// For a sound: the seconds it may last (`DecodeSound`).
    Seconds longestSound = kLongestSound;
};

/// Any reply to a request, an envelope of the app server above all.
inline constexpr RequestUse RequestUse::kServerReply = Of(BodyLimit::kServerReply, kShortStall);
/// Portraits, rank portraits, album thumbnails and other pictures of lists.
inline constexpr RequestUse RequestUse::kListPicture = Of(BodyLimit::kSmallPicture, kShortStall, kListPictureSize);
/// Postcard pictures and series covers, drawn up to the whole screen.
inline constexpr RequestUse RequestUse::kScreenPicture = Of(BodyLimit::kCardPicture, kLongStall, kScreenPictureSize);
/// Config tables and song maps, which a launch waits for.
inline constexpr RequestUse RequestUse::kConfigTable = Of(BodyLimit::kText, kShortStall);
/// The songs of levels.
inline constexpr RequestUse RequestUse::kSong = Of(BodyLimit::kAudio, kLongStall, {}, kLongestSong);
/// Postcard snippets.
inline constexpr RequestUse RequestUse::kSnippet = Of(BodyLimit::kSnippet, kLongStall, {}, kLongestSnippet);
/// Any other file, such as a font.
inline constexpr RequestUse RequestUse::kFile = Of(BodyLimit::kFile, kLongStall);

/// Whether an exchange that failed refused the file itself, so that asking again would meet the same refusal: a body
/// over its limit (the file's, an error page's or a redirect's) or heads over theirs (`HttpResult::isTooLong`), an
/// address or a redirect's target that is never fetched (`HttpResult::isRefusedTarget`), or a file that came with a
/// success status and yet failed, which is one that does not decode. Any other failure is the network's: a status such
/// as 404 or 500, too many redirects, a connection refused or broken, a time-out.
bool IsRefusal(const Kiln::HttpResult& failed);

/// Why a download failed: the text of its error, and whether the file itself was refused (`IsRefusal`), so that
/// asking again would bring the same refusal.
struct DownloadFailure {
    DownloadFailure(std::string error, bool isRefused = false) : error(std::move(error)), isRefused(isRefused) {}
    DownloadFailure(const char* error) : error(error) {}

    operator const std::string&() const { return error; }
    const std::string& ToString() const { return error; }

    std::string error;
    bool isRefused = false;
};

/// The encoding that a caller expects of a sound. The decoder goes by the content.
enum class AudioType { Unknown = 0, MPEG = 13, OGGVORBIS = 14, WAV = 20 };

/// Names the place that a picture is meant for, so that only the newest download for that place answers: a text or a
/// number, or an object for as long as it lives.
class DownloadTag {
public:
    DownloadTag() = default;
    DownloadTag(std::nullptr_t) {}
    DownloadTag(const std::string& text) : key("text " + text) {}
    DownloadTag(const char* text) : DownloadTag(std::string(text)) {}
    DownloadTag(std::integral auto number) : key("number " + std::to_string(number)) {}
    DownloadTag(const Owner* object)
        : key(object ? "object" : ""), owner(object ? object->GetLiveness() : Liveness()) {}
    template <class T>
    DownloadTag(const Ref<T>& object) : DownloadTag(static_cast<const Owner*>(object.Get())) {}

    explicit operator bool() const { return !key.empty() && owner.IsAlive(); }
    bool operator==(const DownloadTag&) const = default;

private:
    std::string key;
    Liveness owner;
};

/// The id of the newest download under each tag.
class NewestDownloads {
public:
    void Add(const DownloadTag& tag, const std::string& unique);
    bool IsSuperseded(const DownloadTag& tag, const std::string& unique) const;
    void Clear() { newest.clear(); }

private:
    std::vector<std::pair<DownloadTag, std::string>> newest;
};

/// The texture of a downloaded picture, which is only drawn: once it has been, its pixels live in the GL context alone.
/// Decode it at the size it is drawn at (`DecodeImage`), so that a server's large picture costs no more than a small
/// one. Main thread only.
Ref<Texture> NewDownloadedTexture(Bitmap picture);

/// Appends the pairs as a query, unescaped.
std::string CombineUrlAndParamDic(std::string url, const HttpTable& paramDic);

/// A downloaded text as valid UTF-8, without zero-width spaces and without byte-order marks at its ends.
std::string CleanDownloadedText(std::string_view bytes);

/// A transport's `message`, cut as outside text is, a line break and the caller's stack.
std::string WithStackTrace(std::string_view message);

/// Moves each waiting request whose key is listed to the front, so that later matches end up ahead of earlier ones.
template <class Queue, class KeyOf>
void MoveListedToFront(Queue& queue, const std::vector<std::string>& keys, KeyOf keyOf) {
    for (auto entry = queue.begin(); entry != queue.end(); ++entry) {
        if (std::ranges::count(keys, std::invoke(keyOf, *entry)) > 0) std::rotate(queue.begin(), entry, entry + 1);
    }
}

}  // namespace KavriFramework
