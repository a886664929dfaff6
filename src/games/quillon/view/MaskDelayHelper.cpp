/*
 * Puts full-screen covers over the UI: one mask for blocking taps and one loading page. Each is
 * made on first use, then taken off its parent and put back as needed. The loading page goes up
 * transparent, and a timer makes it visible if the wait lasts.
 */
#include "games/quillon/view/MaskDelayHelper.h"

#include "games/quillon/view/Callbacks.h"
#include "games/quillon/view/PackageHandle.h"

namespace QuillonApp {
namespace {

constexpr std::string_view kMaskUrl = "ui://relefkpebu0c2n";
constexpr std::string_view kLoadingUrl = "ui://public/CommonLoading";

/// A request may need its cover before any page has brought the package in.
void LoadPublicPackage() {
    const auto package = PackageHandle::GetOrCreate("public");
    package->LoadPackageData();
    package->Release();
}

/// Puts the cover on top of everything, fully transparent; it is made on first use. False when it cannot be.
bool RaiseCover(Ref<UiObject>& cover, std::string_view url) {
    if (Teardown::IsUnderWay()) return false;
    if (!cover) {
        LoadPublicPackage();
        cover = UiPackage::Create(url);
        // The reference stays empty, so the next request tries again.
        if (!cover) return false;
        cover->MakeFullScreen();
    }
    // An earlier showing may have left the loading page at full alpha.
    cover->SetAlpha(0);
    UiRoot::Get()->AddChild(cover);
    return true;
}

}  // namespace

void MaskDelayHelper::AddGlobalMask() {
    RaiseCover(gMask, kMaskUrl);
}

void MaskDelayHelper::RemoveGlobalMask() {
    if (gMask) gMask->RemoveFromParent();
}

Routine MaskDelayHelper::MaskDelay(Seconds delay, Action act) {
    AddGlobalMask();
    return After(delay, {this, [this, act] {
                             // The mask goes first, so a mask that `act` puts up stays.
                             RemoveGlobalMask();
                             act();
                         }});
}

void MaskDelayHelper::ShowHttpLoadingPage(Seconds delayShowLoading) {
    // A repeated call starts the delay afresh; the older timer would show the page too soon.
    loadingDisposal.Stop();
    if (RaiseCover(gLoading, kLoadingUrl))
        loadingDisposal = After(delayShowLoading, {gLoading, [page = gLoading] { page->SetAlpha(1); }});
}

void MaskDelayHelper::HideHttpLoadingPage() {
    // Stopped even if the page was never made visible, so no late call touches a hidden page.
    loadingDisposal.Stop();
    if (gLoading) gLoading->RemoveFromParent();
}

void MaskDelayHelper::CommonSquirrelLoading(bool isShow, const Ref<UiObject>& loadingGroup, Routine& disposable,
                                            Seconds delay) {
    if (loadingGroup) loadingGroup->SetVisible(false);
    // Hiding and stopping come first in both cases, so showing twice restarts the wait instead of
    // leaving two timers.
    disposable.Stop();
    if (isShow) disposable = After(delay, {loadingGroup, [loadingGroup] { loadingGroup->SetVisible(true); }});
}

void MaskDelayHelper::Dispose() {
    DestroyNow(gMask);
    DestroyNow(gLoading);
    loadingDisposal.Stop();
    MonoSingle::Dispose();
}

}  // namespace QuillonApp
