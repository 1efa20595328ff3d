#pragma once
// GObject: the base of every UI object (images, texts, graphs, loaders, groups, components,
// buttons, lists, progress bars, windows, the root).
//
// Lifetime: UI objects are made with uikit::New<T>() (or UIPackage::CreateObject) and are owned
// by the running engine's UI service, not by their parent: removing an object from its parent
// keeps it alive (item pools rely on that) until Dispose(), which disposes its children too.
// From Dispose() on, every engine::Handle to the object reads null and its tweens end; its
// memory is freed at the end of the frame. Raw pointers are valid until the end of the frame at
// most; keep an engine::Handle<T> across frames.
//
// Geometry: x / y is the top-left corner in the parent's space (y down), or the pivot's place
// when the pivot is an anchor; the pivot (0..1 of the size) is the centre of scale and
// rotation. Rotation is in degrees, clockwise on screen.
#include <array>
#include <memory>
#include <string>

#include "engine/tween/tweens.h"
#include "uikit/event_listener.h"
#include "uikit/gear.h"
#include "uikit/geometry.h"
#include "uikit/object_type.h"
#include "uikit/registered_object.h"
#include "uikit/relation.h"

namespace uikit {

class GComponent;
class GButton;
class GTextField;
class GImage;
class GGraph;
class GLoader;
class GGroup;
class GList;
class GProgressBar;
class GRoot;
class Window;
class Controller;
class DrawContext;

class GObject : public RegisteredObject {
  public:
    GObject();
    ~GObject() override;

    virtual ObjectType type() const = 0;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    // The package resource it was created from (empty for objects made in code).
    const std::string& packageName() const { return packageName_; }
    const std::string& resourceName() const { return resourceName_; }
    // Set by the package builder; names the object in log lines.
    void SetResource(std::string pkg, std::string res) {
        packageName_ = std::move(pkg);
        resourceName_ = std::move(res);
    }

    float x() const { return pos_.x; }
    float y() const { return pos_.y; }
    Vec2 xy() const { return pos_; }
    void SetX(float v) { SetXY(v, pos_.y); }
    void SetY(float v) { SetXY(pos_.x, v); }
    void SetXY(float x, float y);
    void SetPosition(Vec2 p) { SetXY(p.x, p.y); }

    float width() const { return size_.x; }
    float height() const { return size_.y; }
    Vec2 size() const { return size_; }
    void SetWidth(float w) { SetSize(w, size_.y); }
    void SetHeight(float h) { SetSize(size_.x, h); }
    // Negative sizes read as 0.
    void SetSize(float w, float h);
    void SetSize(Vec2 s) { SetSize(s.x, s.y); }

    float scaleX() const { return scale_.x; }
    float scaleY() const { return scale_.y; }
    Vec2 scale() const { return scale_; }
    void SetScale(float sx, float sy);
    void SetScale(Vec2 s) { SetScale(s.x, s.y); }
    void SetScaleX(float s) { SetScale(s, scale_.y); }
    void SetScaleY(float s) { SetScale(scale_.x, s); }

    float rotation() const { return rotation_; }
    void SetRotation(float degrees);

    Vec2 pivot() const { return pivot_; }
    float pivotX() const { return pivot_.x; }
    float pivotY() const { return pivot_.y; }
    bool pivotAsAnchor() const { return pivotAsAnchor_; }
    // Changing the pivot never moves a non-anchor object; an anchor object keeps its xy, which
    // now names the new pivot's place.
    void SetPivot(float px, float py, bool asAnchor = false);

    float alpha() const { return alpha_; }
    void SetAlpha(float a);  // clamped to [0, 1]

    bool visible() const { return visible_; }
    void SetVisible(bool v);
    // Not touchable: this object and everything inside it let touches through.
    bool touchable() const { return touchable_; }
    void SetTouchable(bool t);
    // Drawn in grey; touches still arrive.
    bool grayed() const { return grayed_; }
    void SetGrayed(bool g);
    // Disabled = grayed and not touchable.
    bool enabled() const { return !grayed_ && touchable_; }
    void SetEnabled(bool on);

    // Among its siblings, higher orders are drawn above and touched first; 0 keeps the plain
    // child order (below every positive order).
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);

    GGroup* group() const;
    void SetGroup(GGroup* g);

    GComponent* parent() const { return parent_; }
    // The root this object is shown under, or null when it is not on the stage.
    GRoot* root() const;
    bool onStage() const { return root() != nullptr; }
    // Own visibility, controller (display gear) and group combined; ancestors not included.
    bool internalVisible() const;
    bool isDisposed() const { return disposed_; }

    void RemoveFromParent();
    void Dispose();

