/*
 * Gathers the core managers' types in one list, so that code which needs the list does not have to
 * include each manager's header.
 */
#include "framework/analytics/EventReportManager.h"
#include "framework/analytics/EventTrackingManager.h"
#include "framework/http/HttpManager.h"
#include "framework/messaging/MessageCenter.h"
#include "framework/resources/AssetPackageManager.h"
#include "framework/resources/ResManager.h"
#include "framework/resources/SceneManager.h"
#include "framework/scheduling/FrameTaskRunner.h"
#include "framework/scheduling/TimerManager.h"
#include "framework/server/KavriHttp.h"
#include "framework/tree/TreeNodeRoot.h"
#include "framework/ui/UIManager.h"

namespace KavriFramework {

// Position here is not the dispose order, which follows the ranks in EITreeNodeDisposeOrder:
// FrameTaskRunner stands first but has rank 1000, while TimerManager has -200.
std::vector<NodeType> CoreManagerTypes() {
    return {
        NodeType::Of<FrameTaskRunner>(),     NodeType::Of<EventTrackingManager>(),
        NodeType::Of<EventReportManager>(),  NodeType::Of<MessageCenter>(),
        NodeType::Of<TimerManager>(),        NodeType::Of<SceneManager>(),
        NodeType::Of<AssetPackageManager>(), NodeType::Of<ResManager>(),
        NodeType::Of<UIManager>(),           NodeType::Of<HttpManager>(),
        NodeType::Of<KavriHttp>(),
    };
}

}  // namespace KavriFramework
