#include "platform/net/RateWindow.h"

#include "platform/net/TransferTime.h"

namespace Kiln {
namespace {

/// The bytes that moved, up and down, from `before` to `after`. The next hop of a redirect that repeats the request's
/// body counts its upload from 0 again.
std::uint64_t Moved(const HttpProgress& before, const HttpProgress& after) {
    const auto gain = [](std::uint64_t from, std::uint64_t to) { return to >= from ? to - from : to; };
    return gain(before.uploadedBytes, after.uploadedBytes) + gain(before.downloadedBytes, after.downloadedBytes);
}

bool IsWindowOld(Seconds since, Seconds now) {
    return now - since >= TransferTime::kFloorWindow - kTimeRounding;
}

}  // namespace

bool RateWindow::Holds(Seconds now, const HttpProgress& progress) {
    moved += Moved(seen, progress);
    seen = progress;
    samples.push_back({now, moved});
    while (samples.size() > 1 && IsWindowOld(samples[1].time, now)) samples.pop_front();
    const Sample& windowStart = samples.front();
    return !IsWindowOld(windowStart.time, now) || moved - windowStart.moved >= TransferTime::kFloorBytes;
}

}  // namespace Kiln
