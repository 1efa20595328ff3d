#pragma once
// A headless engine with the UI fixture package added, a 1080 x 1920 screen and the game's
// design size, so root units equal screen pixels unless a test changes the screen.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/screen.h"
#include "uikit/uikit.h"

namespace uitest {

using uikit::Vec2;

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_ = std::make_unique<engine::Engine>();
        engine::Screen::SetResolution(1080, 1920);
        uikit::UIPackage::SetRoot(LINESWORD_FIXTURE_DIR "/uikit");
        ASSERT_NE(uikit::UIPackage::AddPackage("FixturePackage"), nullptr);
        root().SetContentScaleFactor(1080, 1920);
    }
    void TearDown() override { engine_.reset(); }

    uikit::GRoot& root() { return uikit::GRoot::Get(); }
    void Frames(int n, double seconds = 0.01) { engine_->RunFrames(n, seconds); }
    int Problems() const { return engine::Log::ProblemCount(); }

    uikit::GComponent* Create(const char* res) {
        uikit::GObject* o = uikit::UIPackage::CreateObject("FixturePackage", res);
        return o ? o->asCom() : nullptr;
    }

    // A press and release at a point of the root (top-left UI units), as the engine's input
    // would deliver it (screen pixels, bottom-left origin).
    Vec2 ToScreen(Vec2 rootPoint) {
        Vec2 s = root().RootToScreen(rootPoint);
        return {s.x, root().screenSize().y - s.y};
    }
    void Press(Vec2 p, int finger = 0) {
        root().DispatchPointer(uikit::PointerKind::Down, ToScreen(p), finger);
    }
    void Move(Vec2 p, int finger = 0) {
        root().DispatchPointer(uikit::PointerKind::Move, ToScreen(p), finger);
    }
    void Release(Vec2 p, int finger = 0) {
        root().DispatchPointer(uikit::PointerKind::Up, ToScreen(p), finger);
    }
    void Tap(Vec2 p) {
        Press(p);
        Release(p);
    }

    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace uitest
