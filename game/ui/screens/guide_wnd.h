#pragma once
// The tutorial overlay, above every other window: a pointing finger with a pulsing circle, a
// highlight hole cut by a mask in a dim catcher, and a bubble whose text is typed out; a tap
// on the bubble completes the text or, once complete, advances the stored tutorial step.
//
// Typing counts UTF-16 code units, as every text of the game does, but never shows half of a
// surrogate pair: a character outside the basic plane appears whole, in one step. The typed
// length is kept here rather than read back from the text field, so typing ends at the end of
// its text whatever the field makes of it.
#include <string>

#include "game/core/value.h"
#include "game/ui/framework/ui_base.h"
#include "uikit/geometry.h"

namespace uikit {
class GGraph;
class GGroup;
class GLoader;
class GTextField;
class Transition;
}  // namespace uikit

namespace game {

class GuideWnd : public UIBase {
  public:
    engine::Handle<uikit::GComponent> finger, circleCom;
    uikit::Transition* fingerT = nullptr;  // owned by `finger`; valid while it lives
    engine::Handle<uikit::GGroup> desGroup;
    engine::Handle<uikit::GLoader> desBgLoader, emojiLoader;
    engine::Handle<uikit::GTextField> desTxt, des2Txt, TAPTxt;
    engine::Handle<uikit::GGraph> bg, mMask;
    uikit::Transition* t0 = nullptr;  // owned by `circleCom`
    uikit::Transition* t1 = nullptr;
    float printSpeed = 0.02f;
    std::string mDesc;
    int guideType = 0;
    float mMinW = 505;
    float mMinH = 194;

    // The CallGuide listener.
    void GuideStep(const Values& params);
    void MainPairGuideStep();
    // `position` in the window's coordinates.
    void SetFingerPoint(uikit::Vec2 position);
    void SetDesTxt(const std::string& text);
    void PrintText(const std::string& text, int index);
    void CheckDesTxtSize();
    void OnClickTxtBg();
    void SetMaskSizeAndPos(float width, float height, float x, float y);
    // `start` in screen pixels with a bottom-left origin; `end` in the window's coordinates.
    void FingerMoveAnim(uikit::Vec2 start, uikit::Vec2 end, bool isSlow);
    void FingerMove(uikit::Vec2 start, uikit::Vec2 end, float time, float delay);

    // UTF-16 units typed so far.
    int typedUnits() const { return mTyped; }
    // The point FingerMoveAnim starts from, for a screen of `screen` pixels.
    static uikit::Vec2 ScreenToGuide(uikit::Vec2 start, uikit::Vec2 screen);

  protected:
    void OnInit() override;
    void DoShowAnimation() override;
    void OnHide() override;

  private:
    void BindSome();
    void ResetOverlay();
    void ShowWholeText();
    void FitBubble();

    int mTyped = 0;
    int mDescUnits = 0;
    bool mStepDone = false;  // this text's step was advanced; further taps wait for the next
    int mFingerMoves = 0;    // finger moves completed since the latest FingerMove loop began
};

// The tutorial text shown with the first step.
inline constexpr const char* kFirstGuideText = "Draw one line from the balls\nto the boxes!";

}  // namespace game
