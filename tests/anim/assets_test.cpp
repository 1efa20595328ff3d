/*
 * Checks how animation assets are read: which key forms a clip accepts, what a controller takes
 * from its clips, and which broken files are refused. The good cases look into the loaded objects.
 * The bad ones are loaded by path and need both a null result and a new problem in the log.
 */
#include <gtest/gtest.h>

#include "engine/core/json_fields.h"
#include "tests/anim/anim_env.h"

using namespace engine;

namespace {

class AnimAssets : public test::AnimTest {};

TEST_F(AnimAssets, ClipKeysInBothFormsAndDefaultLength) {
    std::string error;
    auto clip = AnimationClip::FromJson(Json::parse(R"({"curves": [
        {"path": "A", "position": [{"t": 0.8, "v": [0, 8, 0]}, [0.2, 0, 2, 0]]}]})"),
                                        "c", error);
    ASSERT_NE(clip, nullptr) << error;
    // No length is given, so it comes from the latest key, 0.8 s, though that key is written
    // first.
    EXPECT_EQ(clip->length, 0.8f);
    EXPECT_FALSE(clip->loop);
    const auto& keys = clip->curves[0].position;
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].time, 0.2f);  // sorted
    EXPECT_EQ(AnimationClip::Sample(keys, 0.0f), Vec3(0, 2, 0));
    // Between keys the value is linear: 0.5 s is half-way from 0.2 to 0.8, so y is half-way from 2
    // to 8.
    EXPECT_EQ(AnimationClip::Sample(keys, 0.5f), Vec3(0, 5, 0));
    EXPECT_EQ(AnimationClip::Sample(keys, 9.0f), Vec3(0, 8, 0));
}

TEST_F(AnimAssets, ControllerLoadsWithItsClips) {
    auto ctrl = Resources::Load<AnimatorController>("Anim/man");
    ASSERT_NE(ctrl, nullptr);
    ASSERT_EQ(ctrl->states.size(), 3u);
    EXPECT_EQ(ctrl->states[size_t(ctrl->defaultState)].name, "idel");
    int attack = ctrl->FindState("Attack_danji");
    ASSERT_GE(attack, 0);
    EXPECT_EQ(ctrl->states[size_t(attack)].speed, 2.0f);
    // Compares pointers: loading the same path again must give the clip the controller already
    // holds.
    EXPECT_EQ(ctrl->states[size_t(attack)].clip, Resources::Load<AnimationClip>("Anim/man_attack"));
    EXPECT_TRUE(ctrl->states[0].loop);  // from the clip
    EXPECT_EQ(ctrl->states[2].clip, nullptr);
}

class BadAsset : public test::AnimTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BadAsset, IsRefusedWithALogLine) {
    std::string path = GetParam();
    int before = Log::ProblemCount();
    // The file name picks the loader, so a broken clip needs clip_ in its name or it is read as a
    // controller.
    bool isClip = path.find("clip_") != std::string::npos;
    bool loaded = isClip ? Resources::Load<AnimationClip>(path) != nullptr
                         : Resources::Load<AnimatorController>(path) != nullptr;
    EXPECT_FALSE(loaded);
    EXPECT_GT(Log::ProblemCount(), before);
}

INSTANTIATE_TEST_SUITE_P(Files, BadAsset,
                         ::testing::Values("Anim/dup_states", "Anim/bad_default", "Anim/bad_event",
                                           "Anim/bad_inline_key", "Anim/truncated",
                                           "Anim/no_states", "Anim/missing_file",
                                           "Anim/clip_negative_length", "Anim/clip_bad_path",
                                           "Anim/clip_negative_time", "Anim/clip_number_overflow"),
                         [](const auto& info) {
                             std::string n = info.param;
                             // Test names may hold only letters, digits and underscores, so the
                             // folder and slash are cut off: Anim/dup_states becomes dup_states.
                             return n.substr(n.find('/') + 1);
                         });

}  // namespace
