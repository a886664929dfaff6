#pragma once

#include <string>
#include <vector>

#include "platform/net/io/Socket.h"

namespace KilnSandbox {

struct ServerIdentity {
    Kiln::TlsContext tls;
    /// The certificate of the CA that vouches for the server, as PEM.
    std::string caCertificate;
};

/// Makes a CA and has it sign a certificate for `names` ("IP:127.0.0.1", "DNS:localhost"). The CA's key is gone on
/// return, and the server's never leaves memory.
ServerIdentity MakeServerIdentity(const std::vector<std::string>& names);

}  // namespace KilnSandbox
