/*
 * Takes a callback out of its member before calling it, so one set meanwhile survives.
 */
#include "games/quillon/props/PropActionBase.h"

namespace QuillonApp {

void PropActionBase::Stop() {
    finishAct = nullptr;
    std::exchange(stopAct, nullptr)();
    tweenObj.Dispose();
}

void PropActionBase::Finish() {
    std::exchange(finishAct, nullptr)();
}

}  // namespace QuillonApp
