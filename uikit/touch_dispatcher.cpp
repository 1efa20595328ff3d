/*
 * Turns pointer events into touch and click events on the object tree, keeping one Press per
 * finger from Down to Up. Down finds the receiver with HitTest and records it, Move and Up go back
 * to the recorded object, and End closes the press and decides on the click. Listeners run in the
 * middle of this and may dispose objects or end presses, so targets are held as handles and read
 * again after events have bubbled.
 */
#include "uikit/touch_dispatcher.h"

#include <vector>

#include "uikit/gbutton.h"
#include "uikit/glist.h"
#include "uikit/groot.h"

namespace uikit {

GObject* TouchDispatcher::HitTest(Vec2 screenTopLeft) const {
    if (!root_.internalVisible() || !root_.touchable()) return nullptr;
    Affine2 m = root_.LocalMatrix();
    // A root matrix without an inverse, such as one with a scale of 0, cannot map the point back,
    // so nothing is hit.
    if (!m.Invertible()) return nullptr;
    GObject* hit = root_.HitTestChildren(m.Inverse().Apply(screenTopLeft));
    return hit;
}

GObject* TouchDispatcher::touchTarget(int finger) const {
    auto it = presses_.find(finger);
    return it == presses_.end() ? nullptr : it->second.target.Get();
}

void TouchDispatcher::Bubble(GObject* target, EventListener GObject::*which, EventContext& ctx,
                             bool click) {
    // The chain is fixed before any listener runs; objects disposed on the way are skipped.
    std::vector<engine::Handle<GObject>> chain;
    for (GObject* o = target; o; o = o->parent()) chain.emplace_back(o);
    ctx.initiator = target;
    for (size_t i = 0; i < chain.size(); ++i) {
        GObject* o = chain[i].Get();
        if (!o) continue;
        // A list reports the clicked item before its own onClick. For a label inside a row, the
        // row is the chain entry just before the list and becomes ctx.item; the parent check drops
        // a row that a listener has since moved elsewhere.
        if (click && i > 0 && o->type() == ObjectType::List) {
            if (GObject* item = chain[i - 1].Get(); item && item->parent() == o) {
                ctx.sender = o;
                ctx.item = item;
                static_cast<GList*>(o)->onClickItem.Call(ctx);
                if (ctx.isPropagationStopped()) return;
                // The item listener may have disposed the list.
                o = chain[i].Get();
                if (!o) continue;
            }
        }
        ctx.sender = o;
        (o->*which).Call(ctx);
        if (ctx.isPropagationStopped()) return;
    }
}

void TouchDispatcher::Dispatch(PointerKind kind, Vec2 pos, int finger) {
    switch (kind) {
        case PointerKind::Down: {
            if (presses_.count(finger)) End(finger, pos, false);  // its Up never came
            GObject* target = HitTest(pos);
            if (!target) return;
            // Recorded before the button and the listeners hear of it, so touchTarget() already
            // answers inside onTouchBegin.
            presses_[finger] = {engine::Handle<GObject>(target), pos, false};
            if (target->type() == ObjectType::Button) static_cast<GButton*>(target)->PressBegin();
            EventContext ctx;
            ctx.position = pos;
            ctx.touchId = finger;
            Bubble(target, &GObject::onTouchBegin, ctx, false);
            return;
        }
        case PointerKind::Move: {
            auto it = presses_.find(finger);
            if (it == presses_.end()) return;
            Press& p = it->second;
            // Once set it stays set, so a finger that strays and comes back does not click. The
            // limit itself still counts as a click: with 20, a travel of (12, 16) is exactly 20
            // and passes.
            if (glm::length(pos - p.down) > clickDragThreshold) p.moved = true;
            GObject* target = p.target.Get();
            if (!target) return;
            if (target->type() == ObjectType::Button) {
                GObject* hit = HitTest(pos);
                static_cast<GButton*>(target)->PressMove(hit == target && !p.moved);
            }
            EventContext ctx;
            ctx.position = pos;
            ctx.touchId = finger;
            Bubble(target, &GObject::onTouchMove, ctx, false);
            return;
        }
        case PointerKind::Up:
            End(finger, pos, true);
            return;
    }
}

void TouchDispatcher::End(int finger, Vec2 pos, bool allowClick) {
    auto it = presses_.find(finger);
    if (it == presses_.end()) return;
    Press p = it->second;
    // Copied and erased before any listener runs, so a CancelAll() from inside one cannot end this
    // press twice.
    presses_.erase(it);
    // Measured again here because the finger may have travelled without a Move in between.
    if (glm::length(pos - p.down) > clickDragThreshold) p.moved = true;
    GObject* target = p.target.Get();
    if (!target) return;
    bool isButton = target->type() == ObjectType::Button;
    if (isButton) static_cast<GButton*>(target)->PressEnd();

    EventContext end;
    end.position = pos;
    end.touchId = finger;
    Bubble(target, &GObject::onTouchEnd, end, false);

    target = p.target.Get();
    if (!allowClick || p.moved || !target) return;
    GObject* hit = HitTest(pos);
    // A hit on something inside the pressed component also counts as over it.
    bool over = hit == target;
    if (!over && hit)
        if (GComponent* com = target->asCom()) over = com->IsAncestorOf(hit);
    if (!over) return;
    if (isButton) {
        static_cast<GButton*>(target)->ClickState();
        target = p.target.Get();
        if (!target) return;
    }
    EventContext click;
    click.position = pos;
    click.touchId = finger;
    Bubble(target, &GObject::onClick, click, true);
}

void TouchDispatcher::CancelAll() {
    // End() erases from the map and listeners may change it too, so the fingers are listed first
    // and each is looked up again before it is ended.
    std::vector<int> fingers;
    for (auto& [f, p] : presses_) fingers.push_back(f);
    for (int f : fingers) {
        auto it = presses_.find(f);
        if (it != presses_.end()) End(f, it->second.down, false);
    }
}

}  // namespace uikit
