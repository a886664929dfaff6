#pragma once

#include <cstddef>
#include <string_view>

#include "platform/engine/render/Bitmap.h"

namespace Kiln {

/// What the header of a PNG or JPEG file tells of its picture, before any of it is decoded.
struct PictureHeader {
    PictureSize size;
    /// The most that the decoder holds beyond the picture while it decodes it at its full size: for a JPEG file in
    /// several scans, the packed coefficients of its blocks; for any other file, a few rows, which count as nothing.
    std::size_t decodingBytes = 0;
};

/// Throws when the bytes are neither PNG nor JPEG, when the header is damaged, or when the size is out of range. Any
/// thread.
PictureHeader ReadPictureHeader(std::string_view bytes);

}  // namespace Kiln
