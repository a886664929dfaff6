#pragma once

namespace Kiln {}
namespace KavriFramework {}

/// The lobby is written in the platform's and the framework's terms throughout.
namespace AssetsLobbyCoreApp {

using namespace Kiln;
using namespace KavriFramework;

}  // namespace AssetsLobbyCoreApp
