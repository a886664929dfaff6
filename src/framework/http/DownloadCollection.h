#pragma once

#include <boost/describe/enum.hpp>

#include "framework/http/HttpCommon.h"
#include "framework/tree/TreeNode.h"
#include "platform/base/Clock.h"
#include "platform/base/Object.h"

namespace KavriFramework {

/// Downloads a list of files as one group, with retries, and calls back once when the group is over. Main thread only.
class DownloadCollection : public TreeNode<DownloadCollection> {
public:
    static constexpr Seconds _FAIL_RECONNECT_INTERVAL_SECONDS = 1;
    /// A file refused for itself (`DownloadData::IsRefused`) is asked for again after this, and then after twice the
    /// pause before, within the same attempts.
    static constexpr Seconds kFirstPauseAfterRefusal = 2;

    /// The pause before asking again for a file that has been refused `refusals` times (1 or more).
    static Seconds PauseAfterRefusal(int refusals);

    enum class EFileType { File = 0, Text, Texture2D, AudioClip };
    BOOST_DESCRIBE_NESTED_ENUM(EFileType, File, Text, Texture2D, AudioClip)
    /// Through `HttpManager`, or through `HttpTaskManager`, which fetches no sounds.
    enum class EConnectType { KilnWebRequest = 0, HttpTask };
    BOOST_DESCRIBE_NESTED_ENUM(EConnectType, KilnWebRequest, HttpTask)
    /// `Wait`: failed, with the next attempt scheduled.
    enum class EDownloadState { Free = 0, Download, Success, Fail, Wait };
    BOOST_DESCRIBE_NESTED_ENUM(EDownloadState, Free, Download, Success, Fail, Wait)

    /// One item, which the caller makes and may keep.
    class DownloadData {
    public:
        DownloadData() = default;
        DownloadData(std::string url, EFileType fileType, std::string name = {},
                     EConnectType connectType = EConnectType::KilnWebRequest);

        bool IsSuccess() const { return State == EDownloadState::Success; }
        EFileType FileType() const { return fileType; }
        const std::string& ErrorMsg() const { return errorMsg; }
        /// Attempts so far.
        int ConnectCount() const { return connectCount; }
        /// The last attempt refused the file itself (`IsRefusal`): it came too long or does not decode, or its address
        /// or a redirect's target is never fetched. Asking again would meet the same refusal.
        bool IsRefused() const { return isLastRefused; }

        /// `GetFile<std::string>()` points to the bytes or the text; `GetFile<Texture>()` and `GetFile<AudioClip>()`
        /// give a `Ref`. Null when the file is no `T`.
        template <class T>
        auto GetFile() const {
            if constexpr (std::is_same_v<T, std::string>) {
                return std::any_cast<std::string>(&file);
            } else {
                const auto* object = std::any_cast<Ref<Object>>(&file);
                return object ? object->As<T>() : Ref<T>();
            }
        }

        /// `result` is a `std::string` or a `Ref<Object>`.
        void SetResult(bool isSuccess, std::any result, std::string error);
        /// Drops the file, destroying a texture or clip.
        void Clear();

        /// A text is a config table, a picture one drawn up to the whole screen, a sound a song, and a file any file.
        static const RequestUse& DefaultUse(EFileType fileType);

        std::string GetFileNameByUrl() const { return GetFileNameByUrl(Url); }
        /// The last name of the URL's path. Throws for a URL that is neither empty nor absolute.
        static std::string GetFileNameByUrl(const std::string& url);
        std::string ToString() const;

        std::string Name;
        std::string Url;
        /// Optional; receives the body.
        std::string SavePath;
        /// For a picture: the size it is drawn at, which it is decoded no larger than.
        PictureSize DrawnSize;
        /// What the item is for, by default what its kind mostly is (`DefaultUse`). It gives the longest body, the
        /// time-outs of each attempt, the size that a picture is decoded for where `DrawnSize` is unknown, and the
        /// longest that a sound may last; a longer one fails as a damaged file does.
        RequestUse Use = RequestUse::kFile;
        EConnectType ConnectType = EConnectType::KilnWebRequest;
        EDownloadState State = EDownloadState::Free;

    private:
        friend class DownloadCollection;

        bool IsInFlight() const { return State == EDownloadState::Download || State == EDownloadState::Wait; }

        std::string unique;
        EFileType fileType = EFileType::File;
        int connectCount = 0;
        /// Attempts that refused the file itself.
        int refusals = 0;
        bool isLastRefused = false;
        int progress = 0;
        std::any file;
        std::string errorMsg;
    };
    using DownloadPtr = std::shared_ptr<DownloadData>;
    using DownloadItems = std::vector<DownloadPtr>;

