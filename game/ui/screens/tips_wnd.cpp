/*
 * Turns OpenTips events into floating messages while the window is shown. Each event takes an item
 * from the pool or creates one, sets its text and plays its timeline, whose end puts the item
 * back. Messages do not wait for each other, so several can float at once, each with its own item.
 */
#include "game/ui/screens/tips_wnd.h"

#include "engine/core/log.h"
#include "game/core/event_manager.h"
#include "uikit/gcomponent.h"
#include "uikit/groot.h"
#include "uikit/gtextfield.h"
#include "uikit/package.h"
#include "uikit/transition.h"

namespace game {

void TipsWnd::OnInit() {
    IsAnim = false;
    UIBase::OnInit();
    // The full-screen pane only holds the floating items: touches go through to what is below.
    if (uikit::GComponent* pane = contentPane()) pane->SetTouchable(false);
}

void TipsWnd::OnShown() {
    UIBase::OnShown();
    // OnHide removes the listener with the same object and method, so the two calls must stay
    // matched; otherwise a hidden window would go on receiving events.
    EventManager::Instace().AddEvent(EventKey::OpenTips,
                                     CallBack::Bind(this, &TipsWnd::ShowWordsAnim));
}

void TipsWnd::OnHide() {
    UIBase::OnHide();
    EventManager::Instace().RemoveEvent(EventKey::OpenTips,
                                        CallBack::Bind(this, &TipsWnd::ShowWordsAnim));
}

uikit::GComponent* TipsWnd::GetOneWordsItem() {
    uikit::GComponent* item = nullptr;
    // Handles of destroyed items come back null and are discarded on the way to a live one.
    while (!item && !tipsItemPool.empty()) {
        item = tipsItemPool.front().Get();
        tipsItemPool.erase(tipsItemPool.begin());
    }
    if (!item) {
        // The item's package may not be loaded yet (the scene opened the tips from another one).
        uikit::UIPackage::AddPackage("TipsPkg");
        uikit::GObject* obj = uikit::UIPackage::CreateObject("TipsPkg", "TipsCom");
        item = obj ? obj->asCom() : nullptr;
        if (!item) {
            // The created object is not a component, so it is disposed before giving up.
            if (obj) obj->Dispose();
            return nullptr;
        }
        item->SetTouchable(false);
    }
    if (uikit::GComponent* pane = contentPane()) pane->AddChild(item);
    item->SetVisible(true);
    return item;
}

void TipsWnd::RecycleWordsItem(uikit::GComponent* item) {
    if (!item) return;
    item->SetVisible(false);
    item->RemoveFromParent();
    tipsItemPool.emplace_back(item);
}

void TipsWnd::ShowWordsAnim(const Values& params) {
    if (params.empty() || !std::holds_alternative<std::string>(params[0])) {
        engine::Log::Info("tips: a floating message needs its text as the first value; dropped");
        return;
    }
    const std::string text = std::get<std::string>(params[0]);
    uikit::GComponent* item = GetOneWordsItem();
    // No item could be made, so this message is dropped.
    if (!item) return;
    uikit::GRoot& root = uikit::GRoot::Get();
    // Centred across the root at 65 % of its height: a 400 wide item in a 1000 by 2000 root goes
    // to 300, 1300.
    item->SetXY(root.width() / 2 - item->width() / 2, root.height() * 0.65f);
    if (uikit::GObject* label = item->GetChild("n1")) label->SetText(text);
    engine::Handle<TipsWnd> self(this);
    engine::Handle<uikit::GComponent> h(item);
    // The timeline may outlast the window or the item. A lost window ends the matter here, and
    // RecycleWordsItem ignores a null item.
    auto recycle = [self, h] {
        if (TipsWnd* w = self.Get()) w->RecycleWordsItem(h.Get());
    };
    // An item without a timeline goes straight back to the pool, since nothing else would ever
    // take it off the screen.
    if (uikit::Transition* t0 = item->GetTransition("t0"))
        t0->Play(recycle);
    else
        recycle();
}

}  // namespace game
