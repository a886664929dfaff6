#pragma once

#include <cstdint>
#include <string>

#include "framework/Framework.h"
#include "platform/base/FunctionRef.h"
#include "platform/base/Ref.h"
#include "platform/engine/render/Bitmap.h"

namespace Kiln {
class Texture;
}

namespace KavriFramework {

/// Downloaded pictures kept by their addresses, so that a picture asked for again need not be fetched again. A picture
/// is decoded for the size it is drawn at, so an address may have several, and a request takes the smallest that
/// serves it: one at least as large, or the whole picture.
///
/// Every cache of downloaded pictures draws on one budget of pixels (see docs/drawing.md). Beyond it the pictures asked
/// for least recently go first, whichever cache keeps them; but one that something other than the caches refers to,
/// such as an image that shows it, stays until it is asked for no more. The caches own their pictures: clearing one,
/// or destroying it, destroys them. Main thread only.
class PictureCache {
public:
    static constexpr std::int64_t kBudgetPixels = 4 << 20;

    PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;
    ~PictureCache();

    /// The smallest picture of the address that serves `drawn`, or none. Counts as a use.
    Ref<Texture> Find(const std::string& url, PictureSize drawn) const;

    /// Takes a picture that was decoded for `drawn`, and gives the one that now serves the address at that size: an
    /// earlier one wins, since images may show it, and the new one is destroyed. Pictures of the address that the new
    /// one makes needless go at once, unless they are in use. Then the least recently used make room.
    Ref<Texture> Keep(const std::string& url, const Ref<Texture>& texture, PictureSize drawn);

    /// Destroys the pictures of every address that `isWanted` rejects.
    void Release(FunctionRef<bool(const std::string& url)> isWanted);
    void Clear();

    /// The pixels of every picture that the caches keep.
    static std::int64_t KeptPixels();

private:
    int id;
};

}  // namespace KavriFramework
