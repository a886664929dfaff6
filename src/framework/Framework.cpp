#include "framework/Framework.h"

#include "framework/tree/ITreeNodeExtend.h"
#include "platform/engine/scene/Inspector.h"

namespace KavriFramework {

void RegisterFramework() {
    Inspector::AddCounter("nodes", [] { return ITreeNodeExtend::GetCount(); });
}

}  // namespace KavriFramework
