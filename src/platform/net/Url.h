#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Kiln {

/// Where requests go: the scheme, the host and the port, the scheme's default port filled in. What a request carries of
/// its own, its headers and its body, is for its origin alone.
struct Origin {
    std::string scheme;  ///< In lower case.
    std::string host;
    /// 0 for a scheme without a default port, when the URL names none.
    int port = 0;

    /// Hosts compare in any letter case, as host names do.
    bool operator==(const Origin& other) const;
};

/// The pieces of an absolute URL. Path and query stay percent-encoded.
struct Url {
    std::string scheme;  ///< In lower case.
    std::string host;    ///< An IPv6 literal without its brackets. Empty for a file.
    std::optional<int> port;
    std::string path;   ///< At least "/".
    std::string query;  ///< Without the question mark.

    /// Nothing for a text that is no absolute URL. Any scheme will do.
    static std::optional<Url> Parse(std::string_view text);

    /// The host, and the port if the URL names one, as they stand in a URL.
    std::string Authority() const;
    /// As parsed: "HTTPS://Host:443" and "https://host" have one origin.
    Origin GetOrigin() const;
};

/// Only web addresses are fetched: an address from a server must not make us read a local file or speak another
/// protocol.
bool IsFetchedScheme(std::string_view scheme);
/// A step from https down to plain http, which a redirect never takes, whatever it carries.
bool IsDowngrade(const Url& from, const Url& to);

/// An address as a log line may quote it: one that is fetched or connected to (http, https, ws, wss, tcp) cut to its
/// start and length (`Strings::Excerpt`), any other by its scheme alone, since its path may name a local file, and one
/// that does not parse, which may be a path as it stands, by its length alone, as in "…(20 bytes)".
std::string LoggedAddress(std::string_view url);

/// Percent-encodes the bytes that may not stand in a URL and leaves all others, existing escapes included.
std::string EncodeIllegalUrlBytes(std::string_view url);
/// Percent-encodes everything but letters, digits and "-._~".
std::string EncodeUrlComponent(std::string_view text);
std::string DecodeUrlComponent(std::string_view text);

}  // namespace Kiln
