#pragma once

#include "games/quillon/Quillon.h"
#include "platform/engine/scene/Component.h"

namespace QuillonApp {

/// Takes as long as a postcard request might, without making one.
class NetworkHelper final : public Component {
public:
    static Task<> GetPostCard(Seconds seconds) { co_await WaitRealtime(seconds); }
};

}  // namespace QuillonApp
