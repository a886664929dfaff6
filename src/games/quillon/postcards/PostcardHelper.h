#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "games/quillon/server/HttpReply.h"

/// The delivery of won postcards, and the dates on cards.
namespace QuillonApp::PostcardHelper {

/// Saves a won postcard in the queue and starts the resend timer. It leaves the queue when the server has accepted it.
void SendAttainPostcard(std::int64_t sendPostcardId);

/// One tick of the resend timer: sends the queue's head unless a request is in flight, or stops the timer.
void RealSendAttainPostcard();

void OnAttainPostcardReturn(const HttpReply& reply, std::int64_t postcardId);

/// Of Unix milliseconds, in local time: "09:05" for today, and otherwise "2031-04-27".
std::string TransformShowDate(std::int64_t timestamp);
std::string TransformShowOnlyDate(std::int64_t timestamp);

/// Of two texts "yyyy-MM-dd", each with an optional " HH:mm:ss". False when either is no date.
bool IsSameDay(std::string_view dateStr1, std::string_view dateStr2);

}  // namespace QuillonApp::PostcardHelper
