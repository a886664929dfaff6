#pragma once

#include "sandbox/Service.h"

namespace KilnSandbox {

/// With `Options::largePostcardPictures`, serves each postcard picture and series cover enlarged to 4096 pixels on
/// its longer side, as a server that takes no care of sizes would: a series cover as a baseline JPEG file, a postcard's
/// picture as a progressive one and its thumbnail as an interlaced PNG file. Each is made afresh on every request, so
/// that the sandbox keeps none of them in memory; only while it makes a progressive file does the encoder hold all of
/// its coefficients, some 48 MB, which counts against a host that runs the sandbox in its own process.
class LargePictures : public Service {
public:
    static constexpr int kSide = 4096;

    explicit LargePictures(Context& context);
};

}  // namespace KilnSandbox
