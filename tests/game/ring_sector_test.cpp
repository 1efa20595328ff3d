/*
 * Checks the flat ring mesh that BuildRingSector makes and the MeshLine script that shows it. A
 * table of RingCase rows drives one parameterised test of counts, sampled positions and triangle
 * order, and two plain tests cover the segment cap and the texture coordinates. The last test goes
 * through the engine instead: it injects Space key events, runs frames and looks at the mesh that
 * turns up on the scene object.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"
#include "game/drawing/mesh_line.h"
#include "tests/game/game_fixture.h"

namespace {

using game::BuildRingSector;
using glm::vec3;

// One sampled vertex. Even indices lie on the outer edge and odd ones on the inner edge, so pair k
// sits at 2k and 2k + 1.
struct VertexAt {
    size_t index;
    vec3 position;
};
// The arguments of one call and what must come of it. With n segments after clamping there are 2(n
// + 1) vertices and 6n indices, so 60 segments give 122 and 360. Only the vertices listed in at
// are compared.
struct RingCase {
    const char* name;
    float radius, inner, start, angle;
    int segments;
    size_t vertices, indices;
    std::vector<VertexAt> at;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of its raw bytes.
void PrintTo(const RingCase& c, std::ostream* os) {
    *os << c.name;
}

class RingSector : public ::testing::TestWithParam<RingCase> {};

TEST_P(RingSector, HasItsVertexPairsFromOneEndToTheOther) {
    const RingCase& c = GetParam();
    auto mesh = BuildRingSector(c.radius, c.inner, c.start, c.angle, c.segments);
    // Fatal, because the samples below index straight into this array.
    ASSERT_EQ(mesh->vertices().size(), c.vertices);
    const std::vector<uint32_t> tris = mesh->triangles();
    ASSERT_EQ(tris.size(), c.indices);
    for (const VertexAt& v : c.at) {
        vec3 got = mesh->vertices()[v.index];
        EXPECT_NEAR(glm::distance(got, v.position), 0.0f, 1e-4f)
            << "vertex " << v.index << " at (" << got.x << ", " << got.y << ", " << got.z << ")";
    }
    // Two triangles per quad: (outer k, inner k+1, inner k), (outer k+1, inner k+1, outer k).
    EXPECT_EQ(std::vector<uint32_t>(tris.begin(), tris.begin() + 6),
              (std::vector<uint32_t>{0, 3, 1, 2, 3, 0}));
    // The last index is the outer vertex of the last quad's first pair, 2(n - 1). With 2n + 2
    // vertices that is the count less 4, for example 118 of 122.
    EXPECT_EQ(tris.back(), uint32_t(c.vertices - 4));
    for (glm::vec2 uv : mesh->uv()) EXPECT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y));
}

const float kS60 = 6 * std::sqrt(3.0f) / 2;  // 6 sin 60°
// The lambda at the end makes each row's name part of the test name, so names must be unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RingSector,
    ::testing::Values(
        // The defaults: a full ring whose first and last pairs coincide.
        RingCase{"full_ring",
                 6,
                 3,
                 0,
                 360,
                 60,
                 122,
                 360,
                 {{0, {6, 0, 0}},
                  {1, {3, 0, 0}},
                  {120, {6, 0, 0}},
                  {121, {3, 0, 0}},
                  {30, {0, 0, -6}},
                  {60, {-6, 0, 0}}}},
        RingCase{
            "quarter_from_90_down_to_0",
            6,
            3,
            0,
            90,
            3,
            8,
            18,
            {{0, {0, 0, 6}}, {1, {0, 0, 3}}, {2, {3, 0, kS60}}, {6, {6, 0, 0}}, {7, {3, 0, 0}}}},
        // angleDegree below startAngle: the pairs run the other way, up from 0 to 90.
        RingCase{
            "reversed", 6, 3, 90, 0, 2, 6, 12, {{0, {6, 0, 0}}, {4, {0, 0, 6}}, {5, {0, 0, 3}}}},
        RingCase{"disc_sector",
                 6,
                 0,
                 0,
                 180,
                 4,
                 10,
                 24,
                 {{1, {0, 0, 0}}, {5, {0, 0, 0}}, {9, {0, 0, 0}}, {4, {0, 0, 6}}}},
        // Bad counts and radii are clamped rather than giving no mesh or NaN coordinates.
        RingCase{"no_segments", 6, 3, 0, 90, 0, 4, 6, {{0, {0, 0, 6}}, {2, {6, 0, 0}}}},
        RingCase{"negative_segments", 6, 3, 0, 90, -5, 4, 6, {{3, {3, 0, 0}}}},
        RingCase{"zero_radius", 0, 0, 0, 90, 2, 6, 12, {{0, {0, 0, 1e-4f}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RingSectorLimits, AHugeSegmentCountIsCapped) {
    // Without the cap this would ask for 2 * 2^30 + 2 vertices, a number that no longer fits a
    // 32-bit int.
    auto mesh = BuildRingSector(6, 3, 0, 360, 1 << 30);
    EXPECT_EQ(mesh->vertices().size(), size_t(2 * game::kMaxRingSegments + 2));
}

TEST(RingSectorLimits, TextureCoordinatesMapTheOuterCircleOntoTheUnitSquare) {
    auto mesh = BuildRingSector(6, 3, 0, 90, 1);  // pairs at 90° and 0°
    ASSERT_EQ(mesh->uv().size(), 4u);
    // Positions are scaled by the outer diameter and moved to the middle: z = 6 gives 0.5 + 6 / 12
    // = 1, and the inner z = 3 gives 0.75.
    EXPECT_NEAR(glm::distance(mesh->uv()[0], glm::vec2(0.5f, 1.0f)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(mesh->uv()[1], glm::vec2(0.5f, 0.75f)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(mesh->uv()[2], glm::vec2(1.0f, 0.5f)), 0, 1e-5f);
}

class MeshLineScript : public test::GameFixture {};

TEST_F(MeshLineScript, SpaceBuildsTheRingOnItsOwnObjectAndAgainReplacesIt) {
    auto* line = engine::GameObject::Create("MeshLine")->AddComponent<game::MeshLine>();
    engine.RunFrames(1);
    engine::GameObject* shown = engine::GameObject::Find("yuanhuan");
    ASSERT_TRUE(shown);
    auto* filter = shown->GetComponent<engine::MeshFilter>();
    ASSERT_TRUE(filter && shown->GetComponent<engine::MeshRenderer>());
    EXPECT_FALSE(filter->mesh());  // nothing until the key

    // Down and up each get a frame of their own, so a second call is a new key press and not a key
    // still held.
    auto press = [&] {
        engine::Input::Get().Inject(
            engine::InputEvent::KeyEvent(engine::InputEventType::KeyDown, engine::KeyCode::Space));
        engine.RunFrames(1);
        engine::Input::Get().Inject(
            engine::InputEvent::KeyEvent(engine::InputEventType::KeyUp, engine::KeyCode::Space));
        engine.RunFrames(1);
    };
    press();
    ASSERT_TRUE(filter->mesh());
    auto first = filter->mesh();
    EXPECT_EQ(first->vertices().size(), 122u);
    auto material = shown->GetComponent<engine::MeshRenderer>()->sharedMaterial();
    ASSERT_TRUE(material);
    EXPECT_EQ(material->shader, "Unlit/Color");
    EXPECT_EQ(material->color(), engine::Color(0.5f, 0.5f, 0.5f, 1));

    // The new count takes effect at the next press: 4 segments make 5 pairs, hence 10 vertices.
    line->Segments = 4;
    press();
    EXPECT_NE(filter->mesh(), first);
    EXPECT_EQ(filter->mesh()->vertices().size(), 10u);
}

}  // namespace
