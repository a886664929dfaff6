#pragma once

#include <cstdint>
#include <string>

#include "games/quillon/Quillon.h"
#include "games/quillon/data/SideRecords.h"
#include "games/quillon/server/HttpReply.h"
#include "platform/base/Delegate.h"

/// The rewards for sending a card and for completing a series. `awards` is "type,count;type,count".
namespace QuillonApp::PostcardRewards {

/// Credits them, and uploads the key items.
void Grant(const std::string& awards);

/// A gift asked of the server is kept on the device until the server has told whether it gave it, in this launch or
/// at the next entry, so that it is granted exactly once even when its answer is lost.
void Expect(const PendingPostcardGift& gift);
/// Grants it when the server has given it and it was still expected; then no other answer for it grants it again.
/// True when granted.
bool Settle(const PendingPostcardGift& gift, bool isGiven);

/// Asks the server about the gift: the copy's details, or the list of series.
void Ask(const PendingPostcardGift& gift, ReplyHandler answered);
/// From the answer to `Ask`: whether the copy has gone, or the series' gift has been claimed.
bool IsGiven(const PendingPostcardGift& gift, const HttpReply& reply);

/// At entry: settles the gifts that earlier launches left awaited, as far as the server answers now.
void SettleEarlierGifts();

/// Shows them in the free box.
void Reveal(const std::string& awards, Action closeCall = nullptr);

}  // namespace QuillonApp::PostcardRewards
