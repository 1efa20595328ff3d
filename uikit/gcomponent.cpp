/*
 * Keeps a component's child list in drawing order and passes changes on to the children:
 * controller pages to their gears, stage entry and exit to their transitions, and touches to the
 * topmost child that accepts them. Children are plain pointers that are linked and unlinked here,
 * while controllers and transitions are owned. List and parent_ must change together, and walks
 * that call into children run over a copy of the list because those calls may change it.
 */
#include "uikit/gcomponent.h"

#include <algorithm>

#include "engine/core/log.h"
#include "uikit/controller.h"
#include "uikit/mask_shape.h"
#include "uikit/transition.h"

namespace uikit {
namespace {

// Auto-play transitions start when their component comes onto the stage and stop when it
// leaves.
void NotifyStage(GObject* obj, bool onStage) {
    GComponent* com = obj->asCom();
    if (!com) return;
    for (int i = 0; i < com->numTransitions(); ++i)
        com->GetTransitionAt(i)->OwnerStageChanged(onStage);
    // The recursion reaches nested components, so transitions deep in an added or removed subtree
    // are told as well.
    for (GObject* c : std::vector<GObject*>(com->children())) NotifyStage(c, onStage);
}

std::string_view Or(std::string_view s, std::string_view fallback) {
    return s.empty() ? fallback : s;
}

}  // namespace

GComponent::GComponent() = default;
GComponent::~GComponent() = default;

// Finds the slot that keeps children_ sorted by sorting order. For order 0, `wanted` is clamped to
// the leading run of order 0 children; for other orders it is ignored. With orders 0, 0, 5, 10, a
// new 0 wanted at 4 goes to index 2, and a new 5 goes to index 3, after its equal. The child
// itself must not be in the list when this runs.
int GComponent::InsertIndexFor(const GObject* child, int wanted) const {
    int n = int(children_.size());
    if (child->sortingOrder() == 0) {
        int zeros = 0;
        while (zeros < n && children_[size_t(zeros)]->sortingOrder() == 0) ++zeros;
        return std::clamp(wanted, 0, zeros);
    }
    int i = n;
    while (i > 0 && children_[size_t(i - 1)]->sortingOrder() > child->sortingOrder()) --i;
    return i;
}

GObject* GComponent::AddChild(GObject* child) {
    return AddChildAt(child, numChildren());
}

GObject* GComponent::AddChildAt(GObject* child, int index) {
    if (!child || child->isDisposed() || isDisposed()) {
        engine::Log::Warn("ui: AddChild to '{}': the child is null or disposed", name());
        return nullptr;
    }
    if (child->type() == ObjectType::Root) {
        engine::Log::Warn("ui: AddChild to '{}': the root cannot become a child", name());
        return nullptr;
    }
    // A cycle in the tree would make upward walks such as IsAncestorOf, and downward ones such as
    // NotifyStage, run forever.
    if (child == this || (child->asCom() && child->asCom()->IsAncestorOf(this))) {
        engine::Log::Warn("ui: AddChild: '{}' cannot become a child of its own descendant '{}'",
                          child->name(), name());
        return nullptr;
    }
    // A child that is already here is only moved: its gears are not applied again and its
    // transitions get no stage notice.
    if (child->parent_ == this) {
        SetChildIndex(child, index);
        return child;
    }
    // The old parent has to let go first, because RemoveChildAt clears parent_ and would wipe the
    // new link.
    if (child->parent_) child->parent_->RemoveChild(child);
    int at = InsertIndexFor(child, index);
    children_.insert(children_.begin() + at, child);
    child->parent_ = this;
    // Brings the child's gears to the current pages at once; otherwise they would wait for the
    // next page change.
    for (auto& c : controllers_) child->ApplyControllerGears(*c);
    HandleChildrenChanged();
    // Comes last, so transitions start on a child that is linked and has its gears applied.
    if (onStage()) NotifyStage(child, true);
    return child;
}

GObject* GComponent::RemoveChild(GObject* child, bool dispose) {
    int i = GetChildIndex(child);
    if (i < 0) return nullptr;
    return RemoveChildAt(i, dispose);
}

GObject* GComponent::RemoveChildAt(int index, bool dispose) {
    if (index < 0 || index >= numChildren()) return nullptr;
    GObject* child = children_[size_t(index)];
    bool wasOnStage = onStage();
    children_.erase(children_.begin() + index);
    child->parent_ = nullptr;
    if (wasOnStage) NotifyStage(child, false);
    HandleChildrenChanged();
    // Disposal waits until the child is unlinked and the hook has run. The result is then null, so
    // callers get no pointer to a disposed object.
    if (dispose) {
        child->Dispose();
        return nullptr;
    }
    return child;
}

void GComponent::RemoveChildren(int begin, int end, bool dispose) {
    int n = numChildren();
    if (end < 0 || end > n) end = n;
    // Going from the end keeps the lower indices valid. With five children, begin 1 and end -1, it
    // removes 4, 3, 2, 1 and leaves child 0.
    for (int i = end - 1; i >= begin && i >= 0; --i) RemoveChildAt(i, dispose);
}

// A component without a resource name is reported under its object name, and one without a package
// as made in code.
void GComponent::LogMissing(std::string_view what, std::string_view name) const {
    engine::Log::Warn("ui: no {} '{}' in component '{}' of package '{}'", what, name,
                      Or(resourceName(), this->name()), Or(packageName(), "(made in code)"));
}

void GComponent::LogWrongKind(std::string_view name) const {
    engine::Log::Warn("ui: child '{}' of component '{}' of package '{}' is of another kind", name,
                      Or(resourceName(), this->name()), Or(packageName(), "(made in code)"));
}

GObject* GComponent::FindChild(std::string_view name) const {
    for (GObject* c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

GObject* GComponent::GetChild(std::string_view name) const {
    GObject* c = FindChild(name);
    if (!c) LogMissing("child", name);
    return c;
}

// Takes one name per round, up to the next dot. "n0.n3" finds "n0" here, then looks up "n3" inside
// it and returns that. A child whose own name contains a dot cannot be reached this way.
GObject* GComponent::GetChildByPath(std::string_view path) const {
    const GComponent* com = this;
    GObject* found = nullptr;
    while (true) {
        size_t dot = path.find('.');
        std::string_view part = path.substr(0, dot);
        found = com->GetChild(part);
        if (!found || dot == std::string_view::npos) return found;
        com = found->asCom();
        if (!com) {
            LogWrongKind(part);
            return nullptr;
        }
        path = path.substr(dot + 1);
    }
}

GObject* GComponent::GetChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[size_t(index)];
}

int GComponent::GetChildIndex(const GObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i] == child) return int(i);
    return -1;
}

