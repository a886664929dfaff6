/*
 * Shows a sentence as numbered slots and picks the transition that fits each character's state.
 * FilterBroomLyric collects the hidden slots from left to right and LyricMaskPlay then reveals
 * them by index, so the first has to run before the second. Restore empties that list and resets
 * isSweep for the next sentence.
 */
#include "games/quillon/pages/ProblemView.h"

#include <algorithm>

#include "games/quillon/view/Helper.h"

namespace QuillonApp {
namespace {

using Tips = LyricGameDataResultTips;

constexpr std::string_view kHidden = "no_selected_hide";
constexpr std::string_view kShown = "no_selected_show";
constexpr std::string_view kCorrect = "selected_correct";
constexpr std::string_view kWrong = "selected_error";
constexpr std::string_view kSwept = "broom_anim";

/// A slot's transitions move the same parts, so only one may run.
void PlayAlone(const UiComponent& slot, std::string_view name) {
    for (const std::string_view other : {kHidden, kShown, kCorrect, kWrong, kSwept})
        slot.GetTransition(other)->JumpToEnd();
    slot.GetTransition(name)->Play();
}

}  // namespace

Ref<UiComponent> ProblemView::Slot(int number) const {
    return View()->FindChild<UiComponent>(fmt::format("problem_lyric_{}", number));
}

void ProblemView::Restore() {
    isSweep = false;
    sweptSlots.clear();
    for (int number = 1; number < View()->ChildCount(); ++number) {
        if (const Ref<UiComponent> slot = Slot(number)) slot->SetVisible(false);
    }
}

void ProblemView::SetQuestionLyric(const LyricGameData& data) {
    const Ref<UiComponent> slot = View()->GetChild<UiComponent>(fmt::format("problem_lyric_{}", data.Index));
    if (!slot) return;
    const Ref<UiText> context = slot->GetChild<UiText>("context");
    // Chosen before SetText, because TransitionFor compares the text still on the slot with the
    // new one.
    const std::string_view transition = TransitionFor(data, context->Text());
    slot->SetVisible(true);
    context->SetText(data.context);
    PlayAlone(*slot, transition);
}

std::string_view ProblemView::TransitionFor(const LyricGameData& data, const std::string& presentText) const {
    // The tips are compared as whole values, not bit by bit. Show with SelectedError plays as
    // correct if the slot already has this text, and as wrong if the text changes.
    if (data.ResultTips == (Tips::Show | Tips::SelectedError)) return presentText == data.context ? kCorrect : kWrong;
    if (data.ResultTips == Tips::Show) return kShown;
    if (data.ResultTips == Tips::Hide) return isSweep ? kShown : kHidden;
    return kCorrect;
}

std::vector<Vec3> ProblemView::FilterBroomLyric(const SentenceData& sentence) {
    sweptSlots.clear();
    for (int number = 1; const Lyric& character : sentence.ALyric) {
        // The number moves on for each character, collected or not, to stay in step with the slot
        // names.
        const Ref<UiComponent> slot = Slot(number++);
        // A repeated call before Restore collects nothing, so the way is then just the two ends.
        if (slot && character.Hidden && !isSweep) sweptSlots.push_back(slot);
    }
    isSweep = true;
    std::ranges::sort(sweptSlots, {}, &UiObject::X);

    // Three swept slots give five points, and the slot with index 0 is way[1].
    std::vector<Vec3> way{GetBoundingLeft()};
    for (const Ref<UiComponent>& slot : sweptSlots) way.push_back(UiHelperEx::UiLocalToGlobal(slot));
    way.push_back(GetBoundingRight());
    return way;
}

void ProblemView::LyricMaskPlay(int index) {
    if (index >= 0 && index < std::ssize(sweptSlots)) PlayAlone(*sweptSlots[index], kSwept);
}

Vec3 ProblemView::GetBoundingLeft() const {
    // With a width of 600 centred on x = 0, the left end is -300 and the right end 300.
    return UiHelperEx::UiLocalToGlobal(View()) - Vec3(View()->Size() / 2.0f, 0);
}

Vec3 ProblemView::GetBoundingRight() const {
    return GetBoundingLeft() + Vec3(View()->Width(), 0, 0);
}

}  // namespace QuillonApp
