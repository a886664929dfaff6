#pragma once

#include <string>

#include "framework/Framework.h"
#include "framework/resources/EnumResLoadType.h"
#include "platform/base/Ref.h"

namespace Kiln {
class Image;
class RawImage;
}  // namespace Kiln

namespace KavriFramework::MethodExtension {

/// Shows the texture at `path`, whole, as the image's override sprite. False, after an error line and with the image
/// unchanged, when it does not load. The sprite is new, and lasts until the next one, or as long as the image's object.
bool UpdateImageSprite(const Ref<Image>& image, const std::string& path,
                       EnumResLoadType source = EnumResLoadType::Default);

/// An empty `materialPath` means the default material. When only the material does not load, the new texture stays.
bool UpdateImageRawSprite(const Ref<RawImage>& rawImage, const std::string& path, const std::string& materialPath = {},
                          EnumResLoadType source = EnumResLoadType::Default);

}  // namespace KavriFramework::MethodExtension
