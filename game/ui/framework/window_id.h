#pragma once
// Every window the game opens, named once: its UI package, its resource (the window's own
// name, by which the window manager keeps it) and its layer. Call sites open, close and test
// windows through these, so a package or layer is never typed twice. The catalog
// (game/window_catalog.cpp) pairs each with its class.
#include "game/ui/framework/wnd_layer.h"

namespace game {

struct WindowId {
    const char* pkgName;
    const char* resName;
    WndLayer layer = WndLayer::Midle;
};

namespace wnd {

inline constexpr WindowId GameCom{"GamePackage", "GameCom", WndLayer::Midle};
inline constexpr WindowId FightCom{"FightPackage", "FightCom", WndLayer::Midle};
inline constexpr WindowId SetCom{"SetPackage", "SetCom", WndLayer::Top};
inline constexpr WindowId TouchWnd{"TouchPackage", "TouchWnd", WndLayer::Midle};
inline constexpr WindowId TipsWnd{"TipsPackage", "TipsWnd", WndLayer::Tip};
inline constexpr WindowId TransitionUI{"TipsPackage", "TransitionUI", WndLayer::Tip};
inline constexpr WindowId EndCom{"EndPackag", "EndCom", WndLayer::Midle};
inline constexpr WindowId FailCom{"EndPackag", "FailCom", WndLayer::Midle};
inline constexpr WindowId GuideUI{"GuidePkg", "GuideUI", WndLayer::Guide};
inline constexpr WindowId SettingUI{"SettingPkg", "SettingUI", WndLayer::Top};
inline constexpr WindowId LevelUI{"LevelPkg", "LevelUI", WndLayer::Midle};
inline constexpr WindowId CoinsUI{"LevelPkg", "CoinsUI", WndLayer::Top};
inline constexpr WindowId LoadingUI{"LevelPkg", "LoadingUI", WndLayer::Tip};

// The tips window as GameEntry (a scene without a level) opens it: the same window, from the
// package its message items come from.
inline constexpr WindowId TipsWndOfGameEntry{"TipsPkg", "TipsWnd", WndLayer::Tip};

// Windows this game only tests for or closes, never opens.
inline constexpr const char* kHomeUI = "HomeUI";
inline constexpr const char* kPauseUI = "PauseUI";

}  // namespace wnd
}  // namespace game
