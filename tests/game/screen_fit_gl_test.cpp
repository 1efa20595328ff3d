// The home bar drawn by the real renderer in a hidden GL window at the shapes of today's phones
// and tablets, read back pixel by pixel: the upgrade cards sit at the bottom edge, the balances
// row at the top edge, and both are centred, whatever the window's shape. Skips with a visible
// message when no GL context can be had.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "engine/render/screen.h"
#include "engine/render/window.h"
#include "game/ui/framework/window_manager.h"
#include "game/ui/screens/game_com.h"
#include "tests/game/game_fixture.h"
#include "tests/game/root_pixel.h"
#include "tests/support/test_window.h"
#include "uikit/groot.h"

using namespace game;

namespace {

struct Aspect {
    const char* name;
    int w, h;              // the window as opened
    int resizeW, resizeH;  // then resized to this (0: kept)
};

void PrintTo(const Aspect& a, std::ostream* os) {
    *os << a.name;
}

// Colours over the black clear colour: the card (#1b2140, solid under its text), the balance
// pill (#0e1330 at 80 %) and the green "+" (#1e7a43).
const glm::u8vec4 kBlack{0, 0, 0, 255};
const glm::u8vec4 kCard{27, 33, 64, 255};
const glm::u8vec4 kPill{11, 15, 38, 255};
const glm::u8vec4 kGreen{30, 122, 67, 255};

class ScreenFitGl : public test::GameFixture, public ::testing::WithParamInterface<Aspect> {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        window_ = test::OpenTestWindow({.width = GetParam().w, .height = GetParam().h});
        if (!window_) GTEST_SKIP() << test::SkipReason();
        ASSERT_TRUE(engine::RenderService::Get().AttachWindow(*window_));
        auto* cam = engine::GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>()->clearColor = {0, 0, 0, 1};
    }
    void TearDown() override {
        if (window_) engine::RenderService::Get().DetachWindow();
        GameFixture::TearDown();
        window_.reset();
    }
    // The home bar as the game scene opens it, past its transition overlay.
    void ShowHomeBar() {
        uikit::GRoot::Get().SetContentScaleFactor(1080, 1920);
        WindowManager::Instance().Init();
        ASSERT_TRUE(
            WindowManager::Instance().OpenWnd<GameCom>("GamePackage", "GameCom", WndLayer::Midle));
        engine.RunFrames(60);
        if (GetParam().resizeW > 0) {
            engine::Screen::SetResolution(GetParam().resizeW, GetParam().resizeH);
            engine.RunFrames(2);
        }
        ASSERT_FALSE(WindowManager::Instance().WndIsShowing("TransitionUI"));
    }
    glm::u8vec4 At(glm::vec2 rootPoint) { return test::RootPixel(rootPoint); }
    ::testing::AssertionResult Is(const char* what, glm::vec2 rootPoint, glm::u8vec4 want) {
        glm::u8vec4 c = At(rootPoint);
        for (int i = 0; i < 3; ++i)
            if (std::abs(int(c[i]) - int(want[i])) > 6)
                return ::testing::AssertionFailure()
                       << what << " at (" << rootPoint.x << ", " << rootPoint.y << ") of a "
                       << uikit::GRoot::Get().width() << " x " << uikit::GRoot::Get().height()
                       << " root is " << int(c.r) << "," << int(c.g) << "," << int(c.b) << ", not "
                       << int(want.r) << "," << int(want.g) << "," << int(want.b);
        return ::testing::AssertionSuccess();
    }
    std::unique_ptr<engine::Window> window_;
};

TEST_P(ScreenFitGl, CardsAtTheBottomEdgeAndTheTopRowAtTheTopBothCentred) {
    ShowHomeBar();
    glm::vec2 root = uikit::GRoot::Get().size();
    if (GetParam().resizeW > 0) {
        ASSERT_EQ(engine::RenderService::Get().screenSize(),
                  glm::ivec2(GetParam().resizeW, GetParam().resizeH));
    }
    float cx = root.x / 2, bottom = root.y;

    // The three cards (320 wide, 30 apart) end 70 units above the bottom edge.
    float nearBottom = bottom - 82, cardMiddle = bottom - 70 - 190;
    EXPECT_TRUE(Is("speed card near the bottom", {cx - 350, nearBottom}, kCard));
    EXPECT_TRUE(Is("attack card near the bottom", {cx, nearBottom}, kCard));
    EXPECT_TRUE(Is("health card near the bottom", {cx + 350, nearBottom}, kCard));
    EXPECT_TRUE(Is("band under the cards", {cx, bottom - 35}, kBlack));
    // Centred: the outer edges of the row are 510 from the middle on both sides.
    EXPECT_TRUE(Is("left edge of the speed card", {cx - 500, cardMiddle}, kCard));
    EXPECT_TRUE(Is("right edge of the health card", {cx + 500, cardMiddle}, kCard));
    EXPECT_TRUE(Is("left of the cards", {cx - 522, cardMiddle}, kBlack));
    EXPECT_TRUE(Is("right of the cards", {cx + 522, cardMiddle}, kBlack));

    // The balances row: pills 60 units from the top edge, gems on the left, money and its "+"
    // on the right, 36 from the design's edges on both sides.
    EXPECT_TRUE(Is("above the pills", {cx - 300, 50}, kBlack));
    EXPECT_TRUE(Is("gem pill", {cx - 300, 70}, kPill));
    EXPECT_TRUE(Is("left end of the gem pill", {cx - 492, 108}, kPill));
    EXPECT_TRUE(Is("money pill", {cx + 366, 108}, kPill));
    EXPECT_TRUE(Is("right side of the \"+\"", {cx + 492, 96}, kGreen));
    EXPECT_TRUE(Is("left of the gem pill", {cx - 548, 108}, kBlack));
    EXPECT_TRUE(Is("right of the \"+\"", {cx + 548, 108}, kBlack));
}

// The offscreen driver keeps a window's first surface size, so the resized rows only shrink.
INSTANTIATE_TEST_SUITE_P(Aspects, ScreenFitGl,
                         ::testing::Values(Aspect{"9x16_540x960", 540, 960, 0, 0},
                                           Aspect{"9x19_5_540x1170", 540, 1170, 0, 0},
                                           Aspect{"9x21_540x1260", 540, 1260, 0, 0},
                                           Aspect{"3x4_600x800", 600, 800, 0, 0},
                                           Aspect{"tall_resized_to_3x4", 600, 1260, 600, 800},
                                           Aspect{"wide_resized_to_9x19_5", 600, 1260, 540, 1170}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
