/*
 * Creates windows on demand, keeps them in mAllWnd by resource name, and decides which Top-layer
 * window may show. OpenWnd finds or creates the window, then shows it at once, or for the Top
 * layer makes it mCurrentTop or queues it in mOnlyOneTopWnd. CloseWnd and DisposeWnd take the
 * window out of that bookkeeping and let OpenOtherTopWnd bring up the next one. Handles can go
 * empty when a window dies elsewhere, so RecountTop cleans them out before the queue is relied on.
 */
#include "game/ui/framework/window_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/core/type_name.h"
#include "uikit/groot.h"
#include "uikit/package.h"

namespace game {

// Top returns the shared constant because CloseWnd and DisposeWnd recognise Top windows by
// comparing the sorting order with it. A new layer's order must not reuse 500.
int LayerSortingOrder(WndLayer layer) {
    switch (layer) {
        case WndLayer::Bottom:
            return 100;
        case WndLayer::Midle:
            return 300;
        case WndLayer::Top:
            return kTopSortingOrder;
        case WndLayer::Tip:
            return 700;
        case WndLayer::Guide:
            return 900;
    }
    return -1;
}

WindowManager& WindowManager::Instance() {
    return engine::Engine::Get().Service<WindowManager>();
}

// The map lives in a function static and is built on first use, so classes can be registered
// before the manager itself exists.
std::map<std::string, WindowManager::Factory>& WindowManager::Factories() {
    static std::map<std::string, Factory> factories;
    return factories;
}

void WindowManager::RegisterWindow(const std::string& resName, Factory make) {
    Factories()[resName] = std::move(make);
}

void WindowManager::EnsurePackage(const std::string& pkgName) {
    // The name is recorded before the package is added, and a recorded name is never added again,
    // even if that first attempt came to nothing.
    if (std::find(mLoadPackage.begin(), mLoadPackage.end(), pkgName) != mLoadPackage.end()) return;
    mLoadPackage.push_back(pkgName);
    uikit::UIPackage::AddPackage(pkgName);
}

void WindowManager::Init() {
    // Runs at every scene start: the list and the packages stay without duplicates.
    if (std::find(defaultPkg.begin(), defaultPkg.end(), "RepublicPackage") == defaultPkg.end())
        defaultPkg.push_back("RepublicPackage");
    for (const std::string& name : defaultPkg) EnsurePackage(name);
}

void WindowManager::LogOtherClass(const std::string& resName, const UIBase& w,
                                  const std::type_info& wanted) {
    engine::Log::Info("windows: {} is a {}, not a {}; shown, but no window is returned", resName,
                      TypeName(typeid(w)), TypeName(wanted));
}

// Null means either that the name was never created or that its window has since died; callers
// treat both as missing.
UIBase* WindowManager::Find(const std::string& resName) const {
    auto it = mAllWnd.find(resName);
    return it == mAllWnd.end() ? nullptr : it->second.Get();
}

// Makes the window, gives it a pane and stores it without showing it. An existing live window is
// refused with null, so callers look the name up first. A dead entry under the same name is simply
// overwritten.
UIBase* WindowManager::CreateWith(const Factory& make, const std::string& pkgName,
                                  const std::string& resName, WndLayer layer, const Values* param) {
    if (Find(resName)) {
        engine::Log::Info("已经创建该UI");
        return nullptr;
    }
    // The pane is created from this package a few lines below, so the package has to be added
    // first.
    EnsurePackage(pkgName);
    UIBase* w = make();
    uikit::GObject* obj = uikit::UIPackage::CreateObject(pkgName, resName);
    uikit::GComponent* pane = obj ? obj->asCom() : nullptr;
    if (!pane) {
        // The toolkit has logged what is missing; an empty pane keeps the window usable.
        if (obj) obj->Dispose();
        pane = uikit::New<uikit::GComponent>();
    }
    w->SetContentPane(pane);
    if (param) w->param = *param;
    w->SetName(resName);
    pane->MakeFullScreen();
    mAllWnd[resName] = engine::Handle<UIBase>(w);
    int order = LayerSortingOrder(layer);
    // An unknown layer yields -1 and leaves the window's sorting order as it was.
    if (order >= 0) w->SetSortingOrder(order);
    return w;
}

// True for the shown Top window and for those still waiting in the queue.
bool WindowManager::IsOpenTop(const UIBase* w) const {
    if (!w) return false;
    if (mCurrentTop.Get() == w) return true;
    for (auto& h : mOnlyOneTopWnd)
        if (h.Get() == w) return true;
    return false;
}

void WindowManager::ForgetTop(const UIBase* w) {
    if (mCurrentTop.Get() == w) mCurrentTop = nullptr;
    std::erase_if(mOnlyOneTopWnd, [w](const engine::Handle<UIBase>& h) { return h.Get() == w; });
    RecountTop();
}

// Drops dead or off-stage windows and derives mTopWndNum afresh, so the count cannot drift. One
// shown window with two waiting gives 1 + 2 = 3. Run it before trusting the count, the queue's
// front or mCurrentTop.
void WindowManager::RecountTop() {
    std::erase_if(mOnlyOneTopWnd, [](const engine::Handle<UIBase>& h) { return !h; });
    // A shown Top window that left the stage by other means than CloseWnd no longer counts.
    if (UIBase* cur = mCurrentTop.Get(); cur && !cur->isShowing()) mCurrentTop = nullptr;
    if (!mCurrentTop.Get()) mCurrentTop = nullptr;
    mTopWndNum = (mCurrentTop ? 1 : 0) + int(mOnlyOneTopWnd.size());
}

// An existing window keeps its class, package and layer; only its parameters are replaced, and
// only when new ones are given. A returned Top window may still be waiting in the queue rather
// than on screen.
UIBase* WindowManager::OpenWnd(const std::string& pkgName, const std::string& resName,
                               WndLayer layer, const Values* param) {
    UIBase* w = Find(resName);
    if (w) {
        if (param) w->param = *param;
    } else {
        auto it = Factories().find(resName);
        Factory make;
        if (it != Factories().end()) {
            make = it->second;
        } else {
            engine::Log::Info(
                "windows: {} has no registered window class; opened as a plain window", resName);
            make = [] { return uikit::New<UIBase>(); };
        }
        w = CreateWith(make, pkgName, resName, layer, param);
        if (!w) return nullptr;
    }
    // Reopened while it hides: show it afresh instead of letting the hide take it away.
    if (w->isHiding()) w->AbortHide();
    if (layer == WndLayer::Top) {
        RecountTop();
        // A window that is already current is shown again, while a waiting one keeps its place in
        // the queue and is not added twice.
        if (IsOpenTop(w)) {
            if (mCurrentTop.Get() == w) w->Show();
            return w;
        }
        if (!mCurrentTop && mOnlyOneTopWnd.empty()) {
            mCurrentTop = engine::Handle<UIBase>(w);
            w->Show();
        } else {
            // Queued first, then promoted from the front: when no window is current but others
            // wait, the oldest goes ahead of this one.
            mOnlyOneTopWnd.emplace_back(w);
            if (!mCurrentTop) OpenOtherTopWnd();
        }
        RecountTop();
        return w;
    }
    w->Show();
    return w;
}

// The window is hidden but stays in mAllWnd, so a later OpenWnd reuses it. Closing a window that
// is still waiting just removes it from the queue.
UIBase* WindowManager::CloseWnd(const std::string& resName) {
    UIBase* w = Find(resName);
    if (!w) return nullptr;
    if (w->isShowing()) w->Hide();
    if (w->sortingOrder() == kTopSortingOrder && IsOpenTop(w)) {
        ForgetTop(w);
        OpenOtherTopWnd();
    }
    return w;
}

// Returns the current Top window if there is one, otherwise shows the oldest waiting one. With A
// shown and B and C waiting, closing A leaves a count of 0 + 2; B then moves from the queue to
// current, and the count is 1 + 1 = 2.
UIBase* WindowManager::OpenOtherTopWnd() {
    RecountTop();
    if (mTopWndNum <= 0) return nullptr;
    if (UIBase* cur = mCurrentTop.Get()) return cur;
    if (mOnlyOneTopWnd.empty()) return nullptr;
    // Not null here: RecountTop has just removed the dead handles.
    UIBase* next = mOnlyOneTopWnd.front().Get();
    mOnlyOneTopWnd.erase(mOnlyOneTopWnd.begin());
    mCurrentTop = engine::Handle<UIBase>(next);
    if (next->isHiding()) next->AbortHide();
    next->Show();
    RecountTop();
    return next;
}

bool WindowManager::WndIsShowing(const std::string& resName) const {
    UIBase* w = Find(resName);
    return w && w->isShowing();
}

UIBase* WindowManager::GetWndByResName(const std::string& resName) const {
    UIBase* w = Find(resName);
    if (!w) engine::Log::Info("{} 窗口未创建", resName);
    return w;
}

void WindowManager::DisposeWnd(const std::string& resName) {
    UIBase* w = Find(resName);
    if (!w) {
        engine::Log::Info("{} 窗口已删除", resName);
        mAllWnd.erase(resName);
        return;
    }
    // The Top bookkeeping is settled while the window is still alive, so the next one comes up
    // before this one is disposed.
    if (w->sortingOrder() == kTopSortingOrder && IsOpenTop(w)) {
        ForgetTop(w);
        OpenOtherTopWnd();
    }
    mAllWnd.erase(resName);
    w->Dispose();
}

// The queue is emptied before the root closes its windows, so no waiting window is left to
// promote. mAllWnd keeps its entries, and those windows can be opened again.
void WindowManager::CloseAllWindows() {
    mTopWndNum = 0;
    mOnlyOneTopWnd.clear();
    mCurrentTop = nullptr;
    if (uikit::GRoot* root = uikit::GRoot::Current()) root->CloseAllWindows();
}

}  // namespace game
