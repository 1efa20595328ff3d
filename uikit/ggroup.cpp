/*
 * Finds a group's members by scanning the parent's children, and passes a move of the group on to
 * them as the same offset.
 */
#include "uikit/ggroup.h"

#include "uikit/gcomponent.h"

namespace uikit {

std::vector<GObject*> GGroup::members() const {
    std::vector<GObject*> out;
    if (!parent()) return out;
    for (GObject* c : parent()->children())
        if (c != this && c->group() == this) out.push_back(c);
    return out;
}

void GGroup::HandlePositionChanged(Vec2 oldPos) {
    Vec2 d = xy() - oldPos;
    if (d == Vec2(0)) return;
    for (GObject* m : members()) m->SetXY(m->x() + d.x, m->y() + d.y);
}

}  // namespace uikit
