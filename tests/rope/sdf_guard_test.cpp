/*
 * Runs SdfGuard against a bare Bullet world in which a soft rope touches a box. Stepping the world
 * fills Bullet's sparse distance cache, and the guard is then asked three times whether a shape
 * has changed: at first sight, unchanged, and after being resized in place.
 */
#include <gtest/gtest.h>

#include <memory>

#include <BulletSoftBody/btSoftBodyHelpers.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include "rope/sdf_guard.h"

// A shape that changes in place (same address, new geometry) loses its cached distance cells;
// an unchanged one keeps them.
TEST(SdfGuard, DropsCellsOfAShapeThatChangedInPlace) {
    btSoftBodyRigidBodyCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    // The rope and the guard both use this one object, so they work on the same cache.
    btSoftBodyWorldInfo& info = world.getWorldInfo();
    btBoxShape shape(btVector3(2, 0.5f, 2));
    btCollisionObject box;
    box.setCollisionShape(&shape);
    btTransform t;
    t.setIdentity();
    t.setOrigin(btVector3(0, -0.5f, 0));
    box.setWorldTransform(t);
    world.addCollisionObject(&box);
    // The box top is at y = 0 and the rope starts at 0.05, inside the 0.1 margin set below, so
    // contact checks sample the box and create cells.
    std::unique_ptr<btSoftBody> rope(btSoftBodyHelpers::CreateRope(info, btVector3(-1, 0.05f, 0),
                                                                   btVector3(1, 0.05f, 0), 18, 0));
    rope->getCollisionShape()->setMargin(0.1f);
    world.addSoftBody(rope.get());
    // Zero substeps makes Bullet advance by exactly the time given.
    for (int i = 0; i < 5; ++i) world.stepSimulation(0.02f, 0, 0.02f);

    rope::detail::SdfGuard guard;
    std::vector<const btCollisionObject*> ours{rope.get()};
    EXPECT_EQ(guard.Check(world, info, ours), 0);  // first sight
    int cells = info.m_sparsesdf.ncells;
    // With an empty cache the later checks would pass without showing anything.
    ASSERT_GT(cells, 0);
    EXPECT_EQ(guard.Check(world, info, ours), 0);  // unchanged
    shape.setLocalScaling(btVector3(1, 2, 1));
    EXPECT_EQ(guard.Check(world, info, ours), 1);
    // The box's cells are gone from the cache (only the box was ever evaluated).
    int left = 0;
    // Every hash bucket holds a linked list of cells, so the count walks each chain.
    for (int i = 0; i < info.m_sparsesdf.cells.size(); ++i)
        for (auto* c = info.m_sparsesdf.cells[i]; c; c = c->next) ++left;
    EXPECT_EQ(left, 0);
    // The world keeps raw pointers, and the rope is destroyed before the world is, so both objects
    // are taken out first.
    world.removeSoftBody(rope.get());
    world.removeCollisionObject(&box);
}
