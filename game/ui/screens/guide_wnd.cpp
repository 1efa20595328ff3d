/*
 * Runs the tutorial overlay from the stored step number. A CallGuide event reaches GuideStep,
 * which clears the overlay and lets MainPairGuideStep set up the step: finger, mask and a text
 * typed by a chain of short tweens. A tap on the bubble first completes the text; the next one
 * stores the following step and emits CheckGuide, which the level display answers by opening the
 * guide and sending CallGuide again. Typing and tapping share mTyped, mDescUnits and mStepDone,
 * which SetDesTxt resets for each text.
 */
#include "game/ui/screens/guide_wnd.h"

#include "engine/core/log.h"
#include "engine/core/utf16.h"
#include "engine/tween/tweens.h"
#include "game/core/event_manager.h"
#include "game/core/games_manager.h"
#include "game/core/local_data.h"
#include "game/level/level_manager.h"
#include "game/ui/framework/bind_child.h"
#include "game/ui/framework/window_manager.h"
#include "uikit/ggraph.h"
#include "uikit/ggroup.h"
#include "uikit/gloader.h"
#include "uikit/groot.h"
#include "uikit/gtextfield.h"
#include "uikit/transition.h"

namespace game {

using engine::Tweens;
using uikit::Vec2;

namespace {

// The mask is parked at this x instead of being hidden; SetMaskSizeAndPos brings it back by
// setting its position.
constexpr float kOffScreen = -9999;
// Room around the text inside the bubble, and the step-1 highlight's size.
constexpr float kBubblePadX = 40, kBubblePadY = 36;
constexpr float kFirstHole = 220;

void ShowPart(uikit::GObject* o, bool on) {
    if (o) o->SetVisible(on);
}

// First half of a UTF-16 pair; the second half lies in DC00 to DFFF. U+1F600, for example, is
// stored as D83D DE00.
bool IsLeadSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}

}  // namespace

void GuideWnd::OnInit() {
    IsAnim = false;
    UIBase::OnInit();
    BindSome();
}

void GuideWnd::BindSome() {
    uikit::GComponent* pane = contentPane();
    finger = engine::Handle<uikit::GComponent>(ChildCom(pane, "n0"));
    circleCom = engine::Handle<uikit::GComponent>(ChildCom(pane, "n4"));
    // The transitions are raw pointers belonging to the components, so they are fetched after the
    // handles are bound and used only after testing that the component still exists.
    fingerT = finger ? finger->GetTransition("t0") : nullptr;
    desGroup = BindChild<uikit::GGroup>(pane, "n3");
    desBgLoader = BindChild<uikit::GLoader>(pane, "n1");
    emojiLoader = BindChild<uikit::GLoader>(pane, "n8");
    desTxt = BindChild<uikit::GTextField>(pane, "n2");
    des2Txt = BindChild<uikit::GTextField>(pane, "des");
    TAPTxt = BindChild<uikit::GTextField>(pane, "n11");
    bg = BindChild<uikit::GGraph>(pane, "n5");
    mMask = BindChild<uikit::GGraph>(pane, "mask");
    t0 = circleCom ? circleCom->GetTransition("t0") : nullptr;
    t1 = circleCom ? circleCom->GetTransition("t1") : nullptr;
    if (auto* o = desBgLoader.Get()) o->onClick.Add(this, &GuideWnd::OnClickTxtBg);
    if (auto* o = bg.Get()) o->onClick.Add(this, &GuideWnd::OnClickTxtBg);
}

void GuideWnd::DoShowAnimation() {
    UIBase::DoShowAnimation();
    // The level display emits CallGuide right after opening this window, so the listener has to be
    // registered as part of showing it.
    EventManager::Instace().AddEvent(EventKey::CallGuide,
                                     CallBack::Bind(this, &GuideWnd::GuideStep));
    ResetOverlay();
}

void GuideWnd::OnHide() {
    UIBase::OnHide();
    EventManager::Instace().RemoveEvent(EventKey::CallGuide,
                                        CallBack::Bind(this, &GuideWnd::GuideStep));
    // Whoever closed the guide (a step, the victory screen), it no longer holds the screen.
    GamesManager::Instance().isOpenGuideWnd = false;
}

void GuideWnd::ResetOverlay() {
    ShowPart(finger.Get(), false);
    ShowPart(desGroup.Get(), false);
    ShowPart(circleCom.Get(), false);
    ShowPart(bg.Get(), false);
    ShowPart(emojiLoader.Get(), false);
    ShowPart(TAPTxt.Get(), false);
    if (finger && fingerT) fingerT->Stop();
    if (auto* m = mMask.Get()) m->SetX(kOffScreen);
}

void GuideWnd::GuideStep(const Values&) {
    guideType = LevelManager::Instance().GameType;
    ResetOverlay();
    // A finger tween left over from an earlier step would show the finger again after its delay
    // and drag it away from the new point.
    if (auto* f = finger.Get()) Tweens::Kill(f);
    MainPairGuideStep();
}

