// A level layout played through the real game: the input takes the place of the first layout
// in a copy of the game's assets, the game boots on a fresh player (no store), and the stroke
// bot taps start and draws the layout's reference stroke; the balls roll until the ball phase
// ends (or a frame budget a little past it, for a layout whose timer never starts).
#include <filesystem>
#include "app/install_layers.h"
#include "engine/core/core.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "game/autoplay/stroke_bot.h"
#include "game/install.h"
#include "game/level/level_manager.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_targets.h"
#include "uikit/package.h"

namespace fuzz {

int LevelTarget(const uint8_t* data, size_t size) {
    GameFolder::Write("Level/Level_1.json", data, size);
    engine::Resources::SetRoot(GameFolder::Path() / "Resources");
    engine::Prefs::Close();  // level 1, every grade 1, nothing kept
    {
        engine::Engine engine;
        uikit::UIPackage::SetRoot(GameFolder::Path());  // the engine's own, gone with it
        engine::Random::InitState(uint32_t(size));
        app::InstallLayers();
        engine.Service<engine::Tweens>();
        game::RegisterScenes();
        engine::SceneManager::Get().LoadScene(0);
        game::StrokeBot bot;
        game::LevelManager& lm = game::LevelManager::Instance();
        // A real layout's ball phase ends about 11 s after boot.
        for (int frame = 0; frame < 1400 && !lm.ballPhaseOver(); ++frame) {
            engine.Frame(0.01);
            bot.Tick();
            if (bot.state() == game::StrokeBot::State::Failed) break;
        }
    }
    engine::Resources::SetRoot(std::filesystem::path(LINESWORD_ASSET_DIR) / "Resources");
    return 0;
}

}  // namespace fuzz
