/*
 * Copies a child's property into a gear value, and applies the value for a controller's selected
 * page back to the child. ApplyGear looks up the page's value or falls back on the default, ends
 * the tween left from an earlier page, then sets the property at once or starts a new tween
 * towards it. Display gears leave early, since they only decide whether the owner shows. Setter
 * calls, including those made later by tween updates, run with the owner's applyingGear_ count
 * raised.
 */
#include "uikit/gear.h"

#include "uikit/controller.h"
#include "uikit/gobject.h"

namespace uikit {

// Display has nothing to read and returns the zero value. Look stores its two flags as 1 or 0, so
// an opaque, unrotated, touchable object reads as (1, 0, 0, 1); ApplyGear unpacks the same order.
GearValue ReadGearValue(const GObject& o, GearType type) {
    GearValue v;
    switch (type) {
        case GearType::Display:
            break;
        case GearType::XY:
            v.v = glm::vec4(o.x(), o.y(), 0, 0);
            break;
        case GearType::Size:
            v.v = glm::vec4(o.width(), o.height(), 0, 0);
            break;
        case GearType::Scale:
            v.v = glm::vec4(o.scaleX(), o.scaleY(), 0, 0);
            break;
        case GearType::Look:
            v.v = glm::vec4(o.alpha(), o.rotation(), o.grayed() ? 1 : 0, o.touchable() ? 1 : 0);
            break;
        case GearType::Color:
            v.v = o.color();
            break;
        case GearType::Text:
            v.s = o.text();
            break;
        case GearType::Icon:
            v.s = o.icon();
            break;
    }
    return v;
}

namespace {

// Guards against a gear's own setters being noted as code changes.
struct Applying {
    // A count rather than a flag, so that leaving a nested scope doesn't end the outer one.
    int& depth;
    explicit Applying(int& d) : depth(d) { ++depth; }
    ~Applying() { --depth; }
};

}  // namespace

void ApplyGear(GObject& o, Gear& g, const Controller& c) {
    std::string page = c.selectedPage();
    Applying guard(o.applyingGear_);
    if (g.type == GearType::Display) {
        // An empty page list shows the owner on every page.
        bool show = g.pages.empty();
        for (auto& p : g.pages)
            if (p == page) show = true;
        o.gearVisible_ = show;
        return;
    }
    auto it = g.values.find(page);
    const GearValue& v = it != g.values.end() ? it->second : g.defaultValue;

    // Stop the old tween even if this change won't tween, or its later updates would overwrite the
    // value set below.
    if (!g.tweenId.IsNull()) {
        engine::Tweens::Kill(g.tweenId);
        g.tweenId = {};
    }
    bool tween = g.tween.enabled && g.tween.duration > 0 && o.onStage();
    engine::Handle<GObject> h(&o);
    auto startTween = [&](glm::vec2 from, glm::vec2 to, auto apply) {
        auto tw = engine::Tweens::To(from, to, g.tween.duration)
                      .SetEase(g.tween.ease)
                      .SetDelay(g.tween.delay)
                      .SetTarget(&o)
                      .OnUpdate([h, apply](glm::vec2 x) {
                          // The object may be gone when an update runs, hence the handle. The
                          // guard is taken again because the one in ApplyGear ended when that call
                          // returned.
                          if (GObject* obj = h.Get()) {
                              Applying inner(obj->applyingGear_);
                              apply(*obj, x);
                          }
                      });
        g.tweenId = tw.id();
    };

    switch (g.type) {
        case GearType::Display:
            break;
        case GearType::XY:
            if (tween)
                startTween(o.xy(), glm::vec2(v.v),
                           [](GObject& x, glm::vec2 p) { x.SetXY(p.x, p.y); });
            else
                o.SetXY(v.v.x, v.v.y);
            break;
        case GearType::Size:
            if (tween)
                startTween(o.size(), glm::vec2(v.v),
                           [](GObject& x, glm::vec2 p) { x.SetSize(p.x, p.y); });
            else
                o.SetSize(v.v.x, v.v.y);
            break;
        case GearType::Scale:
            if (tween)
                startTween(o.scale(), glm::vec2(v.v),
                           [](GObject& x, glm::vec2 p) { x.SetScale(p.x, p.y); });
            else
                o.SetScale(v.v.x, v.v.y);
            break;
        case GearType::Look:
            // Only alpha moves over time; rotation and the flags jump straight away, even with a
            // delay. Alpha travels in x of the pair, as startTween works on two-component values.
            o.SetRotation(v.v.y);
            o.SetGrayed(v.v.z != 0);
            o.SetTouchable(v.v.w != 0);
            if (tween)
                startTween(glm::vec2(o.alpha(), 0), glm::vec2(v.v.x, 0),
                           [](GObject& x, glm::vec2 p) { x.SetAlpha(p.x); });
            else
                o.SetAlpha(v.v.x);
            break;
        case GearType::Color:
            o.SetColor(v.v);
            break;
        case GearType::Text:
            o.SetText(v.s);
            break;
        case GearType::Icon:
            o.SetIcon(v.s);
            break;
    }
}

}  // namespace uikit
