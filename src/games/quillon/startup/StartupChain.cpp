/*
 * Fetches what the game needs before it can start, one step after another: user data, key items,
 * then the config, from the cache or by download. Each step starts the next from its reply, and
 * statuses on the game's bus tell `Initialize` how far things are. A failure gives the loading
 * window a retry action, which re-enters the chain at a chosen step. `resource`, taken from the
 * user data reply, decides which config is current.
 */
#include "games/quillon/startup/StartupChain.h"

#include "framework/extensions/DebugManager.h"
#include "games/quillon/config/GlobalConfig.h"
#include "games/quillon/config/LevelConfigHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/data/PlayerInfoPrefs.h"
#include "games/quillon/server/GameDownloads.h"
#include "games/quillon/server/QuilloHttpHelper.h"
#include "lobby/config/CommonLanguageHelper.h"
#include "lobby/launch/LobbyAppManager.h"
#include "lobby/patch/LoadingEvents.h"
#include "platform/base/Strings.h"

namespace QuillonApp {
namespace {

namespace LoadingWindow = AssetsLobbyCoreApp::InGameEventDefine;
using RequestStruct::HttpUserDataResponse;
using Status = InGameResourcesInitializedStatus;

constexpr int kLoadingResourcesText = 11023;
constexpr const char* kUnusableData = "初始化用户数据失败, userData = ";
constexpr const char* kDownloadFailed = "下载配置文件失败";

/// The four style maps come first.
constexpr int kVolatileFile = 4;
// Both indexes must match the order of the list in `DownloadConfig`: styles at 0 to 3, volatile at
// 4, stable at 5.
constexpr int kStableFile = 5;

std::string RequestFailed() {
    return fmt::format("接口{}请求失败", QualifiedTypeName(typeid(HttpUserDataResponse)));
}

DownloadCollection::DownloadPtr TextFile(const char* name, const std::string& url) {
    return std::make_shared<DownloadCollection::DownloadData>(url, DownloadCollection::EFileType::Text, name);
}

}  // namespace

void StartupChain::Send(Status status, std::string desc) {
    DataEventListener::Hander()->Sender(InGameResourcesInitEvent{.Status = status, .desc = std::move(desc)});
}

// Reports to two receivers: the loading window gets the action that tries again, and the status
// `Fail` makes `Initialize` log the description.
void StartupChain::Fail(Action retry, std::string desc) {
    LoadingWindow::InGameResourcesFail::SendEventMessage(std::move(retry));
    Send(Status::Fail, std::move(desc));
}

// Retries at the config step, keeping the user data, the key items and `resource` as already read.
void StartupChain::FailConfig(std::string desc) {
    Fail({Ins(), &StartupChain::InitConfig}, std::move(desc));
}

// Retries with the user data request, which also brings a new `resource`. A config failure that
// comes from an outdated version or address can therefore be cured by the retry.
void StartupChain::FailFromTheStart(std::string desc) {
    Fail({this, &StartupChain::GetUserData}, std::move(desc));
}

void StartupChain::UpdateProgress(const DownloadCollection::ProgressData& progress) {
    // The progress comes in percent and the window takes a fraction: 45 becomes 0.45. Casting
    // before the division keeps the fraction even for an integer.
    LoadingWindow::InGameResources::SendEventMessage(static_cast<float>(progress.progress) / 100,
                                                     AssetsLobbyCoreApp::LobbyText(kLoadingResourcesText));
}

void StartupChain::GetUserData() {
    const auto answered = [this](const HttpReply& reply) {
        reply.success ? OnGetUserDateResponseSuccess(reply) : FailFromTheStart(RequestFailed());
    };
    QuilloHttpHelper::Ins()->GetUserData(AssetsLobbyCoreApp::LobbyAppManager::Instance()->RuntimeGameCode(),
                                         {this, answered});
}

void StartupChain::OnGetUserDateResponseSuccess(const HttpReply& reply) {
    HttpUserDataResponse response;
    bool isUsable = false;
    // `isUsable` turns true only if the reply can be read and its user data accepted. An exception
    // in either leaves it false, so both kinds of failure end in the same retry below.
    DebugManager::Guarded("OnGetUserDateResponseSuccess() data=" + Strings::Excerpt(reply.data) + " error:", [&] {
        response = reply.Read<HttpUserDataResponse>();
        isUsable = GameDataHander::Ins()->InitUserData(response.userData);
    });
    if (!isUsable) return FailFromTheStart(kUnusableData + Strings::Excerpt(response.userData));

    // A reply without a resource clears all three fields, so nothing from an earlier attempt is
    // left over.
    resource = response.resource.value_or(RequestStruct::HttpResourceData());
    Send(Status::KeyItems);
    GetKeyItemsData();
}

void StartupChain::GetKeyItemsData() {
    QuilloHttpHelper::Ins()->GetKeyItemsData({this, &StartupChain::OnKeyItemsData});
}

void StartupChain::OnKeyItemsData(const HttpReply& reply) {
    // Repeats only the key items request; the user data has been accepted by now and isn't fetched
    // again.
    const Action retry{this, &StartupChain::GetKeyItemsData};
    if (!reply.success) return Fail(retry, RequestFailed());

    bool isUsable = false;
    DebugManager::Guarded("GetKeyItemsData() error:", [&] {
        isUsable = GameDataHander::Ins()->InitKeyItemsData(reply.Read<HttpUserDataResponse>().userData);
    });
    if (!isUsable) return Fail(retry, kUnusableData + Strings::Excerpt(reply.data));

    Send(Status::Config);
    InitConfig();
}

void StartupChain::InitConfig() {
    // Recorded before the cache is checked, because `InitConfigComplete` reads it back as the
    // version to store with a downloaded config.
    GameDataHander::GameConfigVersion() = resource.version;
    const auto cached = PlayerInfoPrefs::GetQuilloConfigData();
    const bool isStale = !cached || !IsCurrent(*cached);
    DebugManager::LogOrgange("[检查本地配置表]更新标志:" + ToLogText(isStale) +
                             " Version:" + Kiln::Strings::Excerpt(resource.version));
    isStale ? DownloadConfig() : UseCachedConfig(*cached);
}

// One failed check is enough to download all six files again. If the cache holds version "12" and
// the server names "13", it is stale. The stable file's address is compared too, so a new address
// alone also causes a download.
bool StartupChain::IsCurrent(const QuilloConfigData& cached) const {
    return cached.IsVerifyCheck() && cached.Version == resource.version && cached.CommonUrl == resource.commonUrl &&
           PlayerInfoPrefs::GetQuilloMapMd5LegalState() && PlayerInfoPrefs::GetQuilloMapDataState() &&
           PlayerInfoPrefs::GetQuilloConfigMd5LegalState();
}

void StartupChain::UseCachedConfig(const QuilloConfigData& cached) {
    LevelConfigHelper::Ins()->InitAllStyleMap();
    bool isBound = GlobalConfig::Ins()->InitVolatile(cached.VolatileConfig);
    // `&=` doesn't short-circuit, so the stable config is read even when the volatile one has
    // failed.
    isBound &= GlobalConfig::Ins()->InitStable(cached.StableConfig);
    isBound ? FinishConfig() : FailFromTheStart("读取配置文件失败");
}

void StartupChain::DownloadConfig() {
    const auto urls = TryFromJsonText<UrlSet>(resource.url);
    if (!urls) return FailFromTheStart(kDownloadFailed);
    // The order is binding: `InitConfigComplete` finds the texts by index, not by name. The stable
    // file's address comes straight from `resource`, the other five from the parsed `UrlSet`.
    GameDownloads::Ins()->Sequence({TextFile("style1", urls->style1Maps), TextFile("style2", urls->style2Maps),
                                    TextFile("style3", urls->style3Maps), TextFile("style4", urls->style4Maps),
                                    TextFile("volatile", urls->stylesLevels), TextFile("stable", resource.commonUrl)},
                                   {this, &StartupChain::InitConfigComplete}, UpdateProgress);
}

void StartupChain::InitConfigComplete(const DownloadCollection::CollectionPtr& collection) {
    if (!collection->IsAllSuccess(true)) return FailFromTheStart(kDownloadFailed);

    // Dereferences the file without a check, so it may be used only after the success test above.
    const auto textOf = [&](int index) { return *collection->GetFile<std::string>(index); };
    const auto config = GlobalConfig::Ins();
    bool isBound = true;
    for (int index = 0; index < kVolatileFile; ++index)
        isBound &= LevelConfigHelper::Ins()->InitStyleMap(textOf(index), kAllStyles[index]);
    isBound &= config->InitVolatile(textOf(kVolatileFile));
    isBound &= config->InitStable(textOf(kStableFile));
    if (!isBound) return;

    LevelConfigHelper::Ins()->InitAllStyleMap();
    // Stored only after all six texts have been bound, so a config that can't be read never
    // replaces the stored one. The version and the address saved here are what `IsCurrent`
    // compares at the next start.
    PlayerInfoPrefs::SetQuilloConfigData(
        {GameDataHander::GameConfigVersion(), config->volatileConfig, resource.commonUrl, config->stableConfig});
    FinishConfig();
}

// Both the cached and the downloaded config end here. The player's level data is updated first,
// because the status `Map` makes `Initialize` prepare the guide level's maps.
void StartupChain::FinishConfig() {
    Player().LevelData.UpdateLevelConfig();
    Send(Status::Map);
}

}  // namespace QuillonApp
