#pragma once

#include <string_view>

#include "platform/engine/render/Bitmap.h"

// What the readers of picture files share with one another and with `DecodeImage`, which picks one by the file's magic.

namespace Kiln {

/// Throws when either side is negative or above `kMaxPictureSide`.
void RequireInRange(PictureSize size);

/// Tells the hook of `SetPictureHook`, if any. Any thread.
void ReportPictureEvent(PictureEvent event, PictureSize size);

/// Each decodes a file known by its magic at `SizeToDecode`, as `DecodeImage` says.
Bitmap DecodePngFile(std::string_view bytes, PictureSize drawn);
Bitmap DecodeJpegFile(std::string_view bytes, PictureSize drawn);

/// As `JpegSize`, for a file known by its magic.
PictureSize ReadJpegSize(std::string_view bytes);

}  // namespace Kiln
