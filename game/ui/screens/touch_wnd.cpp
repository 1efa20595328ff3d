/*
 * Passes touches on the background graph to the current DrawLine and PlayerEntity, both looked up
 * afresh at each touch because either may be absent.
 */
#include "game/ui/screens/touch_wnd.h"

#include "game/drawing/draw_line.h"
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
    // Without the graph no handlers are added, and the window ignores touches.
    if (uikit::GGraph* g = TouchBG.Get()) {
        g->onTouchBegin.Add(this, &TouchWnd::OnTouchBegin);
        g->onTouchEnd.Add(this, &TouchWnd::OnTouchEnd);
    }
}

void TouchWnd::OnTouchBegin() {
    if (DrawLine* d = DrawLine::Instance.Get()) d->MouseDown();
    // Drawing is told first and regardless of the fight, so one touch can both begin a line and
    // strike.
    if (LevelManager::Instance().mFightAction)
        if (PlayerEntity* p = PlayerEntity::Instance.Get()) p->Attck();
}

void TouchWnd::OnTouchEnd() {
    if (DrawLine* d = DrawLine::Instance.Get()) d->MouseUp();
}

}  // namespace game
