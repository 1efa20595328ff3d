/*
 * Keeps the state shared by UI objects and turns it into matrices and coordinate conversions. A
 * setter typically replaces non-finite input, returns early when nothing changes, stores the
 * value, runs its virtual hook and then lets NoteGearChange record the value for the parent's
 * selected controller page. LocalMatrix combines position, size, pivot, rotation and scale, and
 * the conversions chain it up through parent_. Dispose marks the object first, then detaches it
 * and hands it to the UI service.
 */
#include "uikit/gobject.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/log.h"
#include "uikit/controller.h"
#include "uikit/gbutton.h"
#include "uikit/gcomponent.h"
#include "uikit/ggraph.h"
#include "uikit/ggroup.h"
#include "uikit/gimage.h"
#include "uikit/glist.h"
#include "uikit/gloader.h"
#include "uikit/gprogressbar.h"
#include "uikit/groot.h"
#include "uikit/gtextfield.h"
#include "uikit/ui_system.h"
#include "uikit/window.h"

namespace uikit {
namespace {

// NaN never equals itself, so a stored NaN would defeat the setters' equality checks and spread
// through every matrix built from it.
float Finite(float v, float fallback = 0) {
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

GObject::GObject() {
    assert(UiSystem::Constructing() &&
           "UI objects belong to the UI service: create them with uikit::New<T>()");
}

GObject::~GObject() = default;

void GObject::SetXY(float x, float y) {
    Vec2 p(Finite(x), Finite(y));
    if (p == pos_) return;
    Vec2 old = pos_;
    pos_ = p;
    HandlePositionChanged(old);
    NoteGearChange(GearType::XY);
}

void GObject::SetSize(float w, float h) {
    Vec2 s(std::max(0.0f, Finite(w)), std::max(0.0f, Finite(h)));
    // This comes before the equality check so that setting the current size again also ends the
    // following.
    fullScreen_ = false;  // an explicit size ends following the root
    if (s == size_) return;
    Vec2 old = size_;
    size_ = s;
    HandleSizeChanged();
    // Children are adjusted from the old size to the new one, so this needs size_ already updated
    // and the previous value kept aside.
    if (GComponent* com = asCom()) ApplyRelations(*com, old);
    NoteGearChange(GearType::Size);
}

void GObject::SetScale(float sx, float sy) {
    // The fallback is 1, not 0, so a bad factor leaves the object at natural size instead of
    // collapsing it.
    Vec2 s(Finite(sx, 1), Finite(sy, 1));
    if (s == scale_) return;
    scale_ = s;
    NoteGearChange(GearType::Scale);
}

void GObject::SetRotation(float degrees) {
    degrees = Finite(degrees);
    if (degrees == rotation_) return;
    // Angles are not wrapped: 450 stays 450, which lets a tween run through more than one full
    // turn.
    rotation_ = degrees;
    NoteGearChange(GearType::Look);
}

void GObject::SetPivot(float px, float py, bool asAnchor) {
    // No hook runs and no gear records this; the new pivot takes effect when LocalMatrix or Center
    // next reads it.
    pivot_ = Vec2(Finite(px), Finite(py));
    pivotAsAnchor_ = asAnchor;
}

void GObject::SetAlpha(float a) {
    a = std::clamp(Finite(a, 1), 0.0f, 1.0f);
    if (a == alpha_) return;
    alpha_ = a;
    HandleAlphaChanged();
    NoteGearChange(GearType::Look);
}

void GObject::SetVisible(bool v) {
    if (v == visible_) return;
    // This is the object's own flag. The display gear's gearVisible_ is separate, and
    // internalVisible needs both to be true.
    visible_ = v;
    HandleVisibleChanged();
}

void GObject::SetTouchable(bool t) {
    if (t == touchable_) return;
    touchable_ = t;
    NoteGearChange(GearType::Look);
}

void GObject::SetGrayed(bool g) {
    if (g == grayed_) return;
    grayed_ = g;
    HandleGrayedChanged();
    NoteGearChange(GearType::Look);
}

void GObject::SetEnabled(bool on) {
    SetGrayed(!on);
    SetTouchable(on);
}

void GObject::SetSortingOrder(int order) {
    if (order < 0) order = 0;
    if (order == sortingOrder_) return;
    sortingOrder_ = order;
    if (parent_) parent_->Resort(this);
}

GGroup* GObject::group() const {
    return group_.Get();
}

void GObject::SetGroup(GGroup* g) {
    // Only direct self-membership is refused here; longer cycles are handled by the depth limit in
    // internalVisible.
    if (g == this) return;
    group_ = engine::Handle<GGroup>(g);
}

GRoot* GObject::root() const {
    const GObject* o = this;
    while (o->parent_) o = o->parent_;
    // The topmost ancestor counts only if it is a root, so a detached subtree gives null. Called
    // on the root itself, this returns the root.
    return o->type() == ObjectType::Root ? static_cast<GRoot*>(const_cast<GObject*>(o)) : nullptr;
}

bool GObject::internalVisible() const {
    if (!visible_ || !gearVisible_) return false;
    // Groups may nest; a group cycle is cut after a few steps.
    const GGroup* g = group();
    // At most 16 enclosing groups are checked, and one hidden group among them is enough to hide
    // the object.
    for (int depth = 0; g && depth < 16; ++depth) {
        if (!g->visible_ || !g->gearVisible_) return false;
        g = g->group();
    }
    return true;
}

void GObject::RemoveFromParent() {
    if (parent_) parent_->RemoveChild(this);
}

void GObject::Dispose() {
    if (disposed_) return;
    if (type() == ObjectType::Root) {
        // The root lives as long as its engine's UI.
        engine::Log::Warn("ui: the root cannot be disposed; close its windows instead");
        return;
    }
    // Set before OnDisposing so that a nested Dispose call from the hook returns at once. The hook
    // still sees the parent and a registered object; handles stop resolving only after Unregister.
    disposed_ = true;
    OnDisposing();
    if (parent_) parent_->RemoveChild(this);
    Unregister();
    if (UiSystem* ui = UiSystem::Current()) ui->Retire(this);
}

void GObject::MakeFullScreen() {
    GRoot* r = GRoot::Current();
    if (!r) return;
    SetSize(r->size());
    // SetSize clears the flag, so it must be set afterwards. Without a current root neither the
    // size nor the flag changes.
    fullScreen_ = true;
}

void GObject::FollowRootSize(Vec2 rootSize) {
    if (!fullScreen_) return;
    SetSize(rootSize);
    fullScreen_ = true;
}

void GObject::Center() {
    Vec2 area(0);
    if (parent_)
        area = parent_->size();
    else if (GRoot* r = GRoot::Current())
        area = r->size();
    // A 200 x 100 object in a 1080 x 1920 area goes to (440, 910). With an anchor pivot of (0.5,
    // 0.5) the position names the pivot, so (100, 50) is added, giving (540, 960). Scale is not
    // taken into account.
    Vec2 p = (area - size_) * 0.5f;
    if (pivotAsAnchor_) p += pivot_ * size_;
    SetXY(std::round(p.x), std::round(p.y));
}

Affine2 GObject::LocalMatrix() const {
    Vec2 pv = pivot_ * size_;
    Vec2 origin = pivotAsAnchor_ ? pos_ : pos_ + pv;
    // The factors act on a point from right to left: move the pivot to the origin, scale, rotate,
    // then move to the final place. With position (10, 20), size 100 x 40 and a non-anchor pivot
    // of (0.5, 0.5), the origin is (60, 40); at scale 2 that centre stays put while the top-left
    // corner lands at (-40, 0).
    Affine2 m = Affine2::Translate(origin);
    if (rotation_ != 0) m = m * Affine2::Rotate(rotation_);
    if (scale_ != Vec2(1)) m = m * Affine2::Scale(scale_);
    if (pv != Vec2(0)) m = m * Affine2::Translate(-pv);
    return m;
}

Affine2 GObject::GlobalMatrix() const {
    Affine2 m = LocalMatrix();
    // Each parent multiplies on the left, so the innermost transform is applied first.
    for (const GObject* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
    return m;
}

Vec2 GObject::GlobalToLocal(Vec2 p) const {
    return GlobalMatrix().Inverse().Apply(p);
}

Vec2 GObject::LocalToRoot(Vec2 p) const {
    Affine2 m;
    // The walk stops before the root's own matrix, which leaves the content scale out and gives UI
    // units instead of screen pixels.
    for (const GObject* o = this; o && o->type() != ObjectType::Root; o = o->parent_)
        m = o->LocalMatrix() * m;
    return m.Apply(p);
}

Vec2 GObject::RootToLocal(Vec2 p) const {
    Affine2 m;
    for (const GObject* o = this; o && o->type() != ObjectType::Root; o = o->parent_)
        m = o->LocalMatrix() * m;
    return m.Inverse().Apply(p);
}

Rect GObject::TransformRect(Rect r, const GObject* space) const {
    Affine2 m = GlobalMatrix();
    if (space) m = space->GlobalMatrix().Inverse() * m;
    // All four corners are needed because rotation changes which ones are outermost: a 100 x 20
    // box turned by 90 degrees has a 20 x 100 bound.
    Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x, r.y + r.h}),
                 m.Apply({r.x + r.w, r.y + r.h})};
    Vec2 mn = c[0], mx = c[0];
    for (auto& v : c) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
}

GComponent* GObject::asCom() {
    // The cast also matches derived types, so a progress bar answers both asCom and asProgress.
    return dynamic_cast<GComponent*>(this);
}
GButton* GObject::asButton() {
    return dynamic_cast<GButton*>(this);
}
GTextField* GObject::asTextField() {
    return dynamic_cast<GTextField*>(this);
}
GImage* GObject::asImage() {
    return dynamic_cast<GImage*>(this);
}
GGraph* GObject::asGraph() {
    return dynamic_cast<GGraph*>(this);
}
GLoader* GObject::asLoader() {
    return dynamic_cast<GLoader*>(this);
}
GGroup* GObject::asGroup() {
    return dynamic_cast<GGroup*>(this);
}
GList* GObject::asList() {
    return dynamic_cast<GList*>(this);
}
GProgressBar* GObject::asProgress() {
    return dynamic_cast<GProgressBar*>(this);
}
Window* GObject::asWindow() {
    return dynamic_cast<Window*>(this);
}

Gear& GObject::AddGear(GearType type, std::string controller) {
    auto g = std::make_unique<Gear>();
    g->type = type;
    g->controller = std::move(controller);
    // The default is the property's value at this moment, so set the property before adding its
    // gear.
    g->defaultValue = ReadGearValue(*this, type);
    gears_[int(type)] = std::move(g);
    return *gears_[int(type)];
}

void GObject::NoteGearChange(GearType type) {
    // While a gear is being applied, its values pass through the same setters; recording them
    // would write the gear's output back as if code had set it.
    if (applyingGear_ > 0) return;
    Gear* g = gears_[int(type)].get();
    if (!g || type == GearType::Display || !parent_) return;
    Controller* c = parent_->FindController(g->controller);
    // With no page selected there is no key to store the value under.
    if (!c || c->selectedIndex() < 0) return;
    g->values[c->selectedPage()] = ReadGearValue(*this, type);
}

void GObject::ApplyControllerGears(const Controller& c) {
    for (auto& g : gears_)
        if (g && g->controller == c.name()) ApplyGear(*this, *g, c);
}

GObject* GObject::HitTest(Vec2 local) {
    return Rect{0, 0, size_.x, size_.y}.Contains(local) ? this : nullptr;
}

// Tweens hold a handle, not the pointer: a disposed object reads null (and its tweens end).
engine::Tween<Vec2> GObject::TweenMove(Vec2 end, float duration) {
    engine::Handle<GObject> h(this);
    // The start value is read now, and updates go through SetXY, so the position hook and gear
    // recording run during the tween as well.
    return engine::Tweens::To(xy(), end, duration).SetTarget(this).OnUpdate([h](Vec2 v) {
        if (GObject* o = h.Get()) o->SetXY(v.x, v.y);
    });
}

engine::Tween<Vec2> GObject::TweenScale(Vec2 end, float duration) {
    engine::Handle<GObject> h(this);
    return engine::Tweens::To(scale(), end, duration).SetTarget(this).OnUpdate([h](Vec2 v) {
        if (GObject* o = h.Get()) o->SetScale(v.x, v.y);
    });
}

engine::Tween<Vec2> GObject::TweenResize(Vec2 end, float duration) {
    engine::Handle<GObject> h(this);
    return engine::Tweens::To(size(), end, duration).SetTarget(this).OnUpdate([h](Vec2 v) {
        if (GObject* o = h.Get()) o->SetSize(v.x, v.y);
    });
}

engine::Tween<float> GObject::TweenFade(float end, float duration) {
    engine::Handle<GObject> h(this);
    return engine::Tweens::To(alpha(), end, duration).SetTarget(this).OnUpdate([h](float v) {
        if (GObject* o = h.Get()) o->SetAlpha(v);
    });
}

engine::Tween<float> GObject::TweenRotate(float end, float duration) {
    engine::Handle<GObject> h(this);
    // Degrees are interpolated as plain numbers: going from 350 to 10 turns back by 340 rather
    // than forward by 20.
    return engine::Tweens::To(rotation(), end, duration).SetTarget(this).OnUpdate([h](float v) {
        if (GObject* o = h.Get()) o->SetRotation(v);
    });
}

}  // namespace uikit
