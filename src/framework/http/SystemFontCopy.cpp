#include "framework/http/SystemFontCopy.h"

#include "framework/extensions/DebugManager.h"
#include "framework/http/DownloadCollection.h"
#include "platform/base/Runtime.h"

namespace KavriFramework {

void FilesExtension::MoveAllOSFontsToPersistentPath(const std::vector<std::string>& fontPaths) {
    constexpr int kMostInFlight = 10;
    constexpr int kAttempts = 3;

    DownloadCollection::DownloadItems items;
    for (const std::string& font : fontPaths) {
        items.push_back(
            std::make_shared<DownloadCollection::DownloadData>("file://" + font, DownloadCollection::EFileType::File));
        // Only the last path component is kept: `/fonts/A.ttf` is saved as `A.ttf` directly in the
        // persistent folder.
        items.back()->SavePath = Runtime::Options().persistentFolder / Path(font).filename();
    }
    const auto onFinish = [](const DownloadCollection::CollectionPtr&) {
        DebugManager::Log("MoveAllOSFontsToPersistentPath() finish!");
    };
    DownloadCollection::Instance()->DownloadParallel(onFinish, items, kMostInFlight, {}, kAttempts);
}

}  // namespace KavriFramework
