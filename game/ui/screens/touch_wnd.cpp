/*
 * Turns touches on the background graph into calls to the line drawing and, while mFightAction is
 * set, into player attacks. OnTouchBeginAt stores the finger's place before OnTouchBegin acts, and
 * the rings, children of the same pane, are shown there and aged in OnUpdate.
 */
#include "game/ui/screens/touch_wnd.h"

#include "engine/core/time.h"
#include "game/drawing/draw_line.h"
#include "game/fight/fight_record.h"
#include "game/fight/player_entity.h"
#include "game/level/level_manager.h"
#include "uikit/gcomponent.h"

namespace game {

void TouchWnd::OnInit() {
    IsAnim = false;
    UIBase::OnInit();
    BindSome();
}

void TouchWnd::BindSome() {
    uikit::GObject* bg = contentPane() ? contentPane()->GetChild("n0") : nullptr;
    TouchBG = engine::Handle<uikit::GGraph>(bg ? bg->asGraph() : nullptr);
    if (uikit::GGraph* g = TouchBG.Get()) {
        g->onTouchBegin.Add(this, &TouchWnd::OnTouchBeginAt);
        g->onTouchEnd.Add(this, &TouchWnd::OnTouchEnd);
    }
    mRings.Attach(contentPane());
}

void TouchWnd::OnUpdate() {
    UIBase::OnUpdate();
    // Unscaled: a killing blow's slow motion does not hold the finger's ring.
    mRings.Update(engine::Time::unscaledDeltaTime());
}

void TouchWnd::OnTouchBeginAt(uikit::EventContext& context) {
    // Kept in a member because OnTouchBegin takes no position; a direct call to it shows its ring
    // at the last stored place.
    if (uikit::GComponent* pane = contentPane()) mTouchAt = pane->GlobalToLocal(context.position);
    OnTouchBegin();
}

void TouchWnd::OnTouchBegin() {
    if (DrawLine* d = DrawLine::Instance.Get()) d->MouseDown();
    if (!LevelManager::Instance().mFightAction) return;
    if (PlayerEntity* p = PlayerEntity::Instance.Get()) {
        // A blow lands its first hit as it starts: a touch that struck added one.
        const int before = FightRecord::Get().playerHits;
        p->Attck();
        mRings.Show(mTouchAt, FightRecord::Get().playerHits > before);
    }
}

void TouchWnd::OnTouchEnd() {
    // Not tied to mFightAction, so a stroke begun before the fight is still ended.
    if (DrawLine* d = DrawLine::Instance.Get()) d->MouseUp();
}

}  // namespace game