void GuideWnd::MainPairGuideStep() {
    LocalData& data = LocalData::Instance();
    const int step = data.MainPairGuideStepe();
    if (step == 1) {
        const Vec2 at = finger ? Vec2(finger->width() * 0.1f, finger->height() * 0.2f) : Vec2(0);
        if (auto* c = circleCom.Get()) c->SetPosition(at);
        SetFingerPoint(at);
        // Step 1 reads as a bubble the player taps through; without it nothing could advance.
        SetMaskSizeAndPos(kFirstHole, kFirstHole, at.x - kFirstHole * 0.75f,
                          at.y - kFirstHole * 0.75f);
        SetDesTxt(kFirstGuideText);
    } else if (step == 2) {
        WindowManager::Instance().CloseWnd(wnd::GuideUI.resName);
        // Storing 3 ends the tutorial: CheckGuide opens the guide only for steps 1 and 2.
        data.SetMainPairGuideStepe(3);
        GamesManager::Instance().isOpenGuideWnd = false;
    }
    // Past 2 the tutorial is over.
}

void GuideWnd::SetFingerPoint(Vec2 position) {
    ShowPart(finger.Get(), true);
    if (auto* f = finger.Get()) f->SetPosition(position);
    // The circle is moved but not shown here; ResetOverlay hid it, and FingerMove is what makes it
    // visible.
    if (auto* c = circleCom.Get()) c->SetPosition(position);
    if (finger && fingerT) fingerT->Play(-1, 0);
}

// Two fields share the work: des2Txt gets the whole text at once, so the bubble has its final size
// from the start, and desTxt is filled bit by bit. The text must therefore be in des2Txt before
// CheckDesTxtSize measures it.
void GuideWnd::SetDesTxt(const std::string& text) {
    ShowPart(emojiLoader.Get(), true);
    ShowPart(desGroup.Get(), true);
    ShowPart(bg.Get(), true);
    ShowPart(TAPTxt.Get(), false);
    mDesc = text;
    mDescUnits = int(engine::Utf16Length(text));
    mTyped = 0;
    mStepDone = false;
    if (auto* t = desTxt.Get()) t->SetText("");
    if (auto* t = des2Txt.Get()) t->SetText(text);
    CheckDesTxtSize();
    // A pending tick of the previous text carries its own copy of that text and would go on typing
    // it over the new one.
    if (auto* t = desTxt.Get()) Tweens::Kill(t);
    PrintText(text, 1);
}

// Each tick is a tween used purely as a timer; its completion shows one more character and starts
// the next tick. Targeting the field lets Tweens::Kill on it stop the chain. The first tutorial
// text has 42 units, so it takes 42 ticks of 0.02 s plus a 43rd that shows the tap prompt,
// nominally 0.86 s.
void GuideWnd::PrintText(const std::string& text, int index) {
    uikit::GTextField* field = desTxt.Get();
    if (!field) return;
    Tweens::To(0.0f, 1.0f, printSpeed).SetTarget(field).OnComplete([this, text, index] {
        const std::u16string units = engine::Utf8ToUtf16(text);
        const int total = int(units.size());
        // Our own count, not the field's text: whatever it shows, typing ends here.
        if (mTyped >= total) {
            ShowPart(TAPTxt.Get(), true);
            return;
        }
        // Taking at least mTyped + 1 guarantees progress whatever index says, and the cap keeps
        // substr inside the text. For "a", U+1F600, "b" (4 units) the lengths shown are 1, 3 and
        // 4, as length 2 would end on a lead surrogate.
        int upTo = std::min(std::max(index, mTyped + 1), total);
        // A character outside the basic plane is shown whole, never as half a pair.
        if (upTo < total && IsLeadSurrogate(units[size_t(upTo) - 1])) ++upTo;
        mTyped = upTo;
        if (auto* t = desTxt.Get()) t->SetText(engine::Utf16ToUtf8(units.substr(0, size_t(upTo))));
        PrintText(text, upTo + 1);
    });
}

// Width and height get their minimum independently. A natural size of 400 by 60 becomes 505 by 194
// with the pivot at its middle; 600 by 120 becomes 600 by 194 with pivot (1, 0.5). Auto sizing is
// switched off once either minimum applies, so that the field keeps the enlarged box.
void GuideWnd::CheckDesTxtSize() {
    uikit::GTextField* t = des2Txt.Get();
    if (!t) return;
    // Measured at its natural size first; a short text then gets the minimum box.
    t->SetAutoSize(uikit::AutoSizeType::Both);
    const Vec2 natural = t->size();
    const bool minW = mMinW > natural.x, minH = mMinH > natural.y;
    if (minW || minH) t->SetAutoSize(uikit::AutoSizeType::None);
    t->SetSize(minW ? mMinW : natural.x, minH ? mMinH : natural.y);
    t->SetPivot(minW ? 0.5f : 1.0f, minH ? 0.5f : 1.0f);
    FitBubble();
}

