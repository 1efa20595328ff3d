#pragma once
// Window: a component shown on the root (GRoot) with a content pane and show / hide hooks.
//
// Show(): a window that is not on the stage is added above the windows of its sorting order;
// the first time, OnInit() runs, then DoShowAnimation() (every time). A window already on the
// stage is left as it is: no hook runs and its place stays.
// Hide(): a window on the stage runs DoHideAnimation(); HideImmediately() takes it off the
// stage at once. The base DoShowAnimation() calls OnShown() at once and the base
// DoHideAnimation() calls HideImmediately(), so a subclass with its own animation calls those
// when its animation ends: the window stays on the stage (isShowing) until then.
// OnHide() runs every time the window leaves the stage: hide, GRoot::CloseAllWindows, Dispose.
// OnUpdate() runs once per UI update while the window is on the stage.
#include "uikit/gcomponent.h"

namespace uikit {

class Window : public GComponent {
  public:
    Window() = default;
    ObjectType type() const override { return ObjectType::Window; }

    GComponent* contentPane() const { return contentPane_.Get(); }
    // The pane becomes the window's only content (an earlier pane is removed, not disposed).
    void SetContentPane(GComponent* pane);

    void Show();
    void Hide();
    void HideImmediately();
    // On the stage, hide animation included.
    bool isShowing() const;
    bool isInited() const { return inited_; }

  protected:
    virtual void OnInit() {}
    virtual void OnShown() {}
    virtual void OnHide() {}
    virtual void DoShowAnimation() { OnShown(); }
    virtual void DoHideAnimation() { HideImmediately(); }
    virtual void OnUpdate() {}

    void OnDisposing() override;

  private:
    friend class GRoot;
    friend class UiSystem;
    engine::Handle<GComponent> contentPane_;
    bool inited_ = false;
};

}  // namespace uikit