    struct ProgressData {
        std::string ToString() const;

        int downloadCompletedCount = 0;
        int totalCount = 0;
        /// Whole percent. It can go down, since a failed attempt starts its item over.
        int progress = 0;
    };

    class CollectionData;
    using CollectionPtr = std::shared_ptr<CollectionData>;
    /// The collection is null when there was nothing to download.
    using FinishHandler = Delegate<void(const CollectionPtr&)>;
    using ProgressHandler = Delegate<void(const ProgressData&)>;

    /// One group. Its receiver reads the files from it, and calls `Clear` when done with its textures and clips.
    class CollectionData {
    public:
        CollectionData() = default;
        CollectionData(const DownloadItems& downloadList, bool isSequence, int reconnectCount);

        const DownloadItems& DownloadList() const { return downloadList; }
        bool IsSequence() const { return isSequence; }
        /// The attempts that each item is allowed, the first included.
        int ReconnectCount() const { return reconnectCount; }
        bool IsAllFinish() const;
        /// False for an empty group. Clears the group when it is empty and, with `isAnyFailClear`, when any item
        /// failed.
        bool IsAllSuccess(bool isAnyFailClear);

        /// Ignores null, and an item that is there already.
        void AddDownload(const DownloadPtr& data);
        void AddDownloadRange(const DownloadItems& items);

        DownloadPtr GetNextDownload() const;
        DownloadItems GetAllDownloadingDatas() const;
        /// Every item that has not succeeded.
        DownloadItems GetAllDownloadFailDatas() const;
        int GetSuccessCount() const;
        int GetTotalCount() const { return static_cast<int>(downloadList.size()); }
        int GetTotalProgress() const;
        std::vector<std::any> GetAllFile() const;
        std::vector<std::string> GetAllErrorMsg() const;

        /// Null when `index` is outside the list.
        std::any GetFile(int index) const { return At(index) ? At(index)->file : std::any(); }
        template <class T>
        auto GetFile(int index) const {
            return At(index) ? At(index)->GetFile<T>() : nullptr;
        }

        /// Drops the callbacks, clears every item and empties the list.
        void Clear();
        void CallProgressEvent(DownloadData& download, int percent);
        /// Puts a failed item that has attempts left into `Wait`. True when it did.
        bool SetReconnect(DownloadData& download) const;
        std::string ToString() const;

        FinishHandler FinishEvent;
        ProgressHandler ProgressEvent;

    private:
        friend class DownloadCollection;

        const DownloadData* At(int index) const;
        bool Holds(const DownloadPtr& download) const;
        DownloadItems Where(FunctionRef<bool(const DownloadData&)> matches) const;

        DownloadItems downloadList;
        bool isSequence = false;
        int reconnectCount = 0;
        int maxDownloadCount = 1;
        int progressLast = 0;
        bool isOver = false;
    };

    static Ref<DownloadCollection> Instance() { return RootManager<DownloadCollection>(); }

    /// Forgets the groups. It cancels nothing, so their callbacks may still run.
    bool Dispose(bool isForceClearAll) override;

    /// One after another; an item that has used up its attempts ends the group. Null items are ignored.
    void DownloadSequence(FinishHandler finishEvent, const DownloadItems& downloadList,
                          ProgressHandler progressEvent = {}, int reconnectCount = 3);
    /// At most `maxDownloadCount` items, which must be 1 or more, are downloading or waiting for a retry.
    void DownloadParallel(FinishHandler finishEvent, const DownloadItems& downloadList, int maxDownloadCount,
                          ProgressHandler progressEvent = {}, int reconnectCount = 3);

    /// Takes the items out of their groups as failed. A group left empty ends without its callback.
    void CancelDownload(const DownloadItems& downloadList);

private:
    class Attempt;

    CollectionPtr Open(CollectionData group, FinishHandler finishEvent, ProgressHandler progressEvent);
    void DonwloadOne(const CollectionPtr& data, const DownloadPtr& download);
    void DoDownloadResult(const Attempt& attempt, bool isSuccess, std::any file, std::string error,
                          bool isRefused = false);
    /// Fills the free places with `Free` items, and finishes the group when nothing is left to do.
    void Advance(const CollectionPtr& data);
    void Finish(const CollectionPtr& data);

    std::vector<CollectionPtr> collectionList;
};

}  // namespace KavriFramework
