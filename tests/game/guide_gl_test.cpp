// The tutorial's first step drawn by the real renderer over the booted game, in a hidden GL
// window, read back and saved as a PNG in $LINESWORD_SHOT_DIR when that is set.
// Skips with a visible message when no GL context can be had.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/render_service.h"
#include "engine/render/screenshot.h"
#include "engine/render/window.h"
#include "game/core/event_manager.h"
#include "game/ui/screens/guide_wnd.h"
#include "game/window_catalog.h"
#include "tests/game/game_fixture.h"
#include "tests/game/root_pixel.h"
#include "tests/support/test_window.h"
#include "uikit/gloader.h"
#include "uikit/groot.h"
#include "uikit/gtextfield.h"

using namespace game;

namespace {

class GuideGl : public test::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        window_ = test::OpenTestWindow({.width = 540, .height = 960});
        if (!window_) GTEST_SKIP() << test::SkipReason();
        ASSERT_TRUE(engine::RenderService::Get().AttachWindow(*window_));
    }
    void TearDown() override {
        if (window_) engine::RenderService::Get().DetachWindow();
        GameFixture::TearDown();
        window_.reset();
    }
    glm::u8vec4 At(glm::vec2 rootPoint) { return test::RootPixel(rootPoint); }
    static bool Near(glm::u8vec4 a, glm::u8vec4 b, int tol = 8) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(int(a[i]) - int(b[i])) > tol) return false;
        return true;
    }
    std::unique_ptr<engine::Window> window_;
};

TEST_F(GuideGl, TheFirstStepShowsItsBubbleAndFingerOverTheDimmedGame) {
    Boot(60);
    auto* w = dynamic_cast<GuideWnd*>(OpenKnownWindow("GuideUI"));
    ASSERT_TRUE(w);
    EventManager::Instace().EmitEvent(EventKey::CallGuide, {});
    engine.RunFrames(150);  // typed out, the tap prompt showing
    ASSERT_TRUE(w->TAPTxt->visible());

    // Saved to look at when asked for.
    if (const char* dir = std::getenv("LINESWORD_SHOT_DIR")) {
        const glm::ivec2 size = engine::RenderService::Get().screenSize();
        const std::string out = (std::filesystem::path(dir) / "guide_step1.png").string();
        EXPECT_TRUE(engine::WritePng(
            out, size.x, size.y,
            engine::RenderService::Get().ReadPixels(nullptr, {0, 0, size.x, size.y}), true));
    }

    // The bubble's background (#1b2140 at 95 %) left of its text, and the finger's white tip
    // at the top-left corner.
    uikit::GLoader* bubble = w->desBgLoader.Get();
    glm::vec2 inBubble = bubble->LocalToRoot({12, bubble->height() / 2});
    EXPECT_TRUE(Near(At(inBubble), {26, 32, 62, 255})) << int(At(inBubble).r);
    glm::vec2 tip = w->finger->LocalToRoot({22, 22});
    EXPECT_TRUE(Near(At(tip), {255, 255, 255, 255})) << int(At(tip).r);

    // The highlight is a hole in the dim: the same spot is darker once the mask moves away.
    const glm::vec2 inHole{10, 10};
    const glm::u8vec4 lit = At(inHole);
    w->SetMaskSizeAndPos(220, 220, -9999, 0);
    engine.RunFrames(1);
    const glm::u8vec4 dimmed = At(inHole);
    EXPECT_GT(lit.r + lit.g + lit.b, dimmed.r + dimmed.g + dimmed.b + 150)
        << int(lit.r) << " vs " << int(dimmed.r);
}

}  // namespace
