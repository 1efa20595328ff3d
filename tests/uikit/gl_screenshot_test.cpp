// A fixture window drawn by the real renderer in a hidden GL window (SDL's offscreen EGL
// driver unless LINESWORD_TEST_VIDEO names another), read back pixel by pixel and saved as a
// PNG. Skips with a visible message when no GL context can be had.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "engine/render/window.h"
#include "tests/support/test_window.h"
#include "uikit/uikit.h"

namespace uitest {
namespace {

using namespace uikit;

class Shot : public Window {
  protected:
    void OnInit() override {
        SetContentPane(UIPackage::CreateObject("FixturePackage", "TestWnd")->asCom());
        contentPane()->MakeFullScreen();
    }
};

class GlScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_ = std::make_unique<engine::Engine>();
        window_ = test::OpenTestWindow({.width = 540, .height = 960});
        if (!window_) GTEST_SKIP() << test::SkipReason();
        ASSERT_TRUE(engine::RenderService::Get().AttachWindow(*window_));
        auto* cam = engine::GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>()->clearColor = {0, 0, 1, 1};
        UIPackage::SetRoot(LINESWORD_FIXTURE_DIR "/uikit");
        ASSERT_NE(UIPackage::AddPackage("FixturePackage"), nullptr);
        GRoot::Get().SetContentScaleFactor(1080, 1920);
    }
    void TearDown() override {
        if (window_) engine::RenderService::Get().DetachWindow();
        engine_.reset();
        window_.reset();
    }
    // RGBA at a screen pixel, top-left origin.
    glm::u8vec4 Pixel(int x, int y) {
        glm::ivec2 s = engine::RenderService::Get().screenSize();
        auto px = engine::RenderService::Get().ReadPixels(nullptr, {x, s.y - 1 - y, 1, 1});
        if (px.size() < 4) return {};
        return {px[0], px[1], px[2], px[3]};
    }
    static std::string Str(glm::u8vec4 c) {
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
               std::to_string(c.a);
    }
    static bool Near(glm::u8vec4 a, glm::u8vec4 b, int tol = 4) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(int(a[i]) - int(b[i])) > tol) return false;
        return true;
    }

    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::Window> window_;
};

TEST_F(GlScreenshotTest, FixtureWindowDrawsOverTheScene) {
    auto* w = New<Shot>();
    w->Show();
    engine_->Frame(0.01);
    ASSERT_FLOAT_EQ(GRoot::Get().contentScaleFactor(), 0.5f);

    // Half-black background over the blue clear colour.
    EXPECT_TRUE(Near(Pixel(270, 100), {0, 0, 127, 255}, 6)) << Str(Pixel(270, 100));
    // Red "onA" at the top-left, green "mover" drawn over it.
    EXPECT_TRUE(Near(Pixel(3, 3), {255, 0, 0, 255})) << Str(Pixel(3, 3));
    EXPECT_TRUE(Near(Pixel(20, 30), {0, 255, 0, 255})) << Str(Pixel(20, 30));
    // The rounded panel (#3a3f55), and outside its rounded corner the background again.
    EXPECT_TRUE(Near(Pixel(270, 350), {0x3a, 0x3f, 0x55, 255})) << Str(Pixel(270, 350));
    EXPECT_TRUE(Near(Pixel(71, 281), {0, 0, 127, 255}, 6)) << Str(Pixel(71, 281));
    // The yellow pointer of the scale.
    EXPECT_TRUE(Near(Pixel(122, 455), {255, 204, 0, 255})) << Str(Pixel(122, 455));
    // White glyphs of "Level 1" somewhere in their box.
    int white = 0;
    auto block = engine::RenderService::Get().ReadPixels(nullptr, {90, 960 - 332, 80, 32});
    for (size_t i = 0; i + 3 < block.size(); i += 4)
        if (Near({block[i], block[i + 1], block[i + 2], block[i + 3]}, {255, 255, 255, 255}, 30))
            ++white;
    EXPECT_GT(white, 20);

    std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "uikit_fixture.png";
    EXPECT_TRUE(window_->SaveScreenshot(file.string()));
    EXPECT_TRUE(std::filesystem::exists(file));

    // Hidden, the window leaves only the scene.
    w->HideImmediately();
    engine_->Frame(0.01);
    EXPECT_TRUE(Near(Pixel(270, 350), {0, 0, 255, 255})) << Str(Pixel(270, 350));
}

}  // namespace
}  // namespace uitest
