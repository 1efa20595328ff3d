/*
 * Opens game windows from a fixed table that ties a resource name to its package and layer.
 * OpenKnownWindow finds the row through FindKnownWindow and hands it to the window manager's
 * by-name OpenWnd, which picks the registered class or a plain window. No parameters are passed,
 * so a window that already exists keeps the ones it has.
 */
#include "game/ui/framework/window_catalog.h"

#include "engine/core/log.h"
#include "game/ui/framework/window_manager.h"

namespace game {

// The table is built on the first call and never changes afterwards, so the entry pointers
// FindKnownWindow returns stay valid.
const std::vector<WindowEntry>& KnownWindows() {
    // One row per resource; keep in step with the classes registered in install.cpp.
    static const std::vector<WindowEntry> table = {
        {"GameCom", "GamePackage", WndLayer::Midle}, {"FightCom", "FightPackage", WndLayer::Midle},
        {"SetCom", "SetPackage", WndLayer::Top},     {"TouchWnd", "TouchPackage", WndLayer::Midle},
        {"TipsWnd", "TipsPackage", WndLayer::Tip},   {"TransitionUI", "TipsPackage", WndLayer::Tip},
        {"EndCom", "EndPackag", WndLayer::Midle},    {"FailCom", "EndPackag", WndLayer::Midle},
        {"GuideUI", "GuidePkg", WndLayer::Guide},    {"SettingUI", "SettingPkg", WndLayer::Top},
        {"LevelUI", "LevelPkg", WndLayer::Midle},    {"CoinsUI", "LevelPkg", WndLayer::Top},
        {"LoadingUI", "LevelPkg", WndLayer::Tip},
    };
    return table;
}

const WindowEntry* FindKnownWindow(const std::string& resName) {
    for (const WindowEntry& e : KnownWindows())
        if (e.resName == resName) return &e;
    return nullptr;
}

UIBase* OpenKnownWindow(const std::string& resName) {
    const WindowEntry* e = FindKnownWindow(resName);
    if (!e) {
        std::string names;
        // The separator is skipped while the list is empty, giving "GameCom, FightCom" with no
        // leading comma.
        for (const WindowEntry& k : KnownWindows())
            names += (names.empty() ? "" : ", ") + k.resName;
        engine::Log::Error("windows: no window named '{}' (known: {})", resName, names);
        return nullptr;
    }
    return WindowManager::Instance().OpenWnd(e->pkgName, e->resName, e->layer);
}

}  // namespace game
