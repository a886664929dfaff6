/*
 * Passes groups of downloads to the shared service and remembers their items, so that the end of
 * the launch can cancel them. `Sequence` and `Parallel` both go through `Watch` first, and
 * `CancelAll` later reads the list that it fills. The list holds weak pointers, so it keeps no
 * finished download alive.
 */
#include "games/quillon/server/GameDownloads.h"

#include "lobby/launch/LobbyAppManager.h"

namespace QuillonApp {
namespace {

constexpr int kAttempts = 3;

}  // namespace

void GameDownloads::OnCreate() {
    MonoSingle::OnCreate();
    // The teardown would be too late: the download service may have been disposed by then, forgetting its groups.
    if (const auto lobby = AssetsLobbyCoreApp::LobbyAppManager::Instance())
        lobby->LaunchScope().OnEnd({this, &GameDownloads::CancelAll});
}

void GameDownloads::Sequence(const Items& items, DownloadCollection::FinishHandler finish,
                             DownloadCollection::ProgressHandler progress) {
    Watch(items);
    DownloadCollection::Instance()->DownloadSequence(std::move(finish), items, std::move(progress), kAttempts);
}

void GameDownloads::Parallel(const Items& items, int mostAtOnce, DownloadCollection::FinishHandler finish,
                             DownloadCollection::ProgressHandler progress) {
    Watch(items);
    DownloadCollection::Instance()->DownloadParallel(std::move(finish), items, mostAtOnce, std::move(progress),
                                                     kAttempts);
}

void GameDownloads::Watch(const Items& items) {
    // Drops the items that are gone whenever a group is added, as nothing else shortens the list
    // before the launch ends.
    std::erase_if(watched, [](const auto& item) { return item.expired(); });
    watched.insert(watched.end(), items.begin(), items.end());
}

void GameDownloads::CancelAll() {
    Items items;
    // Only items that still exist are cancelled. The exchange leaves the list empty, so a second
    // call would find none of them again.
    for (const auto& item : std::exchange(watched, {})) {
        if (auto live = item.lock()) items.push_back(std::move(live));
    }
    if (const auto service = ITreeNodeExtend::FindNode<DownloadCollection>()) service->CancelDownload(items);
}

}  // namespace QuillonApp
