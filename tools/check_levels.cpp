// Plays every layout with its reference stroke, headless with a fixed seed, and reports the
// balls that reach each box and the power steps. A layout passes when at least 20 of its 50
// balls reach the boxes and its stroke makes the hinges its reference names.
//   check_levels [--seed S] [--only N]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/install_layers.h"
#include "engine/core/core.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "game/autoplay/stroke_bot.h"
#include "game/core/local_data.h"
#include "game/install.h"
#include "game/level/level_manager.h"
#include "game/pieces/box_entity.h"

namespace {

struct Result {
    int attack = 0, speed = 0, attackSteps = 0, speedSteps = 0, hinges = 0, expected = 0;
    bool drawn = false;
};

Result Play(int level, uint32_t seed, const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    engine::Engine engine;
    engine::Random::InitState(seed);
    engine::Prefs::Open(dir.string());
    app::InstallLayers();
    engine.Service<engine::Tweens>();
    game::LocalData::Instance().SetLevel(level);
    game::RegisterScenes();
    engine::SceneManager::Get().LoadScene(0);
    game::StrokeBot bot;
    Result r;
    game::LevelManager& lm = game::LevelManager::Instance();
    for (int frame = 0; frame < 3000 && !lm.ballPhaseOver(); ++frame) {
        engine.Frame(0.01);
        bot.Tick();
        // The boxes go with the layout at the end of the ball phase: read them every frame.
        for (auto* t : {lm.AttckTrans.Get(), lm.SpeedTrans.Get()})
            if (auto* box =
                    t ? t->gameObject()->GetComponentInChildren<game::BoxEntity>(true) : nullptr) {
                (box->BoxType == 0 ? r.attack : r.speed) = box->caught;
            }
    }
    r.attackSteps = lm.mAttackNum;
    r.speedSteps = lm.mSpeedNum;
    r.drawn = bot.drawn();
    r.hinges = bot.hinges();
    r.expected = bot.expectedHinges();
    engine::Prefs::Close();
    std::filesystem::remove_all(dir);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    uint32_t seed = 1;
    int only = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--seed") seed = uint32_t(std::strtoul(argv[i + 1], nullptr, 10));
        if (a == "--only") only = std::atoi(argv[i + 1]);
    }
    engine::Log::SetLevel(spdlog::level::warn);
    auto dir =
        std::filesystem::temp_directory_path() / ("ls-check-levels-" + std::to_string(::getpid()));
    int failed = 0;
    std::printf(
        "| layout | attack balls | speed balls | in boxes | attack steps | speed steps | hinges | "
        "result |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (int n = 1; n <= 17; ++n) {
        if (only && n != only) continue;
        Result r = Play(n, seed, dir);
        int in = r.attack + r.speed;
        bool ok = r.drawn && in >= 20 && r.hinges == r.expected;
        failed += ok ? 0 : 1;
        std::printf("| Level_%d | %d | %d | %d | %d | %d | %d/%d | %s |\n", n, r.attack, r.speed,
                    in, r.attackSteps, r.speedSteps, r.hinges, r.expected, ok ? "pass" : "FAIL");
        std::fflush(stdout);
    }
    return failed ? 1 : 0;
}
