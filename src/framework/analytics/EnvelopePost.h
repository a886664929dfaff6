#pragma once

#include <string>

#include "framework/Framework.h"
#include "platform/base/Task.h"

namespace KavriFramework {

struct EnvelopePost {
    std::string url;
    std::string json;
};

/// Makes up to three attempts, a second apart, and tells whether one succeeded. `beginAttempt` gives what to post each
/// time; `onFailure` hears each failed attempt's error.
Task<bool> PostWithRetries(Delegate<EnvelopePost()> beginAttempt, Delegate<void(const std::string&)> onFailure);

}  // namespace KavriFramework
