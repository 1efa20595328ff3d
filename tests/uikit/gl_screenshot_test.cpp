// A fixture window drawn by the real renderer in a hidden GL window (SDL's offscreen EGL
// driver unless LINESWORD_TEST_VIDEO names another), read back pixel by pixel and saved as a
// PNG. Skips with a visible message when no GL context can be had.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// The masks board (tests/fixtures/uikit/UI/Masks.json) read back as pixels, row by row from a
// fresh board: each row changes it, then every probe (in root units, half as many pixels) must
// show its colour. Masked content is red, green or black; the clear colour is blue.
TEST_F(GlScreenshotTest, MasksTable) {
    ASSERT_NE(UIPackage::AddPackage("Masks"), nullptr);
    const glm::u8vec4 red{255, 0, 0, 255}, green{0, 255, 0, 255}, black{0, 0, 0, 255},
        white{255, 255, 255, 255}, blue{0, 0, 255, 255};
    struct Probe {
        Vec2 at;
        glm::u8vec4 color;
    };
    struct Row {
        const char* what;
        std::function<void(GComponent&)> change;
        std::vector<Probe> probes;
    };
    auto m = [](GComponent& board, const char* path) {
        GObject* o = board.GetChildByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    };
    const Row rows[] = {
        {"as loaded",
         [](GComponent&) {},
         {// rect mask (100..300): inside the content shows, outside nothing, the mask unseen
          {{200, 200}, red},
          {{50, 50}, blue},
          {{350, 350}, blue},
          // ellipse mask over the whole box: its centre shows, its box's corner does not
          {{700, 200}, green},
          {{530, 30}, blue},
          {{870, 370}, blue},
          // reversed: a hole (400..600, 700..900) in the black
          {{500, 800}, blue},
          {{100, 600}, black},
          {{700, 1000}, black},
          // nested: the inner ellipse (centre 400, 1600) within the outer rect (0..400)
          {{350, 1550}, green},
          {{50, 1250}, red},
          {{500, 1700}, blue},
          {{450, 1300}, blue}}},
        {"moved masks",
         [&](GComponent& b) {
             m(b, "rect.m")->SetXY(0, 0);
             m(b, "hole.m")->SetXY(0, 0);
             m(b, "nested.m")->SetXY(200, 200);
         },
         {{{50, 50}, red},
          {{250, 250}, blue},
          {{100, 600}, blue},
          {{500, 800}, black},
          {{500, 1700}, green},
          {{50, 1250}, blue}}},
        {"masks moved off screen",
         [&](GComponent& b) {
             m(b, "rect.m")->SetX(-9999);
             m(b, "hole.m")->SetX(-9999);
         },
         // The plain mask shows nothing now, the reversed one covers all.
         {{{200, 200}, blue}, {{50, 50}, blue}, {{500, 800}, black}}},
        {"scaled and resized masks",
         [&](GComponent& b) {
             m(b, "oval.m")->SetScale(0.5f, 0.5f);
             m(b, "rect.m")->SetSize(290, 290);
         },
         {{{600, 100}, green}, {{800, 300}, blue}, {{350, 350}, red}}},
        {"hidden mask children",
         [&](GComponent& b) {
             m(b, "rect.m")->SetVisible(false);
             m(b, "hole.m")->SetVisible(false);
             m(b, "nested.inner.m")->SetVisible(false);
         },
         // A hidden mask shows nothing (the inner one: the outer red shows through); a hidden
         // reversed mask cuts no hole.
         {{{200, 200}, blue}, {{500, 800}, black}, {{350, 1550}, red}, {{50, 1250}, red}}},
        {"reversed from code",
         [&](GComponent& b) {
             auto* rect = m(b, "rect")->asCom();
             EXPECT_TRUE(rect->SetMask(rect->GetChild("m"), true));
         },
         {{{200, 200}, blue}, {{50, 50}, red}}},
        {"cleared from code",
         [&](GComponent& b) { m(b, "rect")->asCom()->SetMask(nullptr); },
         // Unmasked, the content shows whole and the old mask child is drawn again.
         {{{50, 50}, red}, {{350, 350}, red}, {{200, 200}, white}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        GComponent* board = UIPackage::CreateObject("Masks", "Board")->asCom();
        ASSERT_NE(board, nullptr);
        GRoot::Get().AddChild(board);
        r.change(*board);
        engine_->Frame(0.01);
        for (const Probe& p : r.probes) {
            glm::u8vec4 c = Pixel(int(p.at.x / 2), int(p.at.y / 2));
            EXPECT_TRUE(Near(c, p.color)) << p.at.x << ", " << p.at.y << ": " << Str(c);
        }
        board->Dispose();
    }
    engine_->Frame(0.01);
    EXPECT_TRUE(Near(Pixel(100, 100), blue)) << Str(Pixel(100, 100));
}

}  // namespace
}  // namespace uitest
