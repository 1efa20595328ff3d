/*
 * Checks how a rope becomes a drawn tube: SmoothPath adds points between the particles, and
 * RopeRenderer puts a mesh built around the rope into the object's MeshFilter. The renderer tests
 * call Rebuild themselves, because a headless frame does not build the mesh.
 */
#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "rope/rope_renderer.h"
#include "rope/tube_path.h"
#include "tests/rope/rope_env.h"

using namespace engine;
using namespace ropetest;

TEST(TubePath, PassesThroughEveryPoint) {
    std::vector<Vec3> pts{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    auto path = rope::SmoothPath(pts, 3);
    // Three spans each give their start point plus three added ones, and the end point closes the
    // path: 13 in all. Original point i therefore sits at index i * 4, and it must match exactly.
    ASSERT_EQ(path.size(), 3u * 4u + 1u);
    for (size_t i = 0; i < pts.size(); ++i) EXPECT_EQ(path[i * 4], pts[i]);
}

TEST(TubePath, DropsDuplicatesAndKeepsShortPaths) {
    std::vector<Vec3> pts{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}};
    // Dropping the repeat leaves two points, and a path that short gets no extra points even when
    // four per span are asked for.
    EXPECT_EQ(rope::SmoothPath(pts, 4).size(), 2u);
    EXPECT_TRUE(rope::SmoothPath({}, 2).empty());
    EXPECT_EQ(rope::SmoothPath(pts, 0).size(), 2u);
}

TEST(RopeRenderer, TubeFollowsTheParticlesInLocalSpace) {
    Engine e;
    auto* solver = MakeSolver();
    // The rope is placed away from the origin so that world coordinates in the mesh would show up
    // in the bounds below.
    auto* r = MakeRope(solver, {2, 0, 0});
    r->gameObject()->AddComponent<MeshFilter>();
    r->gameObject()->AddComponent<MeshRenderer>();
    auto* rr = r->gameObject()->AddComponent<rope::RopeRenderer>();
    auto bp = Blueprint({{0, 0, 0}, {1, 0, 0}});
    r->SetBlueprint(bp);
    Attach(r, r->transform(), bp->groups().front());
    Attach(r, r->transform(), bp->groups().back());
    e.Frame(0.02);
    // Headless frames draw nothing, so they leave the tube unbuilt; asking builds it.
    EXPECT_FALSE(r->gameObject()->GetComponent<MeshFilter>()->mesh());
    rr->Rebuild();
    auto mesh = r->gameObject()->GetComponent<MeshFilter>()->mesh();
    ASSERT_TRUE(mesh);
    ASSERT_FALSE(mesh->vertices().empty());
    Bounds b = mesh->bounds();
    EXPECT_NEAR(b.min().x, 0.0f, 0.02f);  // local: the rope object sits at x = 2
    EXPECT_NEAR(b.max().x, 1.0f, 0.02f);
    EXPECT_NEAR(b.size().y, 0.2f, 0.05f);  // radius 0.1
    // Still rope: the mesh is not rebuilt.
    auto before = mesh;
    // No time passes, so the particles stay where they are and Rebuild must leave the same mesh
    // object in place.
    e.Frame(0.0);
    rr->Rebuild();
    EXPECT_EQ(r->gameObject()->GetComponent<MeshFilter>()->mesh(), before);
}

TEST(RopeRenderer, EmptyRopeDrawsNothingAndMissingFilterLogsOnce) {
    Engine e;
    auto* solver = MakeSolver();
    auto* r = MakeRope(solver, {0, 0, 0});
    auto* rr = r->gameObject()->AddComponent<rope::RopeRenderer>();
    // One frame and two rebuilds run without a MeshFilter, yet only one problem may be counted.
    int problems = Log::ProblemCount();
    e.Frame(0.01);
    rr->Rebuild();
    rr->Rebuild();
    EXPECT_EQ(Log::ProblemCount(), problems + 1);
    r->gameObject()->AddComponent<MeshFilter>();
    rr->Rebuild();
    auto mesh = r->gameObject()->GetComponent<MeshFilter>()->mesh();
    ASSERT_TRUE(mesh);
    // With a filter present, a rope without a blueprint gets a mesh with no vertices rather than
    // no mesh.
    EXPECT_TRUE(mesh->vertices().empty());
}
