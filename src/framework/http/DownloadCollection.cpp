/*
 * Runs groups of downloads from opening to the finish callback. `Open` registers a group,
 * `Advance` fills its free places, and `DonwloadOne` sends an item through an `Attempt`, whose
 * reply comes back to `DoDownloadResult`. That either schedules a retry, advances the group or
 * finishes it. A reply counts only while its `Attempt` is current, and `isOver` lets a group
 * finish just once, so handlers may cancel items or start groups from inside a callback.
 */
#include "framework/http/DownloadCollection.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "framework/http/HttpManager.h"
#include "framework/http/HttpTaskManager.h"
#include "framework/scheduling/TimerManager.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/render/Texture.h"

namespace KavriFramework {

/// One try at one item. The clients' callbacks hold copies of it, which keep the group going even past a dispose.
class DownloadCollection::Attempt {
public:
    /// Gives the request's id.
    std::string Send() const {
        const bool isWebRequest = item->ConnectType == EConnectType::KilnWebRequest;
        const std::optional<std::string> unique = isWebRequest ? SendWebRequest() : SendHttpTask();
        // No client takes this pair of connection and file type, such as a sound through
        // `HttpTask`. The message shows the state from before the try; the item then fails like
        // any other and uses up its attempts.
        if (!unique) {
            item->State = stateBefore;
            const std::string error =
                fmt::format("DonwloadOne() data:{} error:ConnectType or FileType Undefined", item->ToString());
            node->DoDownloadResult(*this, false, {}, error);
        }
        return unique.value_or("");
    }

    /// False once the item has been cancelled, or tried again elsewhere: replies and retries are then dropped.
    bool IsCurrent() const { return !group->isOver && group->Holds(item) && item->connectCount == number; }

    std::shared_ptr<DownloadCollection> node;
    CollectionPtr group;
    DownloadPtr item;
    int number = 0;
    EDownloadState stateBefore = EDownloadState::Free;

private:
    // The clients' result handlers all end here. `onText` passes its text as the error too, so a
    // success blanks it.
    void Report(bool isSuccess, std::any file, const std::string& error, bool isRefused = false) const {
        if (IsCurrent()) node->DoDownloadResult(*this, isSuccess, std::move(file), isSuccess ? "" : error, isRefused);
    }

    HttpProgressEvent Progress() const {
        // Tested when the try is sent: a handler set later gets no percentages from this try, only
        // the 100 or 0 at its end.
        if (!group->ProgressEvent) return {};
        return [*this](int percent) {
            if (IsCurrent()) group->CallProgressEvent(*item, percent);
        };
    }

    std::optional<std::string> SendWebRequest() const {
        const Ref<HttpManager> http = HttpManager::Instance();
        const auto onBytes = [*this](const std::string& bytes) { Report(true, bytes, ""); };
        const auto onText = [*this](bool ok, const std::string& text) { Report(ok, ok ? text : std::any(), text); };
        const auto onObject = [*this](const Ref<Object>& object) { Report(true, object, ""); };
        const auto onError = [*this](const DownloadFailure& failure) {
            Report(false, {}, failure.error, failure.isRefused);
        };
        HttpDownloadOptions options{
            .onProgress = Progress(), .savePath = item->SavePath, .use = item->Use, .drawn = item->DrawnSize};
        switch (item->fileType) {
            case EFileType::File: return http->DownLoadFile(item->Url, onBytes, onError, std::move(options));
            case EFileType::Text: return http->DownloadText(item->Url, onText, std::move(options), onError);
            case EFileType::Texture2D: return http->DownloadImage(item->Url, onObject, onError, std::move(options));
            case EFileType::AudioClip: return http->DownloadAudio(item->Url, onObject, onError, std::move(options));
        }
        return std::nullopt;
    }

