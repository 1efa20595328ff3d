#pragma once
// GComponent: a UI object with children, controllers and transitions; what a package
// component becomes. Children are drawn in order (sorting orders above, see GObject) and
// touched in reverse order. An empty area of a component lets touches through unless it is
// opaque, so full-screen panes only catch touches on their controls.
#include <memory>
#include <string_view>
#include <vector>

#include "uikit/gobject.h"

namespace uikit {

class Controller;
class Transition;

class GComponent : public GObject {
  public:
    GComponent();
    ~GComponent() override;
    ObjectType type() const override { return ObjectType::Component; }

    // Adds (or moves) `child` to the top of the children of its sorting order. An object that
    // has another parent leaves it first. Returns the child (null for a null, disposed or
    // ancestor object, with a log line).
    GObject* AddChild(GObject* child);
    GObject* AddChildAt(GObject* child, int index);
    // The child stays alive unless `dispose`; null when it is not a child.
    GObject* RemoveChild(GObject* child, bool dispose = false);
    GObject* RemoveChildAt(int index, bool dispose = false);
    // Removes children [begin, end) (end -1: to the last).
    void RemoveChildren(int begin = 0, int end = -1, bool dispose = false);

    // By name; the first match. GetChild logs one line naming package, component and child
    // when none exists; FindChild is quiet.
    GObject* GetChild(std::string_view name) const;
    GObject* FindChild(std::string_view name) const;
    // "n0.n3": a child of a child. Logs like GetChild.
    GObject* GetChildByPath(std::string_view path) const;
    // A child of kind T (GButton, GTextField...): null plus a log line when missing or of
    // another kind.
    template <class T>
    T* GetChildAs(std::string_view name) const {
        GObject* o = GetChild(name);
        if (!o) return nullptr;
        T* t = dynamic_cast<T*>(o);
        if (!t) LogWrongKind(name);
        return t;
    }
    GObject* GetChildAt(int index) const;
    int numChildren() const { return int(children_.size()); }
    int GetChildIndex(const GObject* child) const;
    // Moves a child within the children of its sorting order.
    void SetChildIndex(GObject* child, int index);
    bool IsAncestorOf(const GObject* obj) const;
    const std::vector<GObject*>& children() const { return children_; }

    // Controllers: named page switches. GetController logs when missing.
    Controller* GetController(std::string_view name) const;
    Controller* FindController(std::string_view name) const;
    Controller* GetControllerAt(int index) const;
    int numControllers() const { return int(controllers_.size()); }
    Controller* AddController(std::string name, std::vector<std::string> pages);

    // Transitions: named timelines. GetTransition logs when missing.
    Transition* GetTransition(std::string_view name) const;
    Transition* FindTransition(std::string_view name) const;
    Transition* GetTransitionAt(int index) const;
    int numTransitions() const { return int(transitions_.size()); }
    // Takes ownership; the transition's owner becomes this component.
    Transition* AddTransition(std::unique_ptr<Transition> t);

    // An opaque component catches touches on its whole box, not only on its children.
    bool opaque() const { return opaque_; }
    void SetOpaque(bool on) { opaque_ = on; }
    // Children are clipped to the component's box (axis-aligned on screen).
    bool clipChildren() const { return clip_; }
    void SetClipChildren(bool on) { clip_ = on; }

    // Masks the other children by the shape of `child`, a graph or an image among the
    // children (see mask_shape.h): they show only inside it, or only outside it when
    // `reversed` (a hole), and touches follow. The mask child itself is neither drawn nor
    // touched, and its place, size, scale and visibility are followed every frame (hidden, it
    // shows nothing, or cuts no hole). Null clears the mask; a child that cannot mask clears
    // it too, with a log line, and gives false.
    bool SetMask(GObject* child, bool reversed = false);
    // The mask child; null when there is none or it has left the children.
    GObject* mask() const;
    bool reversedMask() const { return reversedMask_; }

    // A controller of this component changed page: gears of its children (and of itself)
    // follow.
    virtual void HandleControllerChanged(Controller& c);

  protected:
    GObject* HitTest(Vec2 local) override;
    void OnDisposing() override;
    // Children were added, removed or reordered.
    virtual void HandleChildrenChanged() {}
    void LogMissing(std::string_view what, std::string_view name) const;
    void LogWrongKind(std::string_view name) const;
    // Hit test over the children only (the mask child excluded, the mask applied).
    GObject* HitTestChildren(Vec2 local);
    // Whether the mask lets a touch at this local point reach the content (true when unmasked).
    bool MaskAdmits(Vec2 local) const;

  private:
    friend class GObject;
    friend class TouchDispatcher;
    friend class DrawListBuilder;
    friend class PackageBuilder;
    int InsertIndexFor(const GObject* child, int wanted) const;
    void Resort(GObject* child);

    std::vector<GObject*> children_;  // not owned: the UI service owns every object
    std::vector<std::unique_ptr<Controller>> controllers_;
    std::vector<std::unique_ptr<Transition>> transitions_;
    bool opaque_ = false;
    bool clip_ = false;
    engine::Handle<GObject> mask_;
    bool reversedMask_ = false;
};

}  // namespace uikit
