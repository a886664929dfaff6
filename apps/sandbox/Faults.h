#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KilnSandbox {

enum class FaultKind {
    None,     ///< Lifts the faults on the path and below it.
    Status,   ///< Answers with the HTTP status `value` (500) without handling the request.
    Stall,    ///< Never answers. With a `value`: handles the request and falls silent after that many body bytes.
    Drop,     ///< Hangs up. With a `value`: handles the request and hangs up after that many body bytes.
    Corrupt,  ///< Handles the request and damages the body, whose length stays.
    Delay,    ///< Handles the request after `value` seconds (1).
    Drip,     ///< Handles the request and sends its body one byte at a time, one every `value` seconds (1).
    Local,    ///< Handles the request, and where the reply names this sandbox it names local files instead.
    /// Handles the request and sends its body at `value` bytes a second (1024; 256 KB at most), a second's at once.
    Throttle,
    // Hostile bodies: each answers 200 without handling the request.
    Keys,     ///< An envelope whose "data" is one object of `value` members (100 000).
    Scans,    ///< A progressive JPEG file of noise, `value` pixels on a side (4096), in about a hundred scans.
    Silence,  ///< An Ogg Vorbis file of `value` seconds (900) of 48 kHz stereo silence.
    Huge,     ///< `value` bytes (300 MB) of zeros, made as they are sent.
    Endless,  ///< A chunked body of zeros that never ends.
    Large,    ///< An envelope of `value` bytes (7 MB), padded by one long text.
    Trailer,  ///< A short chunked body followed by a trailer line of `value` bytes (5 KB), longer than clients take.
    // Redirects with hostile bodies: each answers 302, with a body of its own, to the same target below "/redirected",
    // which is served as if there were no fault.
    HugeRedirect,     ///< `value` bytes (300 MB) of zeros, with their length.
    EndlessRedirect,  ///< A chunked body of zeros that never ends.
    // Redirects that lead elsewhere or nowhere, with a short page.
    PortRedirect,   ///< To the same target below "/redirected" on the other https port of this host.
    FatRedirect,    ///< To the very same target again, with `value` bytes (285 KB) of header lines of 95 KB at most.
    EmptyRedirect,  ///< With an empty `Location`.
};

/// Reads the lower-case name of a kind; throws `std::invalid_argument` for any other text.
FaultKind ParseFaultKind(std::string_view name);

struct Fault {
    std::string path;  ///< A prefix.
    FaultKind kind = FaultKind::None;
    std::optional<int> times;  ///< How many requests it hits; all of them when absent.
    std::optional<double> value;
    int skip = 0;    ///< How many matching requests pass unharmed first.
    double lag = 0;  ///< Seconds that a hit request waits before the sandbox goes on with it as `kind` says.
};

/// The faults in force. Where several match a request, the newest decides.
class Faults {
public:
    /// Replaces an earlier fault on the same prefix. Throws `std::invalid_argument` for a count or value out of range.
    void Set(Fault fault);
    /// The fault that hits this request (of kind `None` when there is none), counted against its `times`.
    Fault Take(std::string_view path);

private:
    std::vector<Fault> faults;
};

}  // namespace KilnSandbox
