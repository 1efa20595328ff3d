#include "uikit/relation.h"

#include <algorithm>
#include <vector>

#include "uikit/gcomponent.h"
#include "uikit/gear.h"

namespace uikit {
namespace {

// One axis: the start and length of the box along it.
void FollowAxis(RelationPin pin, float& start, float& length, float delta) {
    switch (pin) {
        case RelationPin::Start:
            break;
        case RelationPin::Center:
            start += delta * 0.5f;
            break;
        case RelationPin::End:
            start += delta;
            break;
        case RelationPin::Stretch:
            length = std::max(0.0f, length + delta);
            break;
    }
}

// Every page's value of a position or size gear moves by the same amount as the child did.
void ShiftGear(GObject& child, GearType type, Vec2 delta) {
    Gear* g = child.GetGear(type);
    if (!g || delta == Vec2(0)) return;
    g->defaultValue.v.x += delta.x;
    g->defaultValue.v.y += delta.y;
    for (auto& [page, value] : g->values) {
        value.v.x += delta.x;
        value.v.y += delta.y;
    }
}

}  // namespace

Rect FollowParent(const Relation& r, Rect box, Vec2 oldParent, Vec2 newParent) {
    Vec2 d = newParent - oldParent;
    FollowAxis(r.x, box.x, box.w, d.x);
    FollowAxis(r.y, box.y, box.h, d.y);
    return box;
}

void ApplyRelations(GComponent& parent, Vec2 oldSize) {
    Vec2 newSize = parent.size();
    if (newSize == oldSize) return;
    // A child's own resize runs its children's relations in turn; the list is copied because
    // that may reorder or change the siblings.
    for (GObject* c : std::vector<GObject*>(parent.children())) {
        if (c->parent() != &parent || c->relation().none()) continue;
        Vec2 oldPos = c->xy(), oldSz = c->size();
        Vec2 pivotOffset = c->pivotAsAnchor() ? c->pivot() * oldSz : Vec2(0);
        Rect box{oldPos.x - pivotOffset.x, oldPos.y - pivotOffset.y, oldSz.x, oldSz.y};
        Rect to = FollowParent(c->relation(), box, oldSize, newSize);
        Vec2 newSz(to.w, to.h);
        Vec2 newPos = Vec2(to.x, to.y) + (c->pivotAsAnchor() ? c->pivot() * newSz : Vec2(0));
        ShiftGear(*c, GearType::XY, newPos - oldPos);
        ShiftGear(*c, GearType::Size, newSz - oldSz);
        if (newSz != oldSz) c->SetSize(newSz);
        c->SetXY(newPos.x, newPos.y);
    }
}

}  // namespace uikit
