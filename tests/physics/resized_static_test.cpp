// A static box whose size changes every frame (a growing fan) is rebuilt in Bullet each time;
// the contact with what rests on it must read as one continuous Stay, not Exit / Enter.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "physics_test_util.h"

using namespace ptest;

namespace {

struct GrowCase {
    const char* name;
    bool boxBody;  // a dynamic box (four contact points) instead of a ball
    bool destroy;  // the body leaves by Destroy; otherwise it is flung off the fan
};

void PrintTo(const GrowCase& c, std::ostream* os) {
    *os << c.name;
}

class GrowingFan : public ::testing::TestWithParam<GrowCase> {};

TEST_P(GrowingFan, KeepsStayWhileResizedAndExitsWhenTheBodyLeaves) {
    const GrowCase& c = GetParam();
    Env env;
    auto& log = env.log;
    GameObject* fan = StaticBox("fan", Vec3(0, -0.5f, 0), Vec3(3, 1, 3));
    auto* box = fan->GetComponent<engine::BoxCollider>();
    auto* rec = fan->AddComponent<Recorder>();
    rec->label = "fan";
    rec->log = &log;
    rec->stays = true;
    GameObject* body = nullptr;
    if (c.boxBody) {
        body = GameObject::Create("body");
        body->transform()->SetPosition(Vec3(0, 0.25f, 0));
        body->AddComponent<engine::BoxCollider>()->SetSize(Vec3(0.5f));
        body->AddComponent<engine::Rigidbody>()->SetMass(2.0f);
    } else {
        body = Ball("body", Vec3(0, 0.25f, 0), 0.25f);
    }
    env.Step(10);  // settled on the fan
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "fan.CollisionEnter:body");

    // Grow the fan's height every frame, centred, so its top rises under the body.
    log.clear();
    const int frames = 100;
    for (int i = 0; i < frames; ++i) {
        box->SetSize(box->size() + Vec3(0, 0.004f, 0));
        env.Step();
    }
    EXPECT_EQ(std::count(log.begin(), log.end(), "fan.CollisionStay:body"), frames);
    EXPECT_EQ(log.size(), size_t(frames)) << "an Exit or Enter among the Stays";
    const float top = -0.5f + 0.5f * box->size().y;
    EXPECT_GT(top, 0.19f);
    EXPECT_NEAR(body->transform()->position().y, top + 0.25f, 0.03f);  // carried up, resting

    // The body leaves while the fan keeps growing: one Exit, then nothing.
    log.clear();
    if (c.destroy)
        engine::Destroy(body);
    else
        Body(body)->SetVelocity(Vec3(0, 8, 0));
    for (int i = 0; i < 20; ++i) {
        box->SetSize(box->size() + Vec3(0, 0.004f, 0));
        env.Step();
    }
    // Flung off, it may still touch in the step it leaves (contacts are read before it moves).
    auto exit = std::find(log.begin(), log.end(), "fan.CollisionExit:body");
    ASSERT_NE(exit, log.end()) << "no Exit";
    EXPECT_LE(exit - log.begin(), c.destroy ? 0 : 1);
    EXPECT_TRUE(
        std::all_of(log.begin(), exit, [](auto& e) { return e == "fan.CollisionStay:body"; }));
    EXPECT_EQ(log.end() - exit, 1) << "events after the Exit";
}

INSTANTIATE_TEST_SUITE_P(Cases, GrowingFan,
                         ::testing::Values(GrowCase{"BallDestroyed", false, true},
                                           GrowCase{"BallFlungOff", false, false},
                                           GrowCase{"BoxDestroyed", true, true},
                                           GrowCase{"BoxFlungOff", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
