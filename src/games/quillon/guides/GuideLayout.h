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

/// Puts a tip above `target`, or below it where it would reach higher than `ceiling`. It stays as near to `x` as the
/// screen's edges allow, with its arrow at `pointAtX`.
void PlaceTip(const Ref<UiComponent>& tip, float x, Rect target, float pointAtX, float ceiling = 0);

}  // namespace QuillonApp::GuideLayout