    std::optional<std::string> SendHttpTask() const {
        if (item->ConnectType != EConnectType::HttpTask) return std::nullopt;
        const Ref<HttpTaskManager> http = HttpTaskManager::Instance();
        const auto onResult = [*this](const HttpTaskRecord& record) {
            Report(record.IsSuccess(), FileOf(record), record.GetResult()->msg, record.GetResult()->isRefused);
        };
        HttpTaskManager::Options options{
            .savePath = item->SavePath, .ProgressEvent = Progress(), .drawn = item->DrawnSize, .use = item->Use};
        switch (item->fileType) {
            case EFileType::File: return http->DownloadFile(item->Url, onResult, std::move(options));
            case EFileType::Text: return http->Get(item->Url, onResult, std::move(options));
            case EFileType::Texture2D: return http->DownloadTexture2D(item->Url, onResult, std::move(options));
            default: return std::nullopt;
        }
    }

    std::any FileOf(const HttpTaskRecord& record) const {
        const HttpTaskResultDataBase& result = *record.GetResult();
        if (const Ref<Object> texture = record.GetTexture2D()) return texture;
        if (item->fileType == EFileType::Text && record.IsSuccess()) return result.msg;
        // A failed download may still bring a file, which the item then keeps. A file that is
        // present is therefore no proof of success; `IsSuccess` is.
        if (item->fileType == EFileType::File && (record.IsSuccess() || !result.file.empty())) return result.file;
        return {};
    }
};

bool DownloadCollection::Dispose(bool isForceClearAll) {
    // `isOver` stays false, so a running group goes on through the pointers in its attempts, but
    // `CancelDownload` can no longer take items out of it.
    collectionList.clear();
    return TreeNode::Dispose(isForceClearAll);
}

void DownloadCollection::DownloadSequence(FinishHandler finishEvent, const DownloadItems& downloadList,
                                          ProgressHandler progressEvent, int reconnectCount) {
    const CollectionPtr data =
        Open({downloadList, true, reconnectCount}, std::move(finishEvent), std::move(progressEvent));
    // `maxDownloadCount` stays 1 here, so `Advance` starts the next item only after this one is
    // over. The pointer is copied because a callback may change the list that `front` refers into.
    if (data) DonwloadOne(data, DownloadPtr(data->downloadList.front()));
}

void DownloadCollection::DownloadParallel(FinishHandler finishEvent, const DownloadItems& downloadList,
                                          int maxDownloadCount, ProgressHandler progressEvent, int reconnectCount) {
    const CollectionPtr data =
        Open({downloadList, false, reconnectCount}, std::move(finishEvent), std::move(progressEvent));
    if (!data) return;
    data->maxDownloadCount = maxDownloadCount;
    // Only `Free` items are started. If every item has succeeded or failed before, the group
    // finishes within this call.
    Advance(data);
}

DownloadCollection::CollectionPtr DownloadCollection::Open(CollectionData group, FinishHandler finishEvent,
                                                           ProgressHandler progressEvent) {
    // Tested after the constructor has dropped null items, so a list of nothing but nulls counts
    // as empty too. The handler then runs before the caller gets control back.
    if (group.downloadList.empty()) {
        finishEvent(nullptr);
        return nullptr;
    }
    group.FinishEvent = std::move(finishEvent);
    group.ProgressEvent = std::move(progressEvent);
    return collectionList.emplace_back(std::make_shared<CollectionData>(std::move(group)));
}

void DownloadCollection::DonwloadOne(const CollectionPtr& data, const DownloadPtr& download) {
    // Braces evaluate from left to right: the count goes up first and becomes the try's number,
    // then the state changes. Both must be done before `Send`, since a reply may come while it is
    // still running and `IsCurrent` compares the numbers.
    const Attempt attempt{std::static_pointer_cast<DownloadCollection>(shared_from_this()), data, download,
                          ++download->connectCount, std::exchange(download->State, EDownloadState::Download)};
    download->unique = attempt.Send();
}

Seconds DownloadCollection::PauseAfterRefusal(int refusals) {
    // Refusals 1, 2 and 3 give pauses of 2, 4 and 8 seconds; a count below 1 is taken as 1.
    return kFirstPauseAfterRefusal * std::exp2(std::max(refusals, 1) - 1);
}

void DownloadCollection::DoDownloadResult(const Attempt& attempt, bool isSuccess, std::any file, std::string error,
                                          bool isRefused) {
    CollectionData& data = *attempt.group;
    DownloadData& download = *attempt.item;
    // This must come before `SetReconnect`, which acts only on an item in state `Fail`.
    download.SetResult(isSuccess, std::move(file), std::move(error));
    download.isLastRefused = isRefused;
    // The flag tells of the last try alone, while the count adds up over all of them: a network
    // failure between two refusals does not shorten the second pause.
    download.refusals += isRefused ? 1 : 0;

    // The retry is settled first: the progress handler may cancel items, and must find this one's place still taken.
    const bool isRetried = data.SetReconnect(download);
    if (isRetried) {
        const auto retry = [attempt] {
            // The item may have been cancelled during the pause, and is then no longer in the
            // group.
            if (attempt.IsCurrent()) attempt.node->DonwloadOne(attempt.group, attempt.item);
        };
        // The same refusal would come again at once, and from a server in trouble perhaps ever more often.
        const Seconds pause = isRefused ? PauseAfterRefusal(download.refusals) : _FAIL_RECONNECT_INTERVAL_SECONDS;
        // The item's address and the number of its try keep the keys of different items and tries
        // apart.
        const std::string key = fmt::format("DownloadCollection {} {}", fmt::ptr(&download), download.connectCount);
        TimerManager::Register(key, pause, retry, true);
    }
    data.CallProgressEvent(download, isSuccess ? 100 : 0);

    if (isRetried) return;
    // A parallel group goes on past an item that has used up its attempts. A sequence ends there,
    // and its later items stay `Free`.
    if (isSuccess || !data.isSequence) {
        Advance(attempt.group);
    } else {
        Finish(attempt.group);
    }
}

void DownloadCollection::Advance(const CollectionPtr& data) {
    // `isOver` is read again each round, because a try that fails at once can finish the group
    // from inside `DonwloadOne`. Items in `Wait` keep their place: with a maximum of 2, one
    // downloading and one waiting, nothing new starts.
    while (!data->isOver &&
           std::ranges::count_if(data->downloadList, &DownloadData::IsInFlight) < data->maxDownloadCount) {
        const DownloadPtr next = data->GetNextDownload();
        if (!next) break;
        DonwloadOne(data, next);
    }
    // An empty list counts as finished, which is how a group whose items were all cancelled gets
    // closed.
    if (data->IsAllFinish()) Finish(data);
}

void DownloadCollection::Finish(const CollectionPtr& data) {
    // The flag is set before the handler runs, so a nested call returns here and late replies are
    // no longer current.
    if (std::exchange(data->isOver, true)) return;
    std::erase(collectionList, data);
    if (!data->downloadList.empty()) data->FinishEvent(data);
}

void DownloadCollection::CancelDownload(const DownloadItems& downloadList) {
    // The caller may pass a group's own `DownloadList`, which the erasing below would change
    // during the loop.
    const DownloadItems cancelled = downloadList;
    for (const DownloadPtr& item : cancelled) {
        // Only an item in `Download` has a request to stop. For one in `Wait`, leaving the group
        // is enough, since its retry checks `IsCurrent`.
        if (!item || item->unique.empty() || item->State != EDownloadState::Download) continue;
        if (item->ConnectType == EConnectType::KilnWebRequest) {
            HttpManager::Instance()->CancelRequest(item->unique);
        } else {
            HttpTaskManager::Instance()->CancelRequest(item->unique);
        }
    }

    // A copy, because `Advance` may finish a group and erase it from `collectionList`, and a
    // handler may open new ones.
    const std::vector<CollectionPtr> newestFirst(collectionList.rbegin(), collectionList.rend());
    for (const CollectionPtr& data : newestFirst) {
        bool hasLostAny = false;
        for (const DownloadPtr& item : cancelled) {
            // Once the item is out of the list, a late reply to it is dropped and cannot overwrite
            // the result set here.
            if (std::erase(data->downloadList, item) == 0) continue;
            item->SetResult(false, {}, "Cancel " + item->Url);
            hasLostAny = true;
        }
        // This holds for a sequence too: cancelling its running item moves it on to the next,
        // whereas a failed item ends it.
        if (hasLostAny) Advance(data);
    }
}

}  // namespace KavriFramework