// The index counts in the list without the child. Moving A to 2 in A, B, C first leaves B, C and
// then gives B, C, A. The hook runs only if the position really changed.
void GComponent::SetChildIndex(GObject* child, int index) {
    int from = GetChildIndex(child);
    if (from < 0) return;
    children_.erase(children_.begin() + from);
    int at = InsertIndexFor(child, index);
    children_.insert(children_.begin() + at, child);
    if (at != from) HandleChildrenChanged();
}

void GComponent::Resort(GObject* child) {
    // An index past the end is clamped, so the child lands on top of its sorting order.
    SetChildIndex(child, numChildren());
}

bool GComponent::IsAncestorOf(const GObject* obj) const {
    for (const GObject* p = obj ? obj->parent() : nullptr; p; p = p->parent())
        if (p == this) return true;
    return false;
}

Controller* GComponent::FindController(std::string_view name) const {
    for (auto& c : controllers_)
        if (c->name() == name) return c.get();
    return nullptr;
}

Controller* GComponent::GetController(std::string_view name) const {
    Controller* c = FindController(name);
    if (!c) LogMissing("controller", name);
    return c;
}

Controller* GComponent::GetControllerAt(int index) const {
    if (index < 0 || index >= numControllers()) return nullptr;
    return controllers_[size_t(index)].get();
}

