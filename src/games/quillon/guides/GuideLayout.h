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

/// From the x of a tip's right tail to its point.
constexpr float kRightTailReach = 48;

/// Moves a placed tip along, just enough to keep it clear of the screen's edges, which a long text can push it beyond.
/// A tip that is clear already stays where it is.
void KeepOnScreen(const Ref<UiComponent>& tip);

/// Turns a tip's tail down from its bubble, or up when `up`, and gives it its point at `x` in the parent's coordinates.
/// Where `x` is beyond the bubble's straight edge, the tail stops at that edge's end, leaning towards `x`.
void PointArrowAt(const Ref<UiComponent>& tip, float x, bool up = false);

}  // namespace QuillonApp::GuideLayout