    // Takes the size of the root and keeps following it when the screen changes.
    void MakeFullScreen();
    // How this object follows its parent's resizes (see relation.h). Setting it moves nothing.
    const Relation& relation() const { return relation_; }
    void SetRelation(Relation r) { relation_ = r; }
    // Centres the object in its parent (or the root when it has none).
    void Center();

    // Coordinates. Global = screen pixels, top-left origin (through the root's content
    // scale); root = the root's UI units.
    Affine2 LocalMatrix() const;
    Affine2 GlobalMatrix() const;
    Vec2 LocalToGlobal(Vec2 p) const { return GlobalMatrix().Apply(p); }
    Vec2 GlobalToLocal(Vec2 p) const;
    Vec2 LocalToRoot(Vec2 p) const;
    Vec2 RootToLocal(Vec2 p) const;
    // This object's box in the space of `space` (null: global), as an axis-aligned bound.
    Rect TransformRect(Rect r, const GObject* space) const;

    // Casts; null when the object is of another kind.
    GComponent* asCom();
    GButton* asButton();
    GTextField* asTextField();
    GImage* asImage();
    GGraph* asGraph();
    GLoader* asLoader();
    GGroup* asGroup();
    GList* asList();
    GProgressBar* asProgress();
    Window* asWindow();

    // Generic properties used by gears and by code that does not care about the kind: a text
    // field's text, a button's title, a loader's url or a button's icon, a tint colour.
    virtual std::string text() const { return {}; }
    virtual void SetText(const std::string&) {}
    virtual std::string icon() const { return {}; }
    virtual void SetIcon(const std::string&) {}
    virtual Color color() const { return Color(1); }
    virtual void SetColor(Color) {}

    // Gears (see gear.h). AddGear replaces a gear of the same type.
    Gear* GetGear(GearType type) const { return gears_[int(type)].get(); }
    Gear& AddGear(GearType type, std::string controller);
    void RemoveGear(GearType type) { gears_[int(type)].reset(); }

    // Pointer events. Touch begin, move and end go to the topmost touchable object under the
    // finger (move and end to the object that got the begin), then bubble up to its parents.
    // A click is a press and release on the same object with little movement in between.
    EventListener onClick;
    EventListener onTouchBegin;
    EventListener onTouchMove;
    EventListener onTouchEnd;

    // Tweens of this object's properties through the engine's tween manager, targeted at this
    // object: Tweens::Kill(obj) stops them, and they end by themselves when it is disposed.
    engine::Tween<Vec2> TweenMove(Vec2 end, float duration);
    engine::Tween<Vec2> TweenScale(Vec2 end, float duration);
    engine::Tween<Vec2> TweenResize(Vec2 end, float duration);
    engine::Tween<float> TweenFade(float end, float duration);
    engine::Tween<float> TweenRotate(float end, float duration);

  protected:
    virtual void HandleSizeChanged() {}
    virtual void HandlePositionChanged(Vec2 /*oldPos*/) {}
    virtual void HandleGrayedChanged() {}
    virtual void HandleVisibleChanged() {}
    virtual void HandleAlphaChanged() {}
    // A controller of the parent changed page (after the gears applied).
    virtual void HandleParentControllerChanged(const Controller&) {}
    // Runs once from Dispose(), before the object leaves its parent and the registry.
    virtual void OnDisposing() {}

    // Hit test at a point in this object's local space; returns the receiver or null. The
    // caller has already checked visibility and touchability.
    virtual GObject* HitTest(Vec2 local);
    // Emits this object's geometry (its children are the component's business).
    virtual void Draw(DrawContext&) const {}
    // A property set by code becomes the selected page's value of its gear.
    void NoteGearChange(GearType type);
    bool applyingGear() const { return applyingGear_ > 0; }

  private:
    friend class GComponent;
    friend class GGroup;
    friend class GRoot;
    friend class TouchDispatcher;
    friend class DrawListBuilder;
    friend class PackageBuilder;
    friend class UiSystem;
    friend void ApplyGear(GObject&, Gear&, const Controller&);

    void ApplyControllerGears(const Controller& c);
    void FollowRootSize(Vec2 rootSize);

    std::string name_;
    std::string packageName_, resourceName_;
    Vec2 pos_{0, 0};
    Vec2 size_{0, 0};
    Vec2 scale_{1, 1};
    Vec2 pivot_{0, 0};
    bool pivotAsAnchor_ = false;
    float rotation_ = 0;
    float alpha_ = 1;
    bool visible_ = true;
    bool gearVisible_ = true;  // display gear
    bool touchable_ = true;
    bool grayed_ = false;
    bool fullScreen_ = false;
    bool disposed_ = false;
    int sortingOrder_ = 0;
    int applyingGear_ = 0;
    Relation relation_;
    engine::Handle<GGroup> group_;
    GComponent* parent_ = nullptr;  // valid while this object is among its children
    std::array<std::unique_ptr<Gear>, kGearCount> gears_;
};

}  // namespace uikit
