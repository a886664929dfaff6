#pragma once

#include <cstdint>
#include <string>

#include "games/quillon/Quillon.h"
#include "platform/base/Delegate.h"

/// The rewards for sending a card and for completing a series. `awards` is "type,count;type,count".
namespace QuillonApp::PostcardRewards {

/// Credits them, and uploads the key items.
void Grant(const std::string& awards);

/// Grants the reward for sending that copy, the first time only: a copy is sent once.
void GrantForSending(std::int64_t copyId, const std::string& awards);

/// Shows them in the free box.
void Reveal(const std::string& awards, Action closeCall = nullptr);

}  // namespace QuillonApp::PostcardRewards
