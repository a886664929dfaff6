#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Delegate.h"

namespace Kiln {

/// What the HTTP, WebSocket and TCP clients share. It starts with their first use: one I/O thread in real time, none
/// under a stepped clock. Certificates and host names are always validated, against the system's roots and the file
/// that the setting "caFile" names. Nothing here writes to the error log, whose lines are themselves sent over HTTP.
namespace Network {

/// The seam: asked with the address of each request or connection, which is refused when it answers true.
void SetFaultHook(Delegate<bool(const std::string& address)> hook);

/// The IPv4 and IPv6 addresses of a name or literal, in the resolver's order; none when that fails. It blocks.
std::vector<std::string> LookUp(const std::string& host);
/// The same without blocking; `done` runs on the main thread.
void LookUp(const std::string& host, Delegate<void(const std::vector<std::string>&)> done);

bool SupportsIpv6();

/// Whether a certificate, in DER form, is in date and was issued to a server by one of the trusted roots.
bool IsTrustedCertificate(std::string_view certificate);

}  // namespace Network
}  // namespace Kiln
