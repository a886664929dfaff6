#pragma once

#include <string>

namespace AssetsLobbyCoreApp {

/// Stores the address in `KavriUrl` and in the gateway session, for its next connect.
void SetGatewayAddress(const std::string& address);

}  // namespace AssetsLobbyCoreApp
