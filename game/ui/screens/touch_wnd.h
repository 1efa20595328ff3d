#pragma once
// The game scene's touch surface: a full-screen area under the other windows that turns
// touches into line drawing and, during a fight, into sword strikes, each shown by a ring at
// the finger.
#include "game/ui/framework/ui_base.h"
#include "game/ui/screens/tap_rings.h"
#include "uikit/event_listener.h"
#include "uikit/ggraph.h"

namespace game {

class TouchWnd : public UIBase {
  public:
    engine::Handle<uikit::GGraph> TouchBG;

    void OnTouchBegin();
    void OnTouchEnd();
    const TapRings& rings() const { return mRings; }

  protected:
    void OnInit() override;
    void OnUpdate() override;

  private:
    void BindSome();
    // Keeps where the finger came down, for the ring, then handles the touch.
    void OnTouchBeginAt(uikit::EventContext& context);
    TapRings mRings;
    engine::Vec2 mTouchAt{0.0f};  // the last touch, in the content pane's coordinates
};

}  // namespace game
