/*
 * Runs one wait for the current level's files: postcard info is requested if the map still needs
 * it, then the files are downloaded, then the level is checked again. The registered timer is also
 * the sign that a wait is going on, so a reply that comes after End finds no timer and goes no
 * further. Success leaves through Proceed, and the deadline through CancelLevelPanelPopupDownload.
 */
#include "games/quillon/pages/LevelFetch.h"

#include <fmt/format.h>

#include "framework/extensions/DebugManager.h"
#include "framework/scheduling/TimerManager.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/server/QuilloHttpHelper.h"
#include "games/quillon/view/GameHelper.h"
#include "games/quillon/view/MaskDelayHelper.h"
#include "lobby/config/CommonLanguageHelper.h"

namespace QuillonApp {
namespace {

bool IsLevelLoaded() {
    return GameMapDownloader::Ins()->IsStyleLevelDownloadSuccess(CurrentLevel().styleType);
}

// Asks for a preload when the downloader has no map yet, then looks again. The result can still be
// null, which Proceed treats as a failure.
MapPtr CurrentMap() {
    const LevelInfos& level = CurrentLevel();
    const Ref<GameMapDownloader> maps = GameMapDownloader::Ins();
    if (!maps->GetCurrentLevel(level.styleType)) maps->PreloadingPostcard(level.styleType, level.LevelId, level.MapId);
    return maps->GetCurrentLevel(level.styleType);
}

}  // namespace

void LevelFetch::Start(Action ready) {
    onReady = std::move(ready);
    TimerManager::Register(this, kPatience, {this, &LevelFetch::CancelLevelPanelPopupDownload}, true);
    Proceed();
}

// Runs at the start and again after a download, so the check at the top decides both times whether
// the wait is over.
void LevelFetch::Proceed() {
    if (IsLevelLoaded()) {
        // The wait is closed first, so onReady runs with the timer gone and the downloads cleared.
        End();
        return onReady();
    }
    DebugManager::Log("DownloadLevelMap");
    MaskDelayHelper::Ins()->ShowHttpLoadingPage();
    const MapPtr map = CurrentMap();
    if (!map) return Fail();
    if (!map->pcInfo.NeedRequest()) return Download(map);

    // The callback keeps style and level rather than the map pointer, so OnPostcardInfo looks the
    // map up anew and fails if it is gone.
    QuilloHttpHelper::Ins()->GetPostcardInfo(
        map->pcInfo.postcardId, {this, [this, style = map->style, level = map->level](const HttpReply& reply) {
                                     if (IsWaiting()) OnPostcardInfo(reply, style, level);
                                 }});
}

void LevelFetch::OnPostcardInfo(const HttpReply& reply, StyleType style, int level) {
    const MapPtr map = GameMapDownloader::Ins()->GetLevel(style, level);
    if (!reply.success || !map) {
        DebugManager::Log(fmt::format("预下载明信片数据失败, result = {}, serverTime = {}",
                                      Strings::Excerpt(reply.data), reply.serverTime));
        return Fail();
    }
    try {
        map->pcInfo.info = reply.Read<RequestStruct::HttpPostcardInfoResponse>();
    } catch (const std::exception&) {
        // The deadline ends this wait.
        MaskDelayHelper::Ins()->HideHttpLoadingPage();
        return DebugManager::LogFailure(fmt::format("预下载明信片数据异常, result = {}, serverTime = {}, ex = ",
                                                    Strings::Excerpt(reply.data), reply.serverTime));
    }
    Download(map);
}

void LevelFetch::Download(const MapPtr& map) {
    const Ref<GameMapDownloader> maps = GameMapDownloader::Ins();
    if (!maps->SettleMapId(*map)) return Fail();
    downloads = maps->RealDownloadLevelMap(
        map, {this, [this, map](const DownloadCollection::CollectionPtr& files) { OnDownloaded(map, files); }});
}

void LevelFetch::OnDownloaded(const MapPtr& map, const DownloadCollection::CollectionPtr& files) {
    // Done even when the wait has ended, so files that arrive late still reach the map.
    map->FillFrom(files);
    if (!IsWaiting()) return;

    // The background preload may have got what failed here.
    if (!IsLevelLoaded()) return Fail();
    MaskDelayHelper::Ins()->HideHttpLoadingPage();
    Proceed();
}

bool LevelFetch::IsWaiting() const {
    return TimerManager::IsRegistered(this);
}

void LevelFetch::End() {
    DebugManager::Log("DownloadLevelPanelPopupFinsh");
    TimerManager::UnRegister(this);
    downloads.clear();
}

void LevelFetch::Fail() {
    MaskDelayHelper::Ins()->HideHttpLoadingPage();
    QuilloHttpHelper::PopUpNetworkFailTip();
    End();
}

void LevelFetch::CancelLevelPanelPopupDownload() {
    using namespace AssetsLobbyCoreApp;
    DebugManager::Log("CancelLevelPanelPopupDownload");
    // The member is emptied before the cancel call runs, so nothing called from there finds the
    // old items in it.
    DownloadCollection::Instance()->CancelDownload(std::exchange(downloads, {}));
    MaskDelayHelper::Ins()->HideHttpLoadingPage();
    GameHelper::Ins()->ShowToast(nullptr, LobbyText(ELanguageKey::当前网络繁忙请稍后再试试吧));
}

}  // namespace QuillonApp