// The typed text takes the sized box, and the bubble's background wraps both.
void GuideWnd::FitBubble() {
    uikit::GTextField* full = des2Txt.Get();
    if (!full) return;
    if (auto* t = desTxt.Get()) {
        t->SetAutoSize(uikit::AutoSizeType::None);
        t->SetPosition(full->xy());
        t->SetSize(full->size());
    }
    if (auto* b = desBgLoader.Get()) {
        b->SetPosition(full->xy() - Vec2(kBubblePadX, kBubblePadY));
        // The padding counts twice because it lies on both sides: a 505 by 194 text box gets a 585
        // by 266 background.
        b->SetSize(full->size() + Vec2(kBubblePadX, kBubblePadY) * 2.0f);
    }
    // Ten units below the lower edge of the background.
    if (auto* tap = TAPTxt.Get()) tap->SetY(full->y() + full->height() + kBubblePadY + 10);
}

void GuideWnd::ShowWholeText() {
    if (auto* t = desTxt.Get()) {
        Tweens::Kill(t);
        t->SetText(mDesc);
    }
    // Marks the text as complete, so the next tap advances the step. This is done even if the
    // typed field is missing, which keeps the tutorial from getting stuck.
    mTyped = mDescUnits;
    ShowPart(TAPTxt.Get(), true);
}

void GuideWnd::OnClickTxtBg() {
    // The finger's first move is the demonstration: taps wait for it. Once it loops as a
    // reminder it no longer holds the bubble, or a looping finger would block every tap.
    if (finger && Tweens::IsTweening(finger.Get()) && mFingerMoves == 0) return;
    if (mStepDone) return;
    if (mTyped >= mDescUnits) {
        // One advance per text, so a double tap cannot skip a step.
        mStepDone = true;
        LocalData& data = LocalData::Instance();
        // Stored before the event goes out, because the CheckGuide listener reads the step to
        // decide what to open. From step 1 this leads to step 2, whose only work is to close the
        // guide and store 3.
        data.SetMainPairGuideStepe(data.MainPairGuideStepe() + 1);
        EventManager::Instace().EmitEvent(EventKey::CheckGuide, {});
        return;
    }
    ShowWholeText();
}

void GuideWnd::SetMaskSizeAndPos(float width, float height, float x, float y) {
    if (auto* m = mMask.Get()) {
        m->SetSize(width, height);
        m->SetXY(x, y);
    }
}

// Flips y to a top-left origin and scales both axes to a 1080 by 1920 layout, then shifts y by how
// much the screen's height ratio differs from 1.777. On 1080 by 2400, (540, 1200) gives x 540 and
// y 960 + 0.445 * 450, about 1160. An empty screen size returns the point unconverted rather than
// dividing by zero.
Vec2 GuideWnd::ScreenToGuide(Vec2 start, Vec2 screen) {
    const float W = screen.x, H = screen.y;
    if (W <= 0 || H <= 0) return start;
    const float x = start.x / (W / 1080.0f);
    const float y = (H - start.y) / (H / 1920.0f) + (H / W - 1.777f) * 450.0f;
    return {x, y};
}

// The slow form travels to end in 1.5 s. The quick one ignores end and moves 450 units straight
// down in 0.5 s. Resetting the counter makes bubble taps wait for the first pass again.
void GuideWnd::FingerMoveAnim(Vec2 start, Vec2 end, bool isSlow) {
    const Vec2 p = ScreenToGuide(start, uikit::GRoot::Get().screenSize());
    mFingerMoves = 0;
    if (isSlow)
        FingerMove(p, end, 1.5f, 0.25f);
    else
        FingerMove(p, p + Vec2(0, 450), 0.5f, 0.25f);
}

// Repeats until its tween is killed, because each completion calls this method again with a delay
// of 1 s. The finger is hidden during that pause and shown by OnStart, which runs after the delay.
// Killing first keeps two loops from pulling at the same finger.
void GuideWnd::FingerMove(Vec2 start, Vec2 end, float time, float delay) {
    uikit::GComponent* f = finger.Get();
    if (!f) return;
    Tweens::Kill(f);
    Tweens::To(start, end, time)
        .SetDelay(delay)
        .SetTarget(f)
        .OnStart([this, start] {
            ShowPart(finger.Get(), true);
            ShowPart(circleCom.Get(), true);
            if (auto* c = circleCom.Get()) c->SetPosition(start);
            if (circleCom && t1) t1->Play();
        })
        .OnUpdate([this](Vec2 v) {
            if (auto* fo = finger.Get()) fo->SetPosition(v);
        })
        .OnComplete([this, start, end, time] {
            ShowPart(finger.Get(), false);
            ++mFingerMoves;
            FingerMove(start, end, time, 1);
        });
}

}  // namespace game
