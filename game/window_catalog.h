#pragma once
// Every window the game can open by resource name alone, with its package, layer and class: the
// one table that install.cpp registers the window classes from, that the command line's --open
// reads, and that screenshots of screens no flow reaches on their own use.
#include <span>
#include <string>

#include "game/ui/framework/window_id.h"

namespace game {

class UIBase;

struct WindowEntry : WindowId {
    UIBase* (*make)() = nullptr;
};

std::span<const WindowEntry> KnownWindows();
// The entry for `resName`, or null.
const WindowEntry* FindKnownWindow(const std::string& resName);
// Opens a known window through the window manager. Null (with a log line naming the known
// windows) for a name not in the table.
UIBase* OpenKnownWindow(const std::string& resName);

}  // namespace game
