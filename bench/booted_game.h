#pragma once
// The game booted headless on level 1 with a fresh store in a temp dir, for the benchmarks
// that run the real game (level_bench, fight_bench). The store and the dir go with it.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/install_layers.h"
#include "engine/core/core.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "game/core/local_data.h"
#include "game/install.h"
#include "game/level/level_manager.h"

namespace bench {

struct BootedGame {
    std::filesystem::path dir;
    std::unique_ptr<engine::Engine> engine;

    explicit BootedGame(const std::string& name)
        : dir(std::filesystem::temp_directory_path() /
              ("ls-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir);
        engine = std::make_unique<engine::Engine>();
        engine::Random::InitState(1);
        engine::Prefs::Open(dir.string());
        app::InstallLayers();
        engine->Service<engine::Tweens>();
        game::LocalData::Instance().SetLevel(1);
        game::RegisterScenes();
        engine::SceneManager::Get().LoadScene(0);
        for (int i = 0; i < 10 && !game::LevelManager::Instance().LevelPrefab; ++i)
            engine->Frame(0.01);
    }
    ~BootedGame() {
        engine.reset();
        engine::Prefs::Close();
        std::filesystem::remove_all(dir);
    }
    BootedGame(const BootedGame&) = delete;
    BootedGame& operator=(const BootedGame&) = delete;
};

}  // namespace bench
