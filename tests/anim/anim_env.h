/*
 * Builds the fixture the animator tests share. SetUp points the resource root at the test assets
 * and starts an engine; a test then makes the figure, switches states and steps frames before it
 * reads poses or state times. The numbers those tests expect rest on a frame of 0.01 s.
 */
#pragma once
// A headless engine with the animator installed, resources from tests/fixtures/anim, and a
// small fighter: "man" > "Body" > "ArmL", animated by the "Anim/man" controller.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/animator_system.h"
#include "engine/anim/install_anim.h"
#include "engine/core/core.h"
#include "engine/core/json_fields.h"

namespace test {

// Answers the animator's event messages by counting them.
class EventCounter : public engine::Script {
  public:
    ENGINE_COMPONENT(EventCounter)
    int strikes = 0;
    void Awake() override {
        OnMessage("OnStrike", [this](const std::string&) { ++strikes; });
    }
};

class AnimTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(std::filesystem::path(LINESWORD_FIXTURE_DIR) / "anim" /
                                   "Resources");
        engine_ = std::make_unique<engine::Engine>();
        engine::InstallAnim();
    }
    void TearDown() override {
        // Reset here, while the fixture root is still set; left to the destructor, the engine
        // would go down after the root was put back.
        engine_.reset();
        engine::Resources::SetRoot(savedRoot_);
    }

    engine::GameObject* MakeMan(const std::string& controller = "Anim/man") {
        using namespace engine;
        GameObject* man = GameObject::Create("man");
        GameObject* body = GameObject::Create("Body", man->transform());
        GameObject::Create("ArmL", body->transform());
        auto* a = man->AddComponent<Animator>();
        a->controller = Resources::Load<AnimatorController>(controller);
        return man;
    }
    engine::Transform* Bone(engine::GameObject* man, const char* path) {
        return man->transform()->Find(path);
    }
    // A newly entered state spends its first frame at its start, so n frames advance it n - 1
    // steps: 26 frames give 0.25 s.
    void Frames(int n) { engine_->RunFrames(n); }

    std::unique_ptr<engine::Engine> engine_;
    std::filesystem::path savedRoot_;
};

// A controller from inline JSON text.
inline std::shared_ptr<engine::AnimatorController> Controller(const char* text) {
    std::string error;
    auto c = engine::AnimatorController::FromJson(engine::Json::parse(text), "inline", error);
    // A refused text fails the test without stopping it, prints the loader's reason, and leaves
    // the caller with null.
    EXPECT_NE(c, nullptr) << error;
    return c;
}

}  // namespace test
