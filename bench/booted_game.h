#pragma once
// The game booted headless on level 1 with a fresh store in a temp dir, for the benchmarks
// that run the real game (level_bench, fight_bench, the page's). The store and the dir go with
// it. The ball and fight benchmarks start from the same two points, set up here once.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/install_layers.h"
#include "engine/core/core.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "game/autoplay/stroke_bot.h"
#include "game/core/local_data.h"
#include "game/fight/boss_entity.h"
#include "game/fight/player_entity.h"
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
    // Plays the reference stroke through the touch window; the ball phase's timer starts with
    // it. False when it was not drawn.
    bool DrawReferenceStroke() {
        game::StrokeBot bot;
        for (int i = 0; i < 400 && !bot.drawn(); ++i) {
            engine->Frame(0.01);
            bot.Tick();
        }
        return bot.drawn();
    }
    // Goes straight to the fight of a new player's first level (every grade 1), past the run
    // and the HUD's opening, with both sides lasting for ever: every later frame is one of a
    // running fight.
    void StartEndlessFight() {
        game::LevelManager::Instance().AttackGrade = game::LevelManager::Instance().SpeedGrade = 1;
        if (game::PlayerEntity* p = game::PlayerEntity::Instance.Get()) p->MoveToIdelPos();
        for (int i = 0; i < 160; ++i) engine->Frame(0.01);
        if (auto* b = game::BossEntity::Instance.Get()) b->hp = 1e12;
        if (auto* p = game::PlayerEntity::Instance.Get()) p->hp = p->maxHp = 1e9f;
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
