#pragma once

#include <string_view>

#include "platform/engine/render/Bitmap.h"
#include "platform/engine/render/JpegLayout.h"

// What the readers of picture files share with one another and with `DecodeImage`, which picks one by the file's magic.

namespace Kiln {

/// The first bytes of a file of each kind.
inline constexpr std::string_view kPngMagic = "\x89PNG";
inline constexpr std::string_view kJpegMagic = "\xFF\xD8\xFF";

/// Throws when either side is negative or above `kMaxPictureSide`.
void RequireInRange(PictureSize size);

/// Tells the hook of `SetPictureHook`, if any. Any thread.
void ReportPictureEvent(PictureEvent event, PictureSize size);

/// Each decodes a file known by its magic at `SizeToDecode`, as `DecodeImage` says.
Bitmap DecodePngFile(std::string_view bytes, PictureSize drawn);
Bitmap DecodeJpegFile(std::string_view bytes, PictureSize drawn);

/// As `JpegSize`, for a file known by its magic.
PictureSize ReadJpegSize(std::string_view bytes);

/// Reads the header alone, as `ReadJpegSize` does, for a file known by its magic.
JpegFrame ReadJpegFrame(std::string_view bytes);

}  // namespace Kiln
