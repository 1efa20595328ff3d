// Draw lists built headless: geometry in screen pixels, batching by texture, alpha, grey and
// clipping.
#include <gtest/gtest.h>

#include "ui_test_env.h"

namespace uitest {
namespace {

using namespace uikit;

using DrawListTest = UiTest;

engine::UiDrawList Build() {
    engine::UiDrawList list;
    DrawListBuilder::Build(GRoot::Get(), list);
    return list;
}

TEST_F(DrawListTest, ASolidRectangleIsOneQuadInScreenPixels) {
    engine::Screen::SetResolution(540, 960);
    root().SyncScreen();
    auto* g = New<GGraph>();
    g->SetSize(100, 50);
    g->SetXY(200, 400);
    g->DrawRect(0, {}, {1, 0, 0, 1});
    root().AddChild(g);
    auto list = Build();
    ASSERT_EQ(list.cmds.size(), 1u);
    EXPECT_EQ(list.cmds[0].texture, nullptr);
    EXPECT_EQ(list.cmds[0].indexCount, 6u);
    ASSERT_EQ(list.vertices.size(), 4u);
    // Half scale: (200, 400) in root units is (100, 200) on screen.
    EXPECT_EQ(list.vertices[0].pos, Vec2(100, 200));
    EXPECT_EQ(list.vertices[2].pos, Vec2(150, 225));
    EXPECT_EQ(list.vertices[0].color, glm::u8vec4(255, 0, 0, 255));
}

TEST_F(DrawListTest, AlphaMultipliesDownAndGreyDesaturates) {
    auto* c = New<GComponent>();
    c->SetSize(100, 100);
    c->SetAlpha(0.5f);
    auto* g = New<GGraph>();
    g->SetSize(10, 10);
    g->DrawRect(0, {}, {1, 0, 0, 1});
    g->SetAlpha(0.5f);
    c->AddChild(g);
    root().AddChild(c);
    auto list = Build();
    ASSERT_FALSE(list.vertices.empty());
    EXPECT_EQ(list.vertices[0].color.a, 64);
    c->SetGrayed(true);
    list = Build();
    glm::u8vec4 v = list.vertices[0].color;
    EXPECT_EQ(v.r, v.g);
    EXPECT_EQ(v.g, v.b);
    // Invisible or transparent objects draw nothing.
    c->SetAlpha(0);
    EXPECT_TRUE(Build().vertices.empty());
    c->SetAlpha(1);
    c->SetVisible(false);
    EXPECT_TRUE(Build().vertices.empty());
}

TEST_F(DrawListTest, SolidShapesBatchIntoOneCommandAndClipsSplitThem) {
    GComponent* wnd = Create("TestWnd");
    root().AddChild(wnd);
    auto list = Build();
    ASSERT_FALSE(list.cmds.empty());
    // Solid shapes share the white texture: consecutive ones are one command.
    size_t solidCmds = 0;
    for (auto& c : list.cmds)
        if (!c.texture) ++solidCmds;
    EXPECT_LT(solidCmds, 6u);
    for (auto& c : list.cmds) {
        EXPECT_LE(c.firstIndex + c.indexCount, list.indices.size());
        EXPECT_EQ(c.clipRect.z, -1);
    }
    for (uint32_t i : list.indices) EXPECT_LT(i, list.vertices.size());

    auto* clip = New<GComponent>();
    clip->SetSize(50, 50);
    clip->SetXY(10, 10);
    clip->SetClipChildren(true);
    auto* g = New<GGraph>();
    g->SetSize(500, 500);
    g->DrawRect(0, {}, {0, 0, 1, 1});
    clip->AddChild(g);
    root().AddChild(clip);
    list = Build();
    EXPECT_EQ(list.cmds.back().clipRect, glm::ivec4(10, 10, 50, 50));
}

// Masked content is cut on the CPU: it joins the batch of the solid shapes around it, every
// piece of it lies inside its mask, and unmasked content is emitted exactly as before.
TEST_F(DrawListTest, MasksCutTrianglesWithoutSplittingBatches) {
    ASSERT_NE(UIPackage::AddPackage("Masks"), nullptr);
    GComponent* board = UIPackage::CreateObject("Masks", "Board")->asCom();
    ASSERT_NE(board, nullptr);
    root().AddChild(board);
    auto list = Build();
    ASSERT_EQ(list.cmds.size(), 1u);
    EXPECT_EQ(list.cmds[0].indexCount, list.indices.size());
    for (uint32_t i : list.indices) EXPECT_LT(i, list.vertices.size());
    // The red rect content (0..400) only within its mask (100..300), the mask not drawn.
    int red = 0;
    for (auto& v : list.vertices) {
        if (v.pos.x > 400 || v.pos.y > 400) continue;
        EXPECT_NE(v.color, glm::u8vec4(255, 255, 255, 255));
        if (v.color != glm::u8vec4(255, 0, 0, 255)) continue;
        ++red;
        EXPECT_TRUE(v.pos.x >= 100 - 1e-3f && v.pos.x <= 300 + 1e-3f && v.pos.y >= 100 - 1e-3f &&
                    v.pos.y <= 300 + 1e-3f)
            << v.pos.x << ", " << v.pos.y;
    }
    EXPECT_GT(red, 0);

    // A graph beside a masked component draws the same quad as on its own.
    auto* g = New<GGraph>();
    g->SetSize(100, 50);
    g->SetXY(200, 400);
    g->DrawRect(0, {}, {0, 0, 1, 1});
    root().AddChild(g);
    auto with = Build();
    ASSERT_EQ(with.cmds.size(), 1u);
    ASSERT_EQ(with.vertices.size(), list.vertices.size() + 4);
    EXPECT_EQ(with.vertices.back().pos, Vec2(200, 450));
    board->RemoveFromParent();
    auto alone = Build();
    ASSERT_EQ(alone.vertices.size(), 4u);
    EXPECT_EQ(alone.indices.size(), 6u);
}

TEST_F(DrawListTest, TextUsesTheGlyphAtlasAndImageFillCuts) {
    auto* t = New<GTextField>();
    t->SetFontSize(40);
    t->SetColor({1, 1, 1, 1});
    t->SetText("Hi");
    root().AddChild(t);
    auto list = Build();
    ASSERT_EQ(list.cmds.size(), 1u);
    ASSERT_NE(list.cmds[0].texture, nullptr);
    EXPECT_EQ(list.cmds[0].indexCount, 12u);  // two glyph quads

    t->RemoveFromParent();
    auto* img = New<GImage>();
    img->SetSize(200, 20);
    img->SetFillMethod(FillMethod::Horizontal);
    img->SetFillAmount(0.25f);
    root().AddChild(img);
    list = Build();
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_FLOAT_EQ(list.vertices[1].pos.x - list.vertices[0].pos.x, 50);
    img->SetFillAmount(0);
    EXPECT_TRUE(Build().vertices.empty());
}

TEST_F(DrawListTest, TexturesMapTheImagesTopToTheQuadsTopAndNineSliceKeepsCorners) {
    auto tex = engine::Texture::FromPixels(30, 30, nullptr);
    auto* img = New<GImage>();
    img->SetTexture(tex);
    img->SetSize(100, 50);
    root().AddChild(img);
    auto list = Build();
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_EQ(list.cmds[0].texture, tex);
    // Texture coordinates have a bottom-left origin: the quad's top edge samples v = 1.
    EXPECT_EQ(list.vertices[0].uv, Vec2(0, 1));
    EXPECT_EQ(list.vertices[2].uv, Vec2(1, 0));

    img->SetScale9(glm::vec4(10, 10, 10, 10));
    list = Build();
    ASSERT_EQ(list.vertices.size(), 36u);  // nine quads
    ASSERT_EQ(list.cmds.size(), 1u);       // one texture, one command
    // The top-left corner stays 10 x 10 pixels.
    EXPECT_EQ(list.vertices[0].pos, Vec2(0, 0));
    EXPECT_EQ(list.vertices[2].pos, Vec2(10, 10));
    EXPECT_NEAR(list.vertices[2].uv.x, 10.0f / 30.0f, 1e-5);
    EXPECT_NEAR(list.vertices[2].uv.y, 1 - 10.0f / 30.0f, 1e-5);
    // A box smaller than two corners squeezes them instead of turning inside out.
    img->SetSize(12, 12);
    list = Build();
    for (auto& v : list.vertices) {
        EXPECT_GE(v.pos.x, 0);
        EXPECT_LE(v.pos.x, 12);
    }
}

TEST_F(DrawListTest, TheRootCannotBeDisposedOrAdopted) {
    int before = Problems();
    root().Dispose();
    EXPECT_FALSE(root().isDisposed());
    auto* c = New<GComponent>();
    EXPECT_EQ(c->AddChild(&root()), nullptr);
    EXPECT_EQ(Problems() - before, 2);
}

}  // namespace
}  // namespace uitest
