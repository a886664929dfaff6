#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>

#include "sandbox/Faults.h"
#include "sandbox/Messages.h"

namespace KilnSandbox {

/// The replies of a server that answers with bodies made to hurt its client: a JSON text of very many members, a
/// picture that costs its decoder most, a sound that lasts far longer than any use of it, bodies too large to hold and
/// one that never ends. Those that are costly to make (the picture, the sound) are made once for each `value` and kept
/// as files in `folder`, also for later starts, and streamed from there; the rest are made piece by piece as they are
/// sent, so that none is held whole.
class HostileBodies {
public:
    explicit HostileBodies(std::filesystem::path folder) : folder(std::move(folder)) {}

    static constexpr int kKeys = 100'000;
    static constexpr int kSide = 4096;
    static constexpr double kSilenceSeconds = 15 * 60;
    static constexpr std::uint64_t kHugeBytes = 300ULL << 20;
    static constexpr std::uint64_t kLargeBytes = 7 << 20;
    /// Three lines of a head, each within the 100 KB that curl takes of one line.
    static constexpr std::uint64_t kFatHeaderLineBytes = 95 << 10;
    static constexpr std::uint64_t kFatHeadBytes = 3 * kFatHeaderLineBytes;
    /// Over the 4 KB that curl takes of a trailer line.
    static constexpr std::uint64_t kTrailerLineBytes = 5 << 10;

    /// Whether `kind` is one of these.
    static bool Makes(FaultKind kind);

    /// The reply for a fault of one of these kinds.
    Response Make(const Fault& fault);

    /// Whether `kind` answers with a redirect of its own making.
    static bool Redirects(FaultKind kind);
    /// A 302 to `location`, with the body and the head that the fault's kind names.
    Response Redirect(const Fault& fault, std::string location) const;
    /// The bytes of those redirects' bodies made so far, each piece as it is about to be sent: no more than a piece of
    /// 256 KB a reply ahead of what has been written to its socket. From any thread.
    std::uint64_t RedirectBodyBytes() const { return *redirectBodyBytes; }

private:
    /// The zeros of a huge or an endless redirect's body, counted as they are made.
    Response CountedZeros(const Fault& fault) const;
    std::filesystem::path Kept(const std::string& name, const std::function<std::string()>& make) const;

    std::filesystem::path folder;
    std::shared_ptr<std::atomic<std::uint64_t>> redirectBodyBytes = std::make_shared<std::atomic<std::uint64_t>>(0);
};

/// The bodies themselves; see docs/network.md. The envelopes are made as they are sent.
MadeBody ManyKeysEnvelope(int keys);
std::string ManyScansJpeg(int side);
std::string SilentOgg(double seconds);
/// A compact envelope of exactly `bytes` bytes, when that is at least its empty form's length.
MadeBody PaddedEnvelope(std::uint64_t bytes);

}  // namespace KilnSandbox
