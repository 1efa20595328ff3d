/*
 * Exercises vcam's registration through the shared component registry: types are looked up by
 * name, added through the registry's own add function and filled from JSON, then the C++ members
 * are compared with the input.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/core.h"
#include "engine/core/json_fields.h"
#include "vcam/camera_brain.h"
#include "vcam/install.h"
#include "vcam/virtual_camera.h"

using namespace engine;

TEST(InstallVcam, RegistersTypesAndFields) {
    vcam::InstallVcam();
    vcam::InstallVcam();  // idempotent
    Engine e;
    auto* g = GameObject::Create("Cam");
    g->SetActive(false);
    auto& reg = ComponentRegistry::Get();
    FieldContext ctx;

    auto* camType = reg.Find("VirtualCamera");
    ASSERT_NE(camType, nullptr);
    // The cast is unchecked, so it relies on the name being registered for exactly this class.
    auto* cam = static_cast<vcam::VirtualCamera*>(camType->add(*g));
    Json cj = {{"priority", 20},
               {"orthographicSize", 8.75},
               {"positionDamping", 0.5},
               {"followOffset", {0, 1, -10}}};
    EXPECT_TRUE(reg.ReadFields(*camType, *cam, cj, ctx));
    EXPECT_EQ(cam->priority, 20);
    // The JSON key is flat while the member sits inside lens, so this covers the mapping as well
    // as the parsing.
    EXPECT_FLOAT_EQ(cam->lens.orthographicSize, 8.75f);
    EXPECT_FLOAT_EQ(cam->positionDamping, 0.5f);
    EXPECT_EQ(cam->followOffset, Vec3(0, 1, -10));

    auto* brainType = reg.Find("CameraBrain");
    ASSERT_NE(brainType, nullptr);
    auto* brain = static_cast<vcam::CameraBrain*>(brainType->add(*g));
    Json bj = {{"defaultBlendTime", 0.5}, {"defaultBlendStyle", 4}};
    EXPECT_TRUE(reg.ReadFields(*brainType, *brain, bj, ctx));
    EXPECT_FLOAT_EQ(brain->defaultBlend.time, 0.5f);
    // Pins the enum's number: style 4 in stored JSON has to arrive as Linear.
    EXPECT_EQ(brain->defaultBlend.style, vcam::BlendStyle::Linear);

    EXPECT_NE(reg.Find("ImpulseSource"), nullptr);
    EXPECT_NE(reg.Find("ImpulseListener"), nullptr);
}
