#pragma once

#include "platform/toolkit/UiObject.h"

namespace Kiln {

/// Shows, fades and shifts some of its siblings together. It draws nothing and does not scale or turn them.
class UiGroup : public UiObject {
protected:
    UiObject* HitContent(Vec2) override { return nullptr; }
};

}  // namespace Kiln
