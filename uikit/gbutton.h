#pragma once
// GButton: a component that is clicked as a whole (its children never receive touches of
// their own). Its child "title" (a text field) shows the title and its child "icon" (a loader)
// the icon. A controller named "button", when present, shows the state: page "down" while
// pressed or selected, "up" otherwise, and "disabled" / "selectedDisabled" when grayed and the
// pages exist.
//
// Modes: Common buttons only click; Check buttons toggle `selected` on each click; Radio
// buttons become selected on click. A button related to a controller of its parent (a radio
// group) selects its page on click and is selected while that page is.
#include <string>

#include "uikit/gcomponent.h"

namespace uikit {

enum class ButtonMode { Common, Check, Radio };

class GButton : public GComponent {
  public:
    ObjectType type() const override { return ObjectType::Button; }

    std::string title() const { return title_; }
    void SetTitle(const std::string& t);
    std::string text() const override { return title_; }
    void SetText(const std::string& t) override { SetTitle(t); }
    std::string icon() const override { return icon_; }
    void SetIcon(const std::string& url) override;

    bool selected() const { return selected_; }
    // Changes the state only (onChanged runs for changes made by clicks).
    void SetSelected(bool on);
    ButtonMode mode() const { return mode_; }
    void SetMode(ButtonMode m);

    // The parent's controller page that this button selects (a radio group).
    void SetRelatedController(std::string controller, std::string page);
    const std::string& relatedController() const { return relatedController_; }
    const std::string& relatedPage() const { return relatedPage_; }

    // Scale while pressed (1 = none), around the pivot.
    float downScale() const { return downScale_; }
    void SetDownScale(float s) { downScale_ = s > 0 ? s : 1; }
    bool changeStateOnClick = true;

    bool isDown() const { return down_; }

    // Runs the click of a real press and release (state change, onClick) from code.
    void FireClick();

    // The selection changed through a click.
    EventListener onChanged;

    // Binds the "title", "icon" and "button" children of a freshly built button.
    void SetupFromChildren();

  protected:
    GObject* HitTest(Vec2 local) override;
    void HandleGrayedChanged() override;
    void HandleParentControllerChanged(const Controller& c) override;

  private:
    friend class TouchDispatcher;
    // The dispatcher's notifications for presses that start on this button.
    void PressBegin();
    void PressMove(bool inside);
    void PressEnd();
    // State changes of a click, before onClick runs.
    void ClickState();
    void UpdateState();

    std::string title_;
    std::string icon_;
    bool selected_ = false;
    bool down_ = false;
    bool downScaled_ = false;
    Vec2 scaleBeforeDown_{1, 1};
    ButtonMode mode_ = ButtonMode::Common;
    std::string relatedController_, relatedPage_;
    float downScale_ = 1;
};

}  // namespace uikit
