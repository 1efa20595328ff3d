#pragma once
// Every window the game can open by resource name alone, with its package and layer: the
// command line's --open, and screenshots of screens no flow reaches on its own.
#include <string>
#include <vector>

#include "game/ui/framework/wnd_layer.h"

namespace game {

class UIBase;

struct WindowEntry {
    std::string resName;
    std::string pkgName;
    WndLayer layer = WndLayer::Midle;
};

const std::vector<WindowEntry>& KnownWindows();
// The entry for `resName`, or null.
const WindowEntry* FindKnownWindow(const std::string& resName);
// Opens a known window through the window manager. Null (with a log line naming the known
// windows) for a name not in the table.
UIBase* OpenKnownWindow(const std::string& resName);

}  // namespace game
