/*
 * Keeps the items of a group, their results and the sums drawn from them. An item's `State` drives
 * everything: `SetResult` makes it `Success` or `Fail`, `SetReconnect` may turn `Fail` into
 * `Wait`, and the queries on the group count or pick items by it. Items enter the list only
 * through `AddDownload`, which keeps out nulls, so the other methods use the pointers unchecked.
 */
#include <cmath>

#include "framework/extensions/DebugManager.h"
#include "framework/http/DownloadCollection.h"
#include "platform/net/Url.h"

namespace KavriFramework {

using CollectionData = DownloadCollection::CollectionData;
using DownloadData = DownloadCollection::DownloadData;
using DownloadItems = DownloadCollection::DownloadItems;

DownloadData::DownloadData(std::string url, EFileType fileType, std::string name, EConnectType connectType)
    : Name(std::move(name)),
      Url(std::move(url)),
      Use(DefaultUse(fileType)),
      ConnectType(connectType),
      fileType(fileType) {}

const RequestUse& DownloadData::DefaultUse(EFileType fileType) {
    switch (fileType) {
        case EFileType::Text: return RequestUse::kConfigTable;
        case EFileType::Texture2D: return RequestUse::kScreenPicture;
        case EFileType::AudioClip: return RequestUse::kSong;
        case EFileType::File: break;
    }
    return RequestUse::kFile;
}

// Replaces both the file and the error, so nothing of an earlier try is left after a retry.
void DownloadData::SetResult(bool isSuccess, std::any result, std::string error) {
    State = isSuccess ? EDownloadState::Success : EDownloadState::Fail;
    file = std::move(result);
    errorMsg = std::move(error);
}

void DownloadData::Clear() {
    // The object is destroyed while `file` still refers to it. `State` is left alone, so a cleared
    // item can still report success though its file is gone.
    Destroy(GetFile<Object>());
    file.reset();
}

std::string DownloadData::GetFileNameByUrl(const std::string& url) {
    if (url.empty()) return {};
    const std::optional<Kiln::Url> parsed = Kiln::Url::Parse(url);
    if (!parsed) throw std::invalid_argument("not an absolute URL: " + LoggedAddress(url));
    // Decoding comes before the split, so an encoded slash separates names as well: "/a%2Fb.png"
    // gives "b.png". A path that ends in a slash gives an empty name.
    const std::string path = DecodeUrlComponent(parsed->path);
    return path.substr(path.rfind('/') + 1);
}

std::string DownloadData::ToString() const {
    return fmt::format(
        "DownloadData name:{} url:{} fileType:{} connectType:{} connectCount:{} state:{} errorMsg:{} savePath:{} "
        "unique:{}",
        Strings::Excerpt(Name), LoggedAddress(Url), EnumName(fileType), EnumName(ConnectType), connectCount,
        EnumName(State), Strings::Excerpt(errorMsg), SavePath, unique);
}

std::string DownloadCollection::ProgressData::ToString() const {
    return fmt::format("DownloadProgress {}/{} progress:{}", downloadCompletedCount, totalCount, progress);
}

CollectionData::CollectionData(const DownloadItems& downloadList, bool isSequence, int reconnectCount)
    : isSequence(isSequence), reconnectCount(reconnectCount) {
    AddDownloadRange(downloadList);
}

void CollectionData::AddDownload(const DownloadPtr& data) {
    // Items are compared by pointer: two separate items with the same URL both stay and are both
    // downloaded.
    if (data && !Holds(data)) downloadList.push_back(data);
}

void CollectionData::AddDownloadRange(const DownloadItems& items) {
    for (const DownloadPtr& item : items) AddDownload(item);
}

const DownloadData* CollectionData::At(int index) const {
    return index >= 0 && index < GetTotalCount() ? downloadList[index].get() : nullptr;
}

bool CollectionData::Holds(const DownloadPtr& download) const {
    return std::ranges::find(downloadList, download) != downloadList.end();
}

DownloadItems CollectionData::Where(FunctionRef<bool(const DownloadData&)> matches) const {
    DownloadItems found;
    std::ranges::copy_if(downloadList, std::back_inserter(found),
                         [&](const DownloadPtr& item) { return matches(*item); });
    return found;
}

bool CollectionData::IsAllFinish() const {
    // True for an empty list. `Free`, `Download` and `Wait` all keep the group open.
    return std::ranges::all_of(
        downloadList, [](const DownloadPtr& item) { return item->IsSuccess() || item->State == EDownloadState::Fail; });
}

bool CollectionData::IsAllSuccess(bool isAnyFailClear) {
    if (!downloadList.empty() && GetSuccessCount() == GetTotalCount()) return true;
    // Clearing takes the whole group, including the files that did arrive. With `isAnyFailClear`
    // it also happens while items are still on their way, since all that is tested is whether
    // every item has succeeded.
    if (downloadList.empty() || isAnyFailClear) Clear();
    return false;
}

DownloadCollection::DownloadPtr CollectionData::GetNextDownload() const {
    // Items start in list order. One in `Wait` is passed over, as its own timer starts it again.
    const auto next = std::ranges::find(downloadList, EDownloadState::Free, &DownloadData::State);
    return next == downloadList.end() ? nullptr : *next;
}

DownloadItems CollectionData::GetAllDownloadingDatas() const {
    return Where([](const DownloadData& item) { return item.State == EDownloadState::Download; });
}

DownloadItems CollectionData::GetAllDownloadFailDatas() const {
    return Where([](const DownloadData& item) { return !item.IsSuccess(); });
}

int CollectionData::GetSuccessCount() const {
    return static_cast<int>(std::ranges::count_if(downloadList, &DownloadData::IsSuccess));
}

int CollectionData::GetTotalProgress() const {
    float total = 0;
    // Each item adds an equal share: four items at 100, 50, 0 and 0 give 25 + 12.5 = 37.5, floored
    // to 37.
    for (const DownloadPtr& item : downloadList)
        total += static_cast<float>(item->progress) / static_cast<float>(GetTotalCount());
    return std::clamp(static_cast<int>(std::floor(total)), 0, 100);
}

std::vector<std::any> CollectionData::GetAllFile() const {
    std::vector<std::any> files;
    // Items without a file add an empty entry, so the indexes match those of `DownloadList`.
    for (const DownloadPtr& item : downloadList) files.push_back(item->file);
    return files;
}

std::vector<std::string> CollectionData::GetAllErrorMsg() const {
    std::vector<std::string> errors;
    for (const DownloadPtr& item : downloadList) errors.push_back(item->errorMsg);
    return errors;
}

void CollectionData::Clear() {
    FinishEvent = nullptr;
    ProgressEvent = nullptr;
    // The list is emptied before the items are cleared. Replies still on their way then fail
    // `Holds` and are dropped.
    for (const DownloadPtr& item : std::exchange(downloadList, {})) item->Clear();
}

void CollectionData::CallProgressEvent(DownloadData& download, int percent) {
    if (!ProgressEvent) return;
    download.progress = percent;
    // Rounded shares can add up to just under 100, which the floor would turn into 99; full
    // success is therefore set to 100 directly.
    const int overall = GetSuccessCount() == GetTotalCount() ? 100 : GetTotalProgress();
    // Only a change is passed on. `progressLast` starts at 0, so a group still at 0 percent
    // reports nothing.
    if (std::exchange(progressLast, overall) == overall) return;
    DebugManager::Guarded("CallProgressEvent() error:",
                          [&] { ProgressEvent({GetSuccessCount(), GetTotalCount(), overall}); });
}

bool CollectionData::SetReconnect(DownloadData& download) const {
    // `connectCount` includes the try that just failed: with a `reconnectCount` of 3, tries 1 and
    // 2 lead to `Wait`, and the third leaves the item in `Fail`.
    if (download.State != EDownloadState::Fail || download.connectCount >= reconnectCount) return false;
    download.State = EDownloadState::Wait;
    return true;
}

std::string CollectionData::ToString() const {
    std::string text = fmt::format("CollectionData downloadCount:{}\n", GetTotalCount());
    for (const DownloadPtr& item : downloadList) text += item->ToString() + "\n";
    return text;
}

}  // namespace KavriFramework
