#pragma once
// The single owner of every screen. Each UI package is added once, each window is created once
// and kept by its resource name, placed in a layer by sorting order, and shown, hidden and
// disposed on request. Only one Top-layer window is on screen at a time: later ones wait in a
// queue, shown one by one as the earlier ones close.
//
// Top bookkeeping counts each window once: opening a Top window that is already shown or
// already waiting adds nothing, closing one that is neither shown nor waiting takes nothing,
// and a Top window that left the stage without CloseWnd no longer blocks the queue.
#include <functional>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/engine.h"
#include "game/core/value.h"
#include "game/ui/framework/ui_base.h"
#include "game/ui/framework/window_id.h"
#include "game/ui/framework/wnd_layer.h"
#include "uikit/ui_system.h"

namespace game {

class WindowManager : public engine::Service {
  public:
    explicit WindowManager(engine::Engine&) {}
    static WindowManager& Instance();

    std::vector<std::string> defaultPkg;
    int mTopWndNum = 0;
    std::vector<engine::Handle<UIBase>> mOnlyOneTopWnd;  // waiting Top windows, oldest first
    std::vector<std::string> mLoadPackage;
    std::map<std::string, engine::Handle<UIBase>> mAllWnd;

    // Window classes by resource name, so a window can be opened by name alone (the window
    // base opens the transition overlay that way). Registering a name again replaces it.
    using Factory = std::function<UIBase*()>;
    static void RegisterWindow(const std::string& resName, Factory make);
    template <class T>
    static void RegisterWindow(const std::string& resName) {
        RegisterWindow(resName, [] { return static_cast<UIBase*>(uikit::New<T>()); });
    }

    void Init();

    template <class T>
    T* CreateWnd(const std::string& pkgName, const std::string& resName, WndLayer layer,
                 const Values* param = nullptr) {
        return static_cast<T*>(CreateWith([] { return static_cast<UIBase*>(uikit::New<T>()); },
                                          pkgName, resName, layer, param));
    }
    // A window made earlier as another class is still shown, but the caller gets null (and the
    // log says why).
    template <class T>
    T* OpenWnd(const std::string& pkgName, const std::string& resName, WndLayer layer,
               const Values* param = nullptr) {
        if (!mAllWnd.count(resName) || !mAllWnd[resName])
            CreateWnd<T>(pkgName, resName, layer, param);
        UIBase* w = OpenWnd(pkgName, resName, layer, param);
        T* typed = dynamic_cast<T*>(w);
        if (w && !typed) LogOtherClass(resName, *w, typeid(T));
        return typed;
    }
    // By resource name, with the registered class (a plain UIBase, and a log line, when none is
    // registered).
    UIBase* OpenWnd(const std::string& pkgName, const std::string& resName, WndLayer layer,
                    const Values* param = nullptr);
    // The same, for a window named in window_id.h.
    template <class T>
    T* OpenWnd(const WindowId& id, const Values* param = nullptr) {
        return OpenWnd<T>(id.pkgName, id.resName, id.layer, param);
    }
    UIBase* OpenWnd(const WindowId& id, const Values* param = nullptr) {
        return OpenWnd(id.pkgName, id.resName, id.layer, param);
    }

    UIBase* CloseWnd(const std::string& resName);
    UIBase* OpenOtherTopWnd();
    bool WndIsShowing(const std::string& resName) const;
    UIBase* GetWndByResName(const std::string& resName) const;
    void DisposeWnd(const std::string& resName);
    void CloseAllWindows();

    // The Top window now on screen (null when none).
    UIBase* currentTopWnd() const { return mCurrentTop.Get(); }

  private:
    static void LogOtherClass(const std::string& resName, const UIBase& w,
                              const std::type_info& wanted);
    UIBase* CreateWith(const Factory& make, const std::string& pkgName, const std::string& resName,
                       WndLayer layer, const Values* param);
    UIBase* Find(const std::string& resName) const;
    void EnsurePackage(const std::string& pkgName);
    bool IsOpenTop(const UIBase* w) const;
    void ForgetTop(const UIBase* w);
    void RecountTop();
    static std::map<std::string, Factory>& Factories();

    engine::Handle<UIBase> mCurrentTop;
};

}  // namespace game
