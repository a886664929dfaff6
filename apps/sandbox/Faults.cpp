/*
 * Keeps the faults in force, newest first, and picks the one that hits a request by the prefix of
 * its path. Set checks a fault before it touches the list, so a refused one changes nothing. Take
 * uses up the counters of the first match, so it must be called just once for each request.
 */
#include "sandbox/Faults.h"

#include <algorithm>
#include <stdexcept>

namespace KilnSandbox {
namespace {

constexpr std::pair<std::string_view, FaultKind> kKinds[] = {
    {"none", FaultKind::None},
    {"status", FaultKind::Status},
    {"stall", FaultKind::Stall},
    {"drop", FaultKind::Drop},
    {"corrupt", FaultKind::Corrupt},
    {"delay", FaultKind::Delay},
    {"local", FaultKind::Local},
    {"keys", FaultKind::Keys},
    {"scans", FaultKind::Scans},
    {"silence", FaultKind::Silence},
    {"huge", FaultKind::Huge},
    {"endless", FaultKind::Endless},
    {"large", FaultKind::Large},
    {"trailer", FaultKind::Trailer},
    {"huge-redirect", FaultKind::HugeRedirect},
    {"endless-redirect", FaultKind::EndlessRedirect},
    {"port-redirect", FaultKind::PortRedirect},
    {"fat-redirect", FaultKind::FatRedirect},
    {"empty-redirect", FaultKind::EmptyRedirect},
    {"drip", FaultKind::Drip},
    {"throttle", FaultKind::Throttle},
};
constexpr double kLargestValue = 1e9;

struct Range {
    double least;
    double most;
};

/// What a `value` may be. The bodies that are held whole while they are sent stay within what a test can afford.
Range RangeOf(FaultKind kind) {
    switch (kind) {
        case FaultKind::Status: return {200, 599};
        case FaultKind::Keys: return {1, 10e6};
        case FaultKind::Scans: return {16, 8192};
        case FaultKind::Silence: return {1, 3600};
        case FaultKind::Large: return {0, 64 << 20};
        case FaultKind::Drip: return {0.001, 3600};
        case FaultKind::Throttle: return {1, 256 << 10};
        case FaultKind::FatRedirect: return {0, 16 << 20};
        // HostileBodies::Make takes the eight bytes of the header's name off this value, so the
        // least must not fall below them.
        case FaultKind::Trailer: return {16, 16 << 20};
        default: return {0, kLargestValue};
    }
}

void Validate(const Fault& fault) {
    if (fault.times && *fault.times < 1) throw std::invalid_argument("a fault's times must be at least 1");
    // Written as a negated "within", so that NaN, for which each of these comparisons is false, is
    // refused as well.
    if (!(fault.lag >= 0 && fault.lag <= kLargestValue)) throw std::invalid_argument("the fault's lag is out of range");
    if (!fault.value) return;
    const auto [least, most] = RangeOf(fault.kind);
    if (!(*fault.value >= least && *fault.value <= most))
        throw std::invalid_argument("the fault's value is out of range");
}

}  // namespace

FaultKind ParseFaultKind(std::string_view name) {
    for (const auto& [text, kind] : kKinds) {
        if (text == name) return kind;
    }
    throw std::invalid_argument("unknown kind of fault: " + std::string(name));
}

void Faults::Set(Fault fault) {
    Validate(fault);
    const bool isLifting = fault.kind == FaultKind::None;
    // Lifting works on all paths that begin with the given one, setting only on the same path:
    // lifting "/a" removes "/a/b" and "/ab" too, and an empty path removes everything.
    std::erase_if(faults, [&](const Fault& old) {
        return isLifting ? old.path.starts_with(fault.path) : old.path == fault.path;
    });
    if (!isLifting) faults.insert(faults.begin(), std::move(fault));
}

Fault Faults::Take(std::string_view path) {
    const auto match = std::ranges::find_if(faults, [&](const Fault& fault) { return path.starts_with(fault.path); });
    if (match == faults.end()) return {};
    // A fault that is still skipping shields the request from older matches behind it. With a skip
    // of 2 and a times of 1, two requests pass, the third is hit and the fault is gone.
    if (match->skip > 0) {
        --match->skip;
        return {};
    }
    // Copied first, because erasing the fault ends the life of what `match` points to.
    Fault hit = *match;
    if (match->times && --*match->times == 0) faults.erase(match);
    return hit;
}

}  // namespace KilnSandbox
