/*
 * Wraps a JSON frame from the module and sends its answer through `deliver`, with success, failure
 * and cancellation all ending in `Reply`.
 */
#include "host/app/ModuleRequest.h"

namespace KilnHost {

ModuleRequest::ModuleRequest(const Json& frame, Deliver deliver)
    : data(frame.value("data", Json::object())),
      callback(frame.value("callback", "")),
      callbackId(frame.value("callbackId", "")),
      deliver(std::move(deliver)) {}

void ModuleRequest::Reply(std::int64_t code, const std::string& error, const Json& reply) const {
    if (callback.empty()) return;
    deliver(callback, Dump({{"errno", code}, {"error", error}, {"callbackId", callbackId}, {"data", reply}}));
}

std::function<void()> ModuleRequest::Cancellation() const {
    // Captures a copy, so it still works after the request is gone.
    return [request = *this] { request.Fail("cancelled"); };
}

}  // namespace KilnHost
