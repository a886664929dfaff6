#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "games/quillon/server/HttpReply.h"

/// The delivery of won postcards, and the dates on cards.
namespace QuillonApp::PostcardHelper {

/// Saves a won postcard in the queue and starts the resend timer. It leaves the queue when the server has accepted it.
void SendAttainPostcard(std::int64_t sendPostcardId);

/// One tick of the resend timer, unless a delivery is under way: asks which copies of the queue's head the player
/// holds, and then sends it, or takes it as delivered when a copy has come since its first request. With an empty
/// queue it stops the timer.
void RealSendAttainPostcard();

/// The answers about the head: which copies are held, and whether the server took it.
void OnWonCopies(const HttpReply& reply, std::int64_t postcardId);
void OnAttainPostcardReturn(const HttpReply& reply, std::int64_t postcardId);

/// Asks the server to take the queue's head.
void Send(std::int64_t postcardId);

/// The server holds `copyId` for the queue's head: it leaves the queue, and the copy is announced.
void Accept(std::int64_t postcardId, std::int64_t copyId);

/// Of Unix milliseconds, in local time: "09:05" for today, and otherwise "2031-04-27".
std::string TransformShowDate(std::int64_t timestamp);
std::string TransformShowOnlyDate(std::int64_t timestamp);

/// Of two texts "yyyy-MM-dd", each with an optional " HH:mm:ss". False when either is no date.
bool IsSameDay(std::string_view dateStr1, std::string_view dateStr2);

}  // namespace QuillonApp::PostcardHelper
