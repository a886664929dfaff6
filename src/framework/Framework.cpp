/*
 * Makes the framework's components known, those of the UI first, and gives the inspector two
 * counters.
 */
#include "framework/Framework.h"
#include "framework/extensions/GizmosCircle.h"
#include "framework/extensions/QualityOptions.h"
#include "framework/extensions/SavedScreenTool.h"
#include "framework/http/HttpNetWorkRequest.h"
#include "framework/pools/PoolManager.h"
#include "framework/resources/PictureCache.h"

#include "framework/tree/ITreeNodeExtend.h"
#include "framework/ui/UIComponents.h"
#include "platform/engine/scene/Inspector.h"

namespace KavriFramework {

void RegisterFramework() {
    RegisterUIComponents();
    // Counters are handed over as functions, not numbers, so that each can be worked out when it
    // is wanted instead of once at registration.
    Inspector::AddCounter("nodes", [] { return ITreeNodeExtend::GetCount(); });
    Inspector::AddCounter("downloadedPixels", [] { return static_cast<double>(PictureCache::KeptPixels()); });
    RegisterComponents<GizmosCircle, HttpNetWorkRequest, PoolManager, QualityOptions, SavedScreenTool>();
}

}  // namespace KavriFramework
