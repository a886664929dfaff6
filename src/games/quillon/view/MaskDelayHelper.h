#pragma once

#include "games/quillon/view/MonoSingle.h"
#include "platform/toolkit/Ui.h"

namespace QuillonApp {

/// The invisible mask that blocks all taps, and the covers that show when a wait gets long.
class MaskDelayHelper : public MonoSingle<MaskDelayHelper> {
public:
    static constexpr Seconds kLoadingGrace = 0.5;

    /// There is one mask and no count: any removal ends it, whoever added it.
    void AddGlobalMask();
    void RemoveGlobalMask();

    /// Masks for that long, then calls `act`. Stopping the result leaves the mask up.
    Routine MaskDelay(Seconds delay, Action act = nullptr);

    /// Blocks taps at once, but shows only after the delay.
    void ShowHttpLoadingPage(Seconds delayShowLoading = kLoadingGrace);
    void HideHttpLoadingPage();

    /// Hides a screen's own loading group and stops `disposable`; with `isShow`, that then shows it after `delay`.
    static void CommonSquirrelLoading(bool isShow, const Ref<UiObject>& loadingGroup, Routine& disposable,
                                      Seconds delay = kLoadingGrace);

    void Dispose() override;

private:
    Ref<UiObject> gMask;
    Ref<UiObject> gLoading;
    Routine loadingDisposal;
};

}  // namespace QuillonApp
