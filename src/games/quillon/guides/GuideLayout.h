#pragma once

#include <vector>

#include "platform/toolkit/Ui.h"

/// Holes and tips, for contents that fill the screen.
namespace QuillonApp::GuideLayout {

using namespace Kiln;

/// An object's box in its parent.
Rect BoundsOf(const Ref<UiObject>& object);

/// Moves `hole`, which is the size of one tile, to `corner`, and gives it a shape on each of the tiles' middles.
/// Answers the box around them.
Rect CutTiles(const Ref<UiComponent>& hole, Vec2 corner, const std::vector<Vec2>& tiles);

/// The x nearest to `x` at which a tip stays clear of the screen's edges, which a long text might push it beyond.
float KeepOnScreen(const Ref<UiComponent>& tip, float x);

/// Puts a tip above `target`, or below it where it would reach higher than `ceiling`. It stays as near to `x` as the
/// screen's edges allow, with its arrow at `pointAtX`.
void PlaceTip(const Ref<UiComponent>& tip, float x, Rect target, float pointAtX, float ceiling = 0);

/// Turns a tip's arrow down from its bubble, or up when `up`, and puts it at `x` in the parent's coordinates. The arrow
/// keeps off the bubble's rounded ends.
void PointArrowAt(const Ref<UiComponent>& tip, float x, bool up = false);

}  // namespace QuillonApp::GuideLayout
