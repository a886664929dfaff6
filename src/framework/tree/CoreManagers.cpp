#include "framework/messaging/MessageCenter.h"
#include "framework/scheduling/FrameTaskRunner.h"
#include "framework/scheduling/TimerManager.h"
#include "framework/tree/TreeNodeRoot.h"

namespace KavriFramework {

std::vector<NodeType> CoreManagerTypes() {
    return {
        NodeType::Of<FrameTaskRunner>(),
        NodeType::Of<MessageCenter>(),
        NodeType::Of<TimerManager>(),
    };
}

}  // namespace KavriFramework
