// Relations: children pinned to their parent's edges or centre, keeping or stretching their
// size, follow the parent's resizes: by code, by a full-screen pane on a screen change, and
// inside package components.
#include <gtest/gtest.h>

#include "ui_test_env.h"
#include "uikit/controller.h"
#include "uikit/relation.h"

namespace uitest {
namespace {

using namespace uikit;

using P = RelationPin;

::testing::AssertionResult Near(Rect a, Rect b, float tol = 0.01f) {
    // Each field is checked against the tolerance by itself. Near is for boxes whose parent size
    // comes from a screen scale; boxes worked out from whole sizes are compared exactly.
    if (std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol && std::abs(a.w - b.w) <= tol &&
        std::abs(a.h - b.h) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "{" << a.x << ", " << a.y << ", " << a.w << ", " << a.h << "} is not {" << b.x << ", "
           << b.y << ", " << b.w << ", " << b.h << "}";
}

// One row of the table: `relation` holds the horizontal pin first and the vertical pin second, and
// each axis is worked out from its own growth, `to` minus `from`.
struct FollowCase {
    const char* name;
    Relation relation;
    Rect box;
    Vec2 from, to;  // the parent's size before and after
    Rect expect;
};

// GoogleTest finds this overload through the type's namespace, so it must stay beside FollowCase;
// without it a failing row would be printed as raw bytes.
void PrintTo(const FollowCase& c, std::ostream* os) {
    *os << c.name;
}

class FollowParentTable : public ::testing::TestWithParam<FollowCase> {};

TEST_P(FollowParentTable, GivesTheBox) {
    const FollowCase& c = GetParam();
    EXPECT_EQ(FollowParent(c.relation, c.box, c.from, c.to), c.expect);
}

const Rect kBox{100, 50, 40, 20};

// Most rows grow the parent by 200 on each axis. From kBox, Center gives x = 100 + 200 / 2 = 200,
// End gives 100 + 200 = 300, and Stretch keeps x and gives a width of 40 + 200 = 240. When the
// parent shrinks from 400 to 300, a stretched width would be 40 - 100 = -60 and is held at 0, with
// the position unchanged.
INSTANTIATE_TEST_SUITE_P(
    Relations, FollowParentTable,
    ::testing::Values(
        // Keeping the size: the pinned edge or centre keeps its distance.
        FollowCase{
            "left top keeps its place", {P::Start, P::Start}, kBox, {400, 300}, {600, 500}, kBox},
        FollowCase{"centre moves half the growth",
                   {P::Center, P::Start},
                   kBox,
                   {400, 300},
                   {600, 500},
                   {200, 50, 40, 20}},
        FollowCase{"right moves the whole growth",
                   {P::End, P::Start},
                   kBox,
                   {400, 300},
                   {600, 500},
                   {300, 50, 40, 20}},
        FollowCase{"middle moves half the growth",
                   {P::Start, P::Center},
                   kBox,
                   {400, 300},
                   {600, 500},
                   {100, 150, 40, 20}},
        FollowCase{"bottom moves the whole growth",
                   {P::Start, P::End},
                   kBox,
                   {400, 300},
                   {600, 500},
                   {100, 250, 40, 20}},
        FollowCase{"centre and bottom together",
                   {P::Center, P::End},
                   kBox,
                   {1080, 1920},
                   {1440, 2340},
                   {280, 470, 40, 20}},
        // Stretching: both edges keep their distances, the size takes the growth.
        FollowCase{"stretched across",
                   {P::Stretch, P::Start},
                   kBox,
                   {400, 300},
                   {600, 500},
                   {100, 50, 240, 20}},
        FollowCase{"stretched down",
                   {P::Start, P::Stretch},
                   kBox,
                   {400, 300},
                   {600, 500},
                   {100, 50, 40, 220}},
        FollowCase{"stretched both ways",
                   {P::Stretch, P::Stretch},
                   kBox,
                   {400, 300},
                   {600, 500},
                   {100, 50, 240, 220}},
        // A shrinking parent pulls the same way back.
        FollowCase{"right, parent shrinks",
                   {P::End, P::End},
                   kBox,
                   {400, 300},
                   {300, 250},
                   {0, 0, 40, 20}},
        FollowCase{"centre, parent shrinks",
                   {P::Center, P::Center},
                   kBox,
                   {400, 300},
                   {300, 250},
                   {50, 25, 40, 20}},
        FollowCase{"stretch, parent shrinks",
                   {P::Stretch, P::Stretch},
                   kBox,
                   {400, 300},
                   {380, 290},
                   {100, 50, 20, 10}},
        FollowCase{"stretch never goes below nothing",
                   {P::Stretch, P::Stretch},
                   kBox,
                   {400, 300},
                   {300, 200},
                   {100, 50, 0, 0}},
        FollowCase{"unchanged parent moves nothing",
                   {P::End, P::Stretch},
                   kBox,
                   {400, 300},
                   {400, 300},
                   kBox}),
    [](const auto& info) {
        // Test names may not hold spaces or commas, so "left top keeps its place" becomes
        // left_top_keeps_its_place. Two rows must not end up with the same name after this.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Each test gets a freshly built panel, so a resize in one cannot show up in the next.
class RelationTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, which is why the tests use
        // `panel` without checking it.
        ASSERT_NE(UIPackage::AddPackage("Relations"), nullptr);
        GObject* o = UIPackage::CreateObject("Relations", "Panel");
        ASSERT_TRUE(o && o->asCom());
        panel = o->asCom();
    }
    GObject* Child(const char* path) { return panel->GetChildByPath(path); }
    // Position and size of a child as one box (x / y as the object holds them).
    Rect Box(const char* path) {
        // A missing child gives a box that no row expects, so the comparison fails with a message
        // instead of reading through null.
        GObject* o = Child(path);
        return o ? Rect{o->x(), o->y(), o->width(), o->height()} : Rect{-1, -1, -1, -1};
    }
    GComponent* panel = nullptr;
};

TEST_F(RelationTest, ChildrenOfAResizedComponentFollowAndComeBack) {
    // The panel grows by 200 on each axis, so "corner" goes from 370 to 570. "anchored" stretches
    // from 40 to 240 wide about a pivot at its middle: its left edge is 200 - 20 = 180 before and
    // 300 - 120 = 180 after. "box.inner" moves by the 200 its box gains in width, and keeps its y
    // because the box's height stays 100.
    struct Row {
        const char* child;
        Rect built, grown;  // at the resource's 400 x 300, and at 600 x 500
    } rows[] = {
        {"free", {10, 10, 20, 20}, {10, 10, 20, 20}},
        {"middle", {190, 140, 20, 20}, {290, 240, 20, 20}},
        {"corner", {370, 270, 20, 20}, {570, 470, 20, 20}},
        {"fill", {10, 10, 380, 280}, {10, 10, 580, 480}},
        // x / y name the pivot: the stretched box keeps its margins around it.
        {"anchored", {200, 150, 40, 40}, {300, 350, 240, 40}},
        {"box", {0, 200, 400, 100}, {0, 400, 600, 100}},
        // Inline children are placed in their node's box, and follow its stretch.
        {"box.inner", {380, 0, 20, 20}, {580, 0, 20, 20}},
    };
    for (const Row& r : rows) EXPECT_EQ(Box(r.child), r.built) << r.child << " as built";
    panel->SetSize(600, 500);
    for (const Row& r : rows) EXPECT_EQ(Box(r.child), r.grown) << r.child << " grown";
    // Returning to the first size must give back the built boxes exactly, so following may not
    // lose or gather anything on the way.
    panel->SetSize(400, 300);
    for (const Row& r : rows) EXPECT_EQ(Box(r.child), r.built) << r.child << " shrunk back";
}

TEST_F(RelationTest, GearPagesMoveWithTheChild) {
    panel->SetSize(600, 300);
    GObject* geared = Child("geared");
    EXPECT_EQ(geared->xy(), Vec2(570, 10));
    Controller* c = panel->GetController("c1");
    c->SetSelectedPage("b");
    // Page "b" was not selected during the resize, yet its x has moved too. Had only the shown
    // page moved, changing pages would throw the child back to its old x.
    EXPECT_EQ(geared->xy(), Vec2(570, 60));
    c->SetSelectedPage("a");
    EXPECT_EQ(geared->xy(), Vec2(570, 10));
}

TEST_F(RelationTest, AFullScreenPaneCarriesItsChildrenThroughScreenChanges) {
    root().AddChild(panel);
    panel->MakeFullScreen();  // 1080 x 1920: grown by 680 x 1620
    // The corner starts at (370, 270) and takes the whole growth: 370 + 680 and 270 + 1620. The
    // middle takes half of it: 190 + 340 and 140 + 810.
    EXPECT_EQ(Box("corner"), (Rect{1050, 1890, 20, 20}));
    EXPECT_EQ(Box("middle"), (Rect{530, 950, 20, 20}));
    // The root never gets smaller than 1080 x 1920 in these rows; the side with room to spare
    // grows. At 600 x 800 the height sets the scale, 800 / 1920, so the width is 600 * 1920 / 800
    // = 1440. The last row returns to the starting size after two others, which would show any
    // drift.
    struct Row {
        int w, h;
        Vec2 rootSize;
    } screens[] = {{600, 800, {1440, 1920}}, {540, 1170, {1080, 2340}}, {540, 960, {1080, 1920}}};
    for (const Row& s : screens) {
        engine::Screen::SetResolution(s.w, s.h);
        // A frame runs before anything is read, so that the new resolution can reach the root and
        // the pane.
        Frames(1);
        std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
        // The boxes are checked against the root's real size, so a small rounding in the root is
        // not taken for a fault in the relations.
        Vec2 r = root().size();
        ASSERT_NEAR(r.x, s.rootSize.x, 0.01) << at;
        ASSERT_NEAR(r.y, s.rootSize.y, 0.01) << at;
        // The margins are those of the resource: the corner sits 400 - 370 = 30 from the far
        // edges, and "fill" below leaves 10 on each side.
        EXPECT_TRUE(Near(Box("corner"), {r.x - 30, r.y - 30, 20, 20})) << at;
        EXPECT_TRUE(Near(Box("middle"), {r.x / 2 - 10, r.y / 2 - 10, 20, 20})) << at;
        EXPECT_TRUE(Near(Box("fill"), {10, 10, r.x - 20, r.y - 20})) << at;
        EXPECT_TRUE(Near(Box("free"), {10, 10, 20, 20})) << at;
    }
}

TEST_F(RelationTest, ACodePlacedChildFollowsFromWhereItWasPut) {
    GObject* corner = Child("corner");
    corner->SetXY(300, 100);
    panel->SetSize(500, 300);
    // The growth of 100 counts from the 300 set by code; counted from the built place it would
    // give 470. The height did not change, so y stays.
    EXPECT_EQ(corner->xy(), Vec2(400, 100));
    // Made in code: pinned by SetRelation.
    auto* g = New<GGraph>();
    g->SetSize(10, 10);
    g->SetXY(245, 0);
    // The relation is set before there is a parent. Adding the child must not move it; it follows
    // from the parent's width at that time, 500, so 245 + (700 - 500) / 2 = 345.
    g->SetRelation({P::Center, P::Start});
    panel->AddChild(g);
    panel->SetSize(700, 300);
    EXPECT_EQ(g->xy(), Vec2(345, 0));
}

TEST_F(RelationTest, BadRelationsAreLoggedAndTheRestLoads) {
    int before = Problems();
    ASSERT_NE(UIPackage::AddPackage("BadRelations"), nullptr);
    // "middle" is not a horizontal pin; a string is not an object; "width" is unknown.
    EXPECT_EQ(Problems() - before, 3);
    GObject* o = UIPackage::CreateObject("BadRelations", "Bad");
    ASSERT_TRUE(o && o->asCom());
    GComponent* c = o->asCom();
    // A bad relation never costs the child itself: all three are built.
    ASSERT_EQ(c->numChildren(), 3);
    // A bad pin name loses only its own axis, which falls back to Start; the vertical pin still
    // stands.
    EXPECT_EQ(c->GetChild("wrongAxisName")->relation(), (Relation{P::Start, P::End}));
    EXPECT_TRUE(c->GetChild("notAnObject")->relation().none());
    EXPECT_EQ(c->GetChild("unknownKey")->relation(), (Relation{P::End, P::Start}));
}

}  // namespace
}  // namespace uitest
