#pragma once

#include "framework/http/DownloadCollection.h"
#include "games/quillon/view/MonoSingle.h"

namespace QuillonApp {

/// Starts the game's groups of downloads, each file with three attempts. What is under way or waiting for a retry when
/// the launch ends is cancelled, without a call of its `finish`.
class GameDownloads final : public MonoSingle<GameDownloads> {
public:
    using Items = DownloadCollection::DownloadItems;

    void Sequence(const Items& items, DownloadCollection::FinishHandler finish,
                  DownloadCollection::ProgressHandler progress = nullptr);
    void Parallel(const Items& items, int mostAtOnce, DownloadCollection::FinishHandler finish,
                  DownloadCollection::ProgressHandler progress = nullptr);

    void OnCreate() override;

private:
    void Watch(const Items& items);
    void CancelAll();

    std::vector<std::weak_ptr<DownloadCollection::DownloadData>> watched;
};

}  // namespace QuillonApp
