/*
 * Builds a table that pairs each window id with a factory for its class, and looks windows up in
 * it by resource name. Opening by name goes through the lookup, then hands the found row to the
 * window manager. The table is built on the first call and shared by all later ones.
 */
#include "game/window_catalog.h"

#include "engine/core/log.h"
#include "game/ui/framework/window_manager.h"
#include "game/ui/screens/coins_wnd.h"
#include "game/ui/screens/fail_wnd.h"
#include "game/ui/screens/fight_com.h"
#include "game/ui/screens/game_com.h"
#include "game/ui/screens/guide_wnd.h"
#include "game/ui/screens/level_wnd.h"
#include "game/ui/screens/loading_wnd.h"
#include "game/ui/screens/setting_wnd.h"
#include "game/ui/screens/suc_wnd.h"
#include "game/ui/screens/tips_wnd.h"
#include "game/ui/screens/touch_wnd.h"
#include "game/ui/screens/transition_wnd.h"
#include "uikit/ui_system.h"

namespace game {

namespace {

template <class T>
WindowEntry Row(const WindowId& id) {
    // The lambda captures nothing, so it converts to the plain function pointer in `make`; the
    // cast needs T's full definition, hence the screen headers above.
    return {id, [] { return static_cast<UIBase*>(uikit::New<T>()); }};
}

}  // namespace

std::span<const WindowEntry> KnownWindows() {
    // One row per resource; a new window is one row here and one id in window_id.h.
    static const WindowEntry table[] = {
        Row<GameCom>(wnd::GameCom),      Row<FightCom>(wnd::FightCom),
        Row<SettingWnd>(wnd::SetCom),    Row<TouchWnd>(wnd::TouchWnd),
        Row<TipsWnd>(wnd::TipsWnd),      Row<TransitionWnd>(wnd::TransitionUI),
        Row<SucWnd>(wnd::EndCom),        Row<FailWnd>(wnd::FailCom),
        Row<GuideWnd>(wnd::GuideUI),     Row<SettingWnd>(wnd::SettingUI),
        Row<LevelWnd>(wnd::LevelUI),     Row<CoinsWnd>(wnd::CoinsUI),
        Row<LoadingWnd>(wnd::LoadingUI),
    };
    // The span views static storage, so row pointers taken from it stay valid after the call
    // returns.
    return table;
}

const WindowEntry* FindKnownWindow(const std::string& resName) {
    // Exact, case-sensitive match; if two rows shared a name, the first would win.
    for (const WindowEntry& e : KnownWindows())
        if (e.resName == resName) return &e;
    return nullptr;
}

UIBase* OpenKnownWindow(const std::string& resName) {
    const WindowEntry* e = FindKnownWindow(resName);
    if (!e) {
        std::string names;
        // The separator is skipped while the list is empty, so two rows give "A, B".
        for (const WindowEntry& k : KnownWindows())
            names += std::string(names.empty() ? "" : ", ") + k.resName;
        engine::Log::Error("windows: no window named '{}' (known: {})", resName, names);
        return nullptr;
    }
    return WindowManager::Instance().OpenWnd(*e);
}

}  // namespace game
