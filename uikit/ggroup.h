#pragma once
// GGroup: a named set of siblings (the children whose group() is this group). Hiding the group
// hides its members, its alpha multiplies theirs, and moving it moves them. A group draws
// nothing and never receives touches.
#include <vector>

#include "uikit/gobject.h"

namespace uikit {

class GGroup : public GObject {
  public:
    ObjectType type() const override { return ObjectType::Group; }
    // The siblings that belong to this group, in child order.
    std::vector<GObject*> members() const;

  protected:
    void HandlePositionChanged(Vec2 oldPos) override;
    GObject* HitTest(Vec2) override { return nullptr; }
};

}  // namespace uikit
