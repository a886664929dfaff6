#include "demos/framework/Example_DownloadCollection.h"

#include "framework/extensions/DebugManager.h"
#include "framework/http/DownloadCollection.h"
#include "platform/base/Runtime.h"

namespace KilnDemos {
namespace {

constexpr int kMostAtOnce = 10;
constexpr int kAttempts = 3;

void LogProgress(const DownloadCollection::ProgressData& data) {
    DebugManager::Log(fmt::format("{}% {}/{}", data.progress, data.downloadCompletedCount, data.totalCount));
}

void LogCollection(const DownloadCollection::CollectionPtr& collection) {
    if (!collection) return;
    DebugManager::Log(collection->ToString());
    collection->Clear();
}

}  // namespace

void Example_DownloadCollection::OnFirstFrame() {
    using enum DownloadCollection::EConnectType;
    using enum DownloadCollection::EFileType;
    using Item = DownloadCollection::DownloadData;
    DownloadCollection& downloader = *DownloadCollection::Instance();

    const auto picture =
        std::make_shared<Item>(Settings::RequireText("samples/avatars") + "1.png", Texture2D, "", HttpTask);
    downloader.DownloadSequence(&LogCollection, {picture}, &LogProgress, kAttempts);

    const auto file = std::make_shared<Item>(Settings::RequireText("samples/font"), File, "", KilnWebRequest);
    downloader.DownloadParallel(&LogCollection, {file}, kMostAtOnce, &LogProgress, kAttempts);
}

}  // namespace KilnDemos
