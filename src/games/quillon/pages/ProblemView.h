#pragma once

#include <vector>

#include "games/quillon/maps/MusicData.h"
#include "games/quillon/view/ViewBevhaviour.h"

namespace QuillonApp {

/// The row of question slots that spells the current sentence. Its origin is its middle.
class ProblemView : public ViewBevhaviour {
public:
    /// Hides every slot, for a new sentence.
    void Restore();
    void SetQuestionLyric(const LyricGameData& data);

    /// Counts the sentence as swept, and gives the broom's way in UI-root coordinates: the row's left end, each slot
    /// that is still hidden, and the right end.
    std::vector<Vec3> FilterBroomLyric(const SentenceData& sentence);
    /// Reveals one of those slots, counted from 0. Any other index is ignored.
    void LyricMaskPlay(int index);

    /// Its top corners, in UI-root coordinates.
    Vec3 GetBoundingLeft() const;
    Vec3 GetBoundingRight() const;
    Vec3 Position() const { return {View()->Position(), 0}; }

private:
    Ref<UiComponent> Slot(int number) const;
    std::string_view TransitionFor(const LyricGameData& data, const std::string& presentText) const;

    std::vector<Ref<UiComponent>> sweptSlots;
    bool isSweep = false;
};

}  // namespace QuillonApp
