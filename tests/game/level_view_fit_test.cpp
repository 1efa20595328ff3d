// The level view on wide screens: the layout, as far as the design screen shows it, fits
// between the home bar's balances row and its upgrade panel; the design aspect and narrower
// screens keep CameraAdaptation's size and the camera's place.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "game/camera/level_view_fit.h"
#include "game/level/level_manager.h"
#include "tests/game/game_fixture.h"
#include "vcam/virtual_camera.h"

using namespace game;

namespace {

LevelViewBand Band() {
    LevelViewBand b;
    b.topInset = 294;
    b.bottomInset = 450;
    return b;
}

TEST(WideLevelView, FrameByScreenShapeAndLayout) {
    // The design band at 8.75: 17.5 world units tall, of which 294 / 1920 go to the top block
    // and 450 / 1920 to the panel, so it runs from -4.648 to 6.070.
    const engine::Bounds tall = engine::Bounds::FromMinMax({-5, -4.648f, -1}, {5, 6.070f, 1});
    const engine::Bounds small = engine::Bounds::FromMinMax({-2, -2, -1}, {2, 2, 1});
    struct Case {
        const char* name;
        glm::vec2 screen;
        engine::Bounds layout;
        float size;
        glm::vec2 centre;
    } cases[] = {
        {"9:16 keeps the design", {1080, 1920}, tall, 8.75f, {0, 0}},
        {"9:19.5 keeps CameraAdaptation's", {1080, 2340}, tall, 10.664f, {0, 0}},
        {"9:21 as well", {540, 1260}, tall, 11.484f, {0, 0}},
        // At 3:4 the UI scales by the height: the rows take the design's share of it, so the
        // design band shows at the design's size and place.
        {"3:4 fits the band's height", {1536, 2048}, tall, 8.75f, {0, 0}},
        {"3:4, a small layout: never below CameraAdaptation's",
         {600, 800},
         small,
         6.5625f,
         {0, -6.5625f * (450.0f - 294.0f) / 1920.0f}},
        {"no layout", {600, 800}, engine::Bounds{}, 6.5625f, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelViewBand band = Band();
        band.margin = 0;
        LevelViewFrame f = FitLevelView(band, c.layout, c.screen);
        EXPECT_NEAR(f.orthographicSize, c.size, 2e-3f);
        EXPECT_NEAR(f.centre.x, c.centre.x, 2e-3f);
        EXPECT_NEAR(f.centre.y, c.centre.y, 2e-2f);
    }
}

TEST(WideLevelView, TheBandMatchesTheHomeBarsRows) {
    // The fit's defaults name where the home bar's balances row ends and its upgrade panel
    // starts: a moved row must move them too.
    std::ifstream in(std::string(LINESWORD_FIXTURE_DIR) + "/../../assets/UI/GamePackage.json");
    ASSERT_TRUE(in);
    auto pkg = nlohmann::json::parse(in);
    float rowBottom = 0, panelTop = 0;
    for (auto& c : pkg["components"]["GameCom"]["children"]) {
        const std::string name = c["name"];
        if (name == "n0" || name == "n6" || name == "LvNumber_Text" || name == "Set_Btn") {
            float h = c.contains("h")
                          ? c["h"].get<float>()
                          : pkg["components"][c["src"].get<std::string>()]["size"][1].get<float>();
            rowBottom = std::max(rowBottom, c["y"].get<float>() + h);
        }
        if (c["name"] == "n7") panelTop = c["y"];
    }
    LevelViewFit fit;
    EXPECT_EQ(fit.topInset, rowBottom);
    EXPECT_EQ(fit.bottomInset, 1920 - panelTop);
}

// The booted game at a screen's shape: the level camera's lens and place once the level is up.
class LevelViewInGame : public test::GameFixture,
                        public ::testing::WithParamInterface<glm::ivec2> {};

TEST_P(LevelViewInGame, EveryLayoutPartInTheDesignBandStaysBetweenTheRows) {
    engine::Screen::SetResolution(GetParam().x, GetParam().y);
    Boot(40);
    engine::GameObject* cm0 = engine::GameObject::Find("CM/CM0");
    ASSERT_TRUE(cm0);
    auto* vc = cm0->GetComponent<vcam::VirtualCamera>();
    auto* fit = cm0->GetComponent<LevelViewFit>();
    ASSERT_TRUE(vc && fit);
    engine::Transform* layout = LevelManager::Instance().LevelPrefab.Get();
    ASSERT_TRUE(layout);
    const glm::vec2 screen(GetParam());
    const float size = vc->lens.orthographicSize, aspect = screen.x / screen.y;
    const glm::vec2 c(cm0->transform()->position());
    // The rows in world units: the UI scales by the smaller ratio to its 1080 x 1920 design.
    const float scale = std::min(screen.x / 1080, screen.y / 1920);
    const float top = c.y + size - 2 * size * fit->topInset * scale / screen.y;
    const float bottom = c.y - size + 2 * size * fit->bottomInset * scale / screen.y;
    const float designTop = 8.75f - 17.5f * 294 / 1920, designBottom = -8.75f + 17.5f * 450 / 1920;
    int seen = 0;
    for (engine::Renderer* r : layout->gameObject()->GetComponentsInChildren<engine::Renderer>()) {
        engine::Bounds b = r->worldBounds();
        if (b.empty() || b.min().y < designBottom || b.max().y > designTop ||
            std::abs(b.center.x) + b.extents.x > 4.92f)
            continue;  // out of the design band: the design screen does not promise it either
        ++seen;
        EXPECT_LE(b.max().y, top + 1e-3f) << r->gameObject()->name();
        EXPECT_GE(b.min().y, bottom - 1e-3f) << r->gameObject()->name();
        EXPECT_LE(std::abs(b.center.x - c.x) + b.extents.x, size * aspect + 1e-3f);
    }
    EXPECT_GT(seen, 5);
    if (aspect <= 9.0f / 16 + 1e-4f) {
        EXPECT_EQ(c, glm::vec2(0, 0));  // CameraAdaptation's frame, untouched
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LevelViewInGame,
                         ::testing::Values(glm::ivec2(540, 960), glm::ivec2(540, 1260),
                                           glm::ivec2(600, 800), glm::ivec2(1536, 2048)),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" +
                                    std::to_string(info.param.y);
                         });

}  // namespace