// Names are not checked for duplicates; lookup by name returns the controller added first.
Controller* GComponent::AddController(std::string name, std::vector<std::string> pages) {
    controllers_.push_back(std::make_unique<Controller>(this, std::move(name), std::move(pages)));
    return controllers_.back().get();
}

Transition* GComponent::FindTransition(std::string_view name) const {
    for (auto& t : transitions_)
        if (t->name() == name) return t.get();
    return nullptr;
}

Transition* GComponent::GetTransition(std::string_view name) const {
    Transition* t = FindTransition(name);
    if (!t) LogMissing("transition", name);
    return t;
}

Transition* GComponent::GetTransitionAt(int index) const {
    if (index < 0 || index >= numTransitions()) return nullptr;
    return transitions_[size_t(index)].get();
}

Transition* GComponent::AddTransition(std::unique_ptr<Transition> t) {
    if (!t) return nullptr;
    transitions_.push_back(std::move(t));
    return transitions_.back().get();
}

// Each child first applies its gears and then gets the notification that related buttons use to
// update their selection.
void GComponent::HandleControllerChanged(Controller& c) {
    for (GObject* child : std::vector<GObject*>(children_)) {
        child->ApplyControllerGears(c);
        child->HandleParentControllerChanged(c);
    }
}

bool GComponent::SetMask(GObject* child, bool reversed) {
    // The old mask is dropped before any check, so a refused child leaves the component unmasked.
    mask_ = {};
    reversedMask_ = false;
    if (!child) return true;
    if (child->parent() != this) {
        engine::Log::Warn("ui: SetMask on '{}': '{}' is not one of its children; no mask", name(),
                          child->name());
        return false;
    }
    if (!CanMask(*child)) {
        engine::Log::Warn(
            "ui: component '{}' of package '{}': child '{}' cannot be a mask (a graph or an "
            "image can); no mask",
            Or(resourceName(), name()), Or(packageName(), "(made in code)"), child->name());
        return false;
    }
    mask_ = engine::Handle<GObject>(child);
    reversedMask_ = reversed;
    return true;
}

GObject* GComponent::mask() const {
    GObject* m = mask_.Get();
    // A child that has moved to another parent stops masking although the handle still points to
    // it; if it returns, it masks again.
    return m && m->parent_ == this ? m : nullptr;
}

bool GComponent::MaskAdmits(Vec2 local) const {
    GObject* m = mask();
    if (!m) return true;
    // Inside the shape, a normal mask gives true != false and admits the touch, while a reversed
    // one gives true != true and refuses it.
    return MaskShapeContains(*m, local) != reversedMask_;
}

GObject* GComponent::HitTestChildren(Vec2 local) {
    GObject* maskChild = mask();
    if (maskChild && !MaskAdmits(local)) return nullptr;
    // The last child is drawn on top, so it is asked first.
    for (int i = numChildren() - 1; i >= 0; --i) {
        GObject* c = children_[size_t(i)];
        if (c == maskChild || !c->internalVisible() || !c->touchable()) continue;
        Affine2 m = c->LocalMatrix();
        // A child scaled to zero has no inverse matrix, so the point cannot be mapped into its
        // space.
        if (!m.Invertible()) continue;
        if (GObject* hit = c->HitTest(m.Inverse().Apply(local))) return hit;
    }
    return nullptr;
}

// Without clipping, children that stick out of the box can still be hit; the component itself
// answers only inside its box and only when opaque.
GObject* GComponent::HitTest(Vec2 local) {
    bool inside = Rect{0, 0, width(), height()}.Contains(local);
    if (clip_ && !inside) return nullptr;
    if (!MaskAdmits(local)) return nullptr;
    if (GObject* hit = HitTestChildren(local)) return hit;
    return opaque_ && inside ? this : nullptr;
}

// Transitions stop and controllers unregister before the children go, while the objects they act
// on still exist.
void GComponent::OnDisposing() {
    for (auto& t : transitions_) {
        t->Stop(false, false);
        t->Unregister();
    }
    for (auto& c : controllers_) c->Unregister();
    for (GObject* c : std::vector<GObject*>(children_)) c->Dispose();
}

}  // namespace uikit
