#pragma once

#include <string>

#include "games/quillon/Quillon.h"
#include "platform/base/Delegate.h"

/// The rewards for sending a card and for completing a series. `awards` is "type,count;type,count".
namespace QuillonApp::PostcardRewards {

/// Credits them, and uploads the key items.
void Grant(const std::string& awards);

/// Shows them in the free box.
void Reveal(const std::string& awards, Action closeCall = nullptr);

}  // namespace QuillonApp::PostcardRewards
