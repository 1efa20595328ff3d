/*
 * Checks that installing the rope module makes its component types known to the ComponentRegistry
 * by name, and that a component added through such an entry takes its field values from JSON.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/core.h"
#include "engine/core/json_fields.h"
#include "rope/install.h"
#include "rope/rope.h"
#include "rope/rope_solver.h"

using namespace engine;

TEST(InstallRope, RegistersTypesAndFields) {
    rope::InstallRope();
    rope::InstallRope();  // idempotent
    Engine e;
    auto* g = GameObject::Create("Solver");
    g->SetActive(false);
    auto* type = ComponentRegistry::Get().Find("RopeSolver");
    ASSERT_NE(type, nullptr);
    auto* c = type->add(*g);
    FieldContext ctx;
    // Gravity and iterations end up in the solver's parameters, while "collisions" sets the
    // enabled flag of collisionConstraintParameters.
    Json j = {
        {"type", "RopeSolver"}, {"gravity", {0, -5, 0}}, {"iterations", 12}, {"collisions", true}};
    EXPECT_TRUE(ComponentRegistry::Get().ReadFields(*type, *c, j, ctx));
    // The cast is unchecked, so it relies on the "RopeSolver" entry building a rope::RopeSolver.
    auto* s = static_cast<rope::RopeSolver*>(c);
    EXPECT_EQ(s->parameters.gravity, Vec3(0, -5, 0));
    EXPECT_EQ(s->parameters.iterations, 12);
    EXPECT_TRUE(s->collisionConstraintParameters.enabled);
    for (const char* name :
         {"Rope", "ParticleAttachment", "RopeRenderer", "RopeRigidbody", "RopeCollider"})
        EXPECT_NE(ComponentRegistry::Get().Find(name), nullptr) << name;
}
