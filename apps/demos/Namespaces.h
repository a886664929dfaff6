#pragma once

namespace Kiln {}
namespace KavriFramework {}

namespace KilnDemos {

using namespace Kiln;
using namespace KavriFramework;

}  // namespace KilnDemos
