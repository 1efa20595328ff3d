#pragma once
// Relations: how a child keeps its place when its parent is resized (a full-screen pane that
// takes the root's size, the root on a window resize, a component resized by code or by its
// node). Each axis on its own:
//   Start    (left / top)      the distance to the parent's left or top edge stays (the default)
//   Center   (center / middle) the offset of its centre from the parent's centre stays
//   End      (right / bottom)  the distance to the parent's right or bottom edge stays
//   Stretch                    both distances stay: the child's size changes with the parent's
// Only the change of the parent's size counts, so a child placed by code keeps that place and
// follows the next resize from there. The box is the unscaled one (scale and rotation about
// the pivot do not move the edges).
#include "uikit/geometry.h"

namespace uikit {

class GComponent;

enum class RelationPin { Start, Center, End, Stretch };

struct Relation {
    RelationPin x = RelationPin::Start;
    RelationPin y = RelationPin::Start;

    // Follows nothing: a parent's resize leaves the child as it is.
    bool none() const { return x == RelationPin::Start && y == RelationPin::Start; }
    bool operator==(const Relation&) const = default;
};

// The box (top-left corner and size, in the parent's space) a child takes when its parent's
// size goes from `oldParent` to `newParent`. A stretched size never goes below 0.
Rect FollowParent(const Relation& r, Rect box, Vec2 oldParent, Vec2 newParent);

// Moves and resizes the related children of `parent`, whose size was `oldSize` until now.
// Gear positions and sizes of every page move with the child, so a page switch keeps the fit.
void ApplyRelations(GComponent& parent, Vec2 oldSize);

}  // namespace uikit
