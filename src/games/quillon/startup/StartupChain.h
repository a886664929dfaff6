#pragma once

#include "framework/http/DownloadCollection.h"
#include "games/quillon/server/HttpReply.h"
#include "games/quillon/server/RequestStruct.h"
#include "games/quillon/view/DataEventListener.h"
#include "games/quillon/view/MonoSingle.h"

namespace QuillonApp {

struct QuilloConfigData;

enum class InGameResourcesInitializedStatus { None, UserData, KeyItems, Config, Map, Fail, Success };
BOOST_DESCRIBE_ENUM(InGameResourcesInitializedStatus, None, UserData, KeyItems, Config, Map, Fail, Success)

/// The start-up has reached a step, has failed, or is done.
struct InGameResourcesInitEvent : IEventListenerData {
    InGameResourcesInitializedStatus Status = InGameResourcesInitializedStatus::None;
    std::string desc;
};

/// The start-up's requests: the player's record, the key items, then the config set. Each step leads to the next, or
/// leaves a retry with the lobby's loading window.
class StartupChain final : public MonoSingle<StartupChain> {
public:
    static void Send(InGameResourcesInitializedStatus status, std::string desc = {});
    /// Shows the retry box, in place of any other, and sends `Fail`.
    static void Fail(Action retry, std::string desc);
    /// Likewise, with a retry of the config step.
    static void FailConfig(std::string desc);
    static void UpdateProgress(const DownloadCollection::ProgressData& progress);

    void GetUserData();

private:
    void OnGetUserDateResponseSuccess(const HttpReply& reply);
    void GetKeyItemsData();
    void OnKeyItemsData(const HttpReply& reply);

    /// Uses the cached set when it is whole and current, and else downloads all six files.
    void InitConfig();
    bool IsCurrent(const QuilloConfigData& cached) const;
    void UseCachedConfig(const QuilloConfigData& cached);
    void DownloadConfig();
    void InitConfigComplete(const DownloadCollection::CollectionPtr& collection);
    void FinishConfig();
    void FailFromTheStart(std::string desc);

    /// Names the config set; it comes with the player's record.
    RequestStruct::HttpResourceData resource;
};

}  // namespace QuillonApp
