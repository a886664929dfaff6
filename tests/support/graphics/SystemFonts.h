#pragma once

#include <string>

#include "platform/base/Files.h"

namespace Kiln::Testing {

/// The uncut fonts that the content is built from, for tests that must not depend on what the content holds.
inline std::string SystemTextFont() {
    return Files::Read("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
}

inline std::string SystemEmojiFont() {
    return Files::Read("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");
}

}  // namespace Kiln::Testing
