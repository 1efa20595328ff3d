#pragma once
namespace game {
// Registers the game's scripts for scenes and templates and its window classes by resource
// name. Safe to call again.
void InstallGame();
// Registers scene 0 ("Boot") and scene 1 ("Game") from their scene files.
void RegisterScenes();
}  // namespace game
