#pragma once

#include <vector>

#include "games/quillon/board/LevelEvents.h"
#include "games/quillon/guides/GuideView.h"

// What each prop's tutorial says once the prop has played.

namespace QuillonApp {

struct PropGuideData : GuideData {
    using GuideData::GuideData;

    Vec3 Anchor{0};           ///< Each guide says what it wants here.
    std::vector<Vec2> tiles;  ///< For the pen: the middle of each tile on its line.
};

/// A dimmed screen with one thing lit and a tip beside it. A tap anywhere closes it.
class PropGuide : public GuideSubView {
public:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;
    void SetData(const GuideData& data) override;

protected:
    /// One that leaves tiles touchable closes at the press, so that the same stroke can go on over the board.
    PropGuide(int tipTextId, TouchableTiles touchable, const char* tipName = "tip")
        : tipTextId(tipTextId), touchable(touchable), tipName(tipName) {}

    virtual void Arrange(const PropGuideData& data) = 0;
    virtual void OnTap() { Close(); }

    /// Lights the child of that name, and gives it.
    Ref<UiObject> Light(std::string_view hole) const;

    Ref<UiComponent> tip;

private:
    int tipTextId;
    TouchableTiles touchable;
    const char* tipName;
    Ref<UiTransition> transition;
};

/// The anchor is the top-left corner of the first tile.
class ItemMarkPenGuide final : public PropGuide {
public:
    static constexpr const char* kComponent = "props_marker_guide";
    ItemMarkPenGuide() : PropGuide(23, TouchableTiles::Sentence, "tip_guide") {}

private:
    void Arrange(const PropGuideData& data) override;
};

/// The anchor is the top-left corner of the first tile.
class ItemMagnifierGuide final : public PropGuide {
public:
    static constexpr const char* kComponent = "props_magnifier_guide";
    ItemMagnifierGuide() : PropGuide(25, TouchableTiles::FirstOfSentence) {}

private:
    void Arrange(const PropGuideData& data) override;
};

/// The anchor is the middle of the question area.
class ItemBroomGuide final : public PropGuide {
public:
    static constexpr const char* kComponent = "props_broom_guide2";
    ItemBroomGuide() : PropGuide(27, TouchableTiles::None) {}

private:
    void Arrange(const PropGuideData& data) override;
};

class ItemGramophoneGuide final : public PropGuide {
public:
    static constexpr const char* kComponent = "props_phon_guide";
    ItemGramophoneGuide() : PropGuide(29, TouchableTiles::None) {}

private:
    void Arrange(const PropGuideData& data) override;
};

/// The anchor is the middle of the clock.
class ItemFrozenGuide final : public PropGuide {
public:
    static constexpr const char* kComponent = "props_frozen_guide";
    ItemFrozenGuide() : PropGuide(31, TouchableTiles::None) {}

    /// Also gives the clock copy the time of the level it is made in, which a pooled copy keeps at later shows.
    void OnCreate() override;

private:
    void Arrange(const PropGuideData& data) override;
    void OnTap() override;
};

/// The anchor is the middle of the song's title.
class ItemChangeMusicGuide final : public PropGuide {
public:
    static constexpr const char* kComponent = "props_switch_song_guide";
    ItemChangeMusicGuide() : PropGuide(60, TouchableTiles::None) {}

private:
    void Arrange(const PropGuideData& data) override;
};

}  // namespace QuillonApp
