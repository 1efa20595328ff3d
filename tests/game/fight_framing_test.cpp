// The fight cameras on the screens of today's phones and tablets: the fight view holds both
// fighters whole, each at least a third of the screen's height, inside the band the HUD's
// panels leave free; the sword view holds the blade, the hilt and both fighters whole and no
// gallery boss half in, half out; the flight keeps the boss and the track under it in view.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "game/camera/cm_cam_ctr.h"
#include "game/ui/framework/window_manager.h"
#include "game/ui/screens/fight_com.h"
#include "tests/game/fight_support.h"

namespace {

struct Shape {
    const char* name;
    int w, h;
};
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

// A rectangle on the screen, pixels from the bottom left.
struct Box {
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    void Add(glm::vec3 s) {
        x0 = std::min(x0, s.x), x1 = std::max(x1, s.x);
        y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
    }
    bool Inside(float w, float h) const { return x0 >= 0 && y0 >= 0 && x1 <= w && y1 <= h; }
    bool Outside(float w, float h) const { return x1 <= 0 || y1 <= 0 || x0 >= w || y0 >= h; }
};

// Every renderer under `t`, its world box's corners on the screen.
Box OnScreen(engine::Transform* t) {
    Box b;
    engine::Camera* cam = engine::Camera::main();
    for (engine::Renderer* r : t->gameObject()->GetComponentsInChildren<engine::Renderer>()) {
        engine::Bounds wb = r->worldBounds();
        if (wb.empty()) continue;
        for (int i = 0; i < 8; ++i) {
            glm::vec3 c(i & 1 ? wb.max().x : wb.min().x, i & 2 ? wb.max().y : wb.min().y,
                        i & 4 ? wb.max().z : wb.min().z);
            b.Add(cam->WorldToScreenPoint(c));
        }
    }
    return b;
}

// From the feet to the top of the head, in pixels on the screen.
float StandingHeight(engine::Transform* fighter) {
    engine::Camera* cam = engine::Camera::main();
    engine::Transform* head = fighter->Find("Hips/Spine/Chest/Head/Mesh");
    auto* r = head ? head->gameObject()->GetComponent<engine::Renderer>() : nullptr;
    if (!r) return 0;
    glm::vec3 top = r->worldBounds().center + glm::vec3(0, r->worldBounds().extents.y, 0);
    return cam->WorldToScreenPoint(top).y - cam->WorldToScreenPoint(fighter->position()).y;
}

class FightFraming : public test::FightFixture, public ::testing::WithParamInterface<Shape> {
  protected:
    void SetUp() override {
        FightFixture::SetUp();
        engine::Screen::SetResolution(GetParam().w, GetParam().h);
    }
    float W() const { return float(GetParam().w); }
    float H() const { return float(GetParam().h); }
    // Pixels from the bottom left of a HUD panel's edge: its top edge, or its bottom edge.
    float PanelEdge(uikit::GObject* o, bool topEdge) {
        glm::vec2 p = o->LocalToGlobal({0, topEdge ? 0 : o->height()});
        return H() - p.y;
    }
};

TEST_P(FightFraming, TheFightViewHoldsBothFightersLargeBetweenThePanels) {
    StartFight(1);
    RunSeconds(1.0f);  // the blend to the fight view and the HUD's opening
    auto* hud =
        dynamic_cast<game::FightCom*>(game::WindowManager::Instance().GetWndByResName("FightCom"));
    ASSERT_TRUE(hud && hud->BossCom.Get() && hud->PlayerCom.Get());
    const float bandTop = PanelEdge(hud->BossCom.Get(), false);
    const float bandBottom = PanelEdge(hud->PlayerCom.Get(), true);
    Box both;
    for (engine::Transform* f : {lm().Player.Get(), lm().Boss.Get()}) {
        ASSERT_TRUE(f);
        SCOPED_TRACE(f->gameObject()->name());
        Box b = OnScreen(f);
        EXPECT_TRUE(b.Inside(W(), H())) << b.x0 << " " << b.y0 << " " << b.x1 << " " << b.y1;
        EXPECT_GE(StandingHeight(f), H() / 3.0f);
        // Feet and heads between the boss's panel and the player's.
        EXPECT_GE(f->position().y, 0);
        EXPECT_GE(engine::Camera::main()->WorldToScreenPoint(f->position()).y, bandBottom);
        both.Add({b.x0, b.y0, 0});
        both.Add({b.x1, b.y1, 0});
    }
    EXPECT_LE(both.y1, bandTop + 0.1f * H());  // a raised sword may reach a little higher
    // The pair stands in the band's middle.
    const float mid = (bandTop + bandBottom) * 0.5f;
    EXPECT_NEAR((both.y0 + both.y1) * 0.5f, mid, 0.1f * H());
}

TEST_P(FightFraming, TheSwordViewHoldsThePartsAndTheFightersWhole) {
    BootOn(1);
    game::CMCamCtr* rig = game::CMCamCtr::Instance.Get();
    ASSERT_TRUE(rig);
    rig->SetBrainBlend(0);
    rig->SetAnyCamActive(1);
    engine.RunFrames(2);
    for (engine::Transform* t :
         {lm().JsPrefab.Get(), lm().JbPrefab.Get(), lm().Player.Get(), lm().Boss.Get()}) {
        ASSERT_TRUE(t);
        SCOPED_TRACE(t->gameObject()->name());
        Box b = OnScreen(t);
        EXPECT_TRUE(b.Inside(W(), H())) << b.x0 << " " << b.y0 << " " << b.x1 << " " << b.y1;
    }
    engine::Transform* gallery = engine::GameObject::Find("IdelBoss")->transform();
    ASSERT_GE(gallery->childCount(), 1);
    for (int i = 0; i < gallery->childCount(); ++i) {
        Box b = OnScreen(gallery->GetChild(i));
        EXPECT_TRUE(b.Inside(W(), H()) || b.Outside(W(), H())) << "gallery boss " << i;
    }
}

TEST_P(FightFraming, TheFlightKeepsTheBossAndTheTrackUnderItInView) {
    StartFight(1);
    RunSeconds(1.0f);
    boss()->hp = 1;
    Touch();
    engine::Transform* track = engine::GameObject::Find("Fight/jiesuan")->transform();
    int flying = 0;
    for (int f = 0; f < 600 && !record().ended; ++f) {
        engine.RunFrames(1);
        if (boss()->curAnimState != "Falling_Back") continue;
        ++flying;
        const glm::vec3 at = boss()->transform()->position();
        Box bb = OnScreen(boss()->transform());
        EXPECT_TRUE(bb.Inside(W(), H())) << "frame " << f << " " << bb.x0 << " " << bb.y0 << " "
                                         << bb.x1 << " " << bb.y1 << " z " << at.z;
        // The tile the boss is over (or the first, before it reaches the track).
        int k = std::clamp(int(std::lround((at.z - track->GetChild(0)->position().z) / 1.2f)), 0,
                           track->childCount() - 1);
        glm::vec3 s = engine::Camera::main()->WorldToScreenPoint(track->GetChild(k)->position());
        EXPECT_TRUE(s.x > 0 && s.x < W() && s.y > 0 && s.y < H()) << "tile " << k;
    }
    EXPECT_GT(flying, 5);
    ASSERT_TRUE(record().ended);
    // Landed: the boss and the tile it lies on are in view.
    RunSeconds(0.5f);
    EXPECT_TRUE(OnScreen(boss()->transform()).Inside(W(), H()));
}

INSTANTIATE_TEST_SUITE_P(Screens, FightFraming,
                         ::testing::Values(Shape{"9x16", 540, 960}, Shape{"9x19_5", 540, 1170},
                                           Shape{"3x4", 600, 800}, Shape{"9x21", 1080, 2520}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
