#pragma once

#include <vector>

#include "framework/Framework.h"
#include "platform/base/Device.h"

namespace KavriFramework::FilesExtension {

/// Copies font files into the persistent folder beside the frames, and logs when that is over.
void MoveAllOSFontsToPersistentPath(const std::vector<std::string>& fontPaths = Device::FontPaths());

}  // namespace KavriFramework::FilesExtension
