#pragma once
// A headless engine with every layer installed, a preference store in a fresh temp dir and the
// game's real assets: what the game runs on, minus the window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/install_layers.h"
#include "engine/core/core.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "game/install.h"
#include "uikit/gobject.h"
#include "uikit/groot.h"

namespace test {

class GameFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // One folder, never a nest: a parameterised test's names hold '/', and TearDown
        // removes only the innermost folder.
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '-');
        dir = std::filesystem::temp_directory_path() /
              ("ls-game-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(engine::Prefs::Open(dir.string()));
        app::InstallLayers();
        engine.Service<engine::Tweens>();
    }
    void TearDown() override {
        engine::Prefs::Close();
        std::filesystem::remove_all(dir);
    }
    // Boots like the game: scene 0, which goes on to scene 1.
    void Boot(int frames = 30) {
        game::RegisterScenes();
        engine::SceneManager::Get().LoadScene(0);
        engine.RunFrames(frames);
    }
    // A finger press and release at a screen point (pixels, top-left origin), dispatched by
    // the UI toolkit as a player's touch would be.
    void TapAt(glm::vec2 screenTopLeft) {
        uikit::GRoot& root = uikit::GRoot::Get();
        float screenH = root.height() * root.contentScaleFactor();
        glm::vec2 p(screenTopLeft.x, screenH - screenTopLeft.y);
        root.DispatchPointer(uikit::PointerKind::Down, p);
        root.DispatchPointer(uikit::PointerKind::Up, p);
    }
    void Tap(uikit::GObject* o) {
        ASSERT_TRUE(o);
        TapAt(o->LocalToGlobal(o->size() * 0.5f));
    }
    std::filesystem::path dir;
    engine::Engine engine;
};

}  // namespace test
