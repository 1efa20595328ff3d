#pragma once
// Touch dispatch over the root's tree. The receiver of a touch is the topmost object under the
// finger that is visible and touchable, with every ancestor visible and touchable; an object
// that is not touchable lets touches through to what is below, and so does the empty area of
// a component that is not opaque.
//
// Down: the receiver gets onTouchBegin, which bubbles to its parents. Move and Up go to the
// object that got the begin (onTouchMove / onTouchEnd, bubbling), wherever the finger is. A
// click follows an Up when the finger is still over that object (or inside it) and never moved
// farther than clickDragThreshold from where it went down.
#include <map>

#include "engine/core/object.h"
#include "uikit/event_listener.h"

namespace uikit {

class GRoot;
class GObject;

enum class PointerKind { Down, Move, Up };

class TouchDispatcher {
  public:
    explicit TouchDispatcher(GRoot& root) : root_(root) {}

    // Screen pixels, TOP-LEFT origin.
    void Dispatch(PointerKind kind, Vec2 screenTopLeft, int finger);
    GObject* HitTest(Vec2 screenTopLeft) const;
    // The object that got the current press of `finger` (null when none).
    GObject* touchTarget(int finger) const;
    // Ends every press without clicks (touch end is still delivered).
    void CancelAll();

    // Screen pixels a press may travel and still click.
    float clickDragThreshold = 20;

  private:
    struct Press {
        engine::Handle<GObject> target;
        Vec2 down{0, 0};
        bool moved = false;
    };
    void Bubble(GObject* target, EventListener GObject::*which, EventContext& ctx, bool click);
    void End(int finger, Vec2 pos, bool allowClick);

    GRoot& root_;
    std::map<int, Press> presses_;
};

}  // namespace uikit
