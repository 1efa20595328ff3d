// Glyph atlas and text layout on the CPU (no GL), and the world text component's geometry.
#include <gtest/gtest.h>

#include <algorithm>

#include "render_fixture.h"

using namespace engine;

namespace {

// Checks UTF-8 decoding, text layout, the paging of the glyph atlas and the bounds of WorldText,
// all on the CPU. Layout turns a string, a size and a style into lines and quads, each quad
// pointing into one of the layout's atlas pages; Ink reads that page back to prove that a glyph
// was really drawn there. Layouts share the atlas behind TextSystem::Get(), so glyphs may already
// be cached by an earlier test, and only the paging test builds an atlas of its own. Without a
// default font the tests are skipped.
class Text : public rtest::Headless {
  protected:
    void SetUp() override {
        rtest::Headless::SetUp();
        if (TextSystem::Get().defaultFont().empty())
            GTEST_SKIP() << "no DejaVu Sans installed (fonts-dejavu-core)";
    }
    // Sum of atlas alpha under a quad's texture rectangle.
    static int Ink(const TextLayout& l, const GlyphQuad& q) {
        const Texture& t = *l.pages[size_t(q.page)];
        int x0 = int(q.uvMin.x * t.width()), x1 = int(q.uvMax.x * t.width());
        // v counts from the bottom while pixel rows count from the top, and uvMin holds the larger
        // v. On a page 256 high, uvMin.y 0.75 and uvMax.y 0.5 give rows 64 to 128; without the
        // flip the loop would run over the wrong rows or none.
        int y0 = int((1 - q.uvMin.y) * t.height()), y1 = int((1 - q.uvMax.y) * t.height());
        int ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) ink += t.GetPixel(x, y).a;
        return ink;
    }
};

// A malformed sequence becomes one replacement character as a whole, not one per byte: the two
// bytes E4 B8 give a single mark. A byte that cannot continue the sequence is kept and decoded by
// itself, as the bracket after E4 shows.
TEST_F(Text, Utf8DecodingReplacesMalformedBytes) {
    struct Case {
        std::string in;
        std::vector<uint32_t> out;
    } cases[] = {
        {"Lv.3", {'L', 'v', '.', '3'}},
        {"\xE2\x9C\x93", {0x2713}},
        {"\xE4\xB8\xAD", {0x4E2D}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"a\x80z", {'a', kReplacementChar, 'z'}},
        {"\xC0\xAF", {kReplacementChar}},          // overlong
        {"\xED\xA0\x80", {kReplacementChar}},      // surrogate
        {"\xE4\xB8", {kReplacementChar}},          // truncated
        {"\xE4(", {kReplacementChar, '('}},        // broken sequence
        {"\xF4\x90\x80\x80", {kReplacementChar}},  // past U+10FFFF
    };
    for (auto& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.in;
}

TEST_F(Text, LayoutGivesInkedQuadsOnTheAtlas) {
    TextLayout l = Layout("Lv.12", 32);
    ASSERT_EQ(l.quads.size(), 5u);
    ASSERT_TRUE(l.texture());
    EXPECT_EQ(l.lines.size(), 1u);
    EXPECT_GT(l.size.x, 40);
    EXPECT_NEAR(l.size.y, l.lineHeight, 1e-4f);
    EXPECT_GT(l.lineHeight, 30);
    for (auto& q : l.quads) {
        EXPECT_GT(Ink(l, q), 0) << char(q.codepoint);
        EXPECT_GE(q.min.y, 0);
        // One pixel of slack for glyph boxes rounded outwards.
        EXPECT_LE(q.max.y, l.lineHeight + 1);
    }
    // Left to right, the capital reaches higher than the lower-case letters' x-height.
    for (size_t i = 1; i < l.quads.size(); ++i) EXPECT_GT(l.quads[i].min.x, l.quads[i - 1].min.x);
    // y grows downwards from the top of the line, so the taller L has the smaller min.y.
    EXPECT_LT(l.quads[0].min.y, l.quads[1].min.y);
    EXPECT_EQ(MeasureText("Lv.12", 32), l.size);
}

TEST_F(Text, SymbolsAndTheReplacementGlyph) {
    TextLayout check = Layout("\xE2\x9C\x93", 24);  // ✓ is in DejaVu
    EXPECT_EQ(check.missingGlyphs, 0);
    EXPECT_EQ(check.quads.size(), 1u);
    TextLayout cjk = Layout("\xE4\xB8\xAD", 24);
    // DejaVu Sans has no glyph for this character, so the outcome depends on the fallback fonts of
    // the machine, and both are accepted.
    if (TextSystem::Get().fallbackFonts().empty()) {
        EXPECT_EQ(cjk.missingGlyphs, 1);
        ASSERT_EQ(cjk.quads.size(), 1u);  // still visible
        EXPECT_EQ(cjk.quads[0].codepoint, kReplacementChar);
        EXPECT_GT(Ink(cjk, cjk.quads[0]), 0);
    } else {
        EXPECT_EQ(cjk.missingGlyphs, 0);
        EXPECT_EQ(cjk.quads[0].codepoint, 0x4E2Du);
    }
}

TEST_F(Text, LinesWrapAndAlign) {
    TextLayout two = Layout("ab\ncd", 20);
    ASSERT_EQ(two.lines.size(), 2u);
    // The line break makes no quad, so index 2 is the c.
    EXPECT_EQ(two.quads[2].line, 1);
    EXPECT_NEAR(two.lines[1].top, two.lineHeight, 1e-4f);

    TextStyle wrap;
    wrap.maxWidth = 60;
    TextLayout w = Layout("one two three four", 20, wrap);
    EXPECT_GE(w.lines.size(), 3u);
    for (auto& line : w.lines) EXPECT_LE(line.width, 60.5f);
    // With a wrap width set, the box takes that width, not the width of its longest line.
    EXPECT_FLOAT_EQ(w.size.x, 60);

    TextStyle centre;
    centre.align = TextAlign::Center;
    TextLayout c = Layout("wide line\nx", 20, centre);
    ASSERT_EQ(c.lines.size(), 2u);
    // The shorter line moves in by half the difference: widths of 80 and 10 would put it at 35.
    EXPECT_NEAR(c.lines[1].left, (c.lines[0].width - c.lines[1].width) / 2, 1e-3f);
    TextStyle right;
    right.align = TextAlign::Right;
    TextLayout r = Layout("wide line\nx", 20, right);
    EXPECT_NEAR(r.lines[1].left + r.lines[1].width, r.size.x, 1e-3f);
}

TEST_F(Text, OutlineQuadsSurroundTheGlyphs) {
    TextLayout plain = Layout("H", 40);
    TextStyle s;
    s.outline = 2;
    TextLayout outlined = Layout("H", 40, s);
    ASSERT_EQ(plain.quads.size(), 1u);
    ASSERT_EQ(outlined.quads.size(), 1u);
    const GlyphQuad &p = plain.quads[0], &o = outlined.quads[0];
    // The outline grows the quad by 2 on every side; the tolerance allows for edges rounded to
    // whole pixels.
    EXPECT_NEAR(o.min.x, p.min.x - 2, 1.01f);
    EXPECT_NEAR(o.min.y, p.min.y - 2, 1.01f);
    EXPECT_NEAR(o.max.x, p.max.x + 2, 1.01f);
    EXPECT_NEAR(o.max.y, p.max.y + 2, 1.01f);
    EXPECT_EQ(plain.size, outlined.size);  // same advance: the two layers line up
}

TEST_F(Text, GlyphsAreCachedInTheAtlas) {
    Layout("cache me", 30);
    int pages = TextSystem::Get().atlas().pageCount();
    uint64_t v = TextSystem::Get().atlas().page(0)->version();
    Layout("cache me", 30);
    // An unchanged version means the second layout wrote nothing to page 0, and the page count
    // rules out a new page.
    EXPECT_EQ(TextSystem::Get().atlas().page(0)->version(), v);
    EXPECT_EQ(TextSystem::Get().atlas().pageCount(), pages);
    EXPECT_TRUE(Layout("", 30).quads.empty());
    // A negative or NaN size gives an empty layout, just as empty text does.
    EXPECT_TRUE(Layout("x", -4).quads.empty());
    EXPECT_TRUE(Layout("x", std::nanf("")).quads.empty());
}

TEST_F(Text, WorldTextSizeAnchorAndLayout) {
    GameObject* g = GameObject::Create("Label");
    auto* t = g->AddComponent<WorldText>();
    t->SetText("4.0");
    t->fontSize = 10;
    t->characterSize = 1;  // one world unit per em
    Bounds b = t->localBounds();
    ASSERT_FALSE(b.empty());
    // Digits are shorter than the em, so the height stays below one unit.
    EXPECT_GT(b.size().y, 0.5f);
    EXPECT_LT(b.size().y, 1.0f);
    // Middle-centre: the box of the lines is centred on the object.
    const TextLayout& l = t->layout();
    // Turns layout pixels into world units, 48 to the unit. A text 72 pixels wide spans 1.5 units,
    // so its centre may be off by at most 0.3.
    float scale = 1.0f / 48.0f;
    EXPECT_NEAR(b.center.x, 0, l.size.x * scale * 0.2f);
    t->anchor = TextAnchor::LowerLeft;
    Bounds ll = t->localBounds();
    // Anchored at the lower left, the text extends right and up from the object; the slack is for
    // the space around the glyphs.
    EXPECT_GE(ll.min().x, -0.05f);
    EXPECT_GE(ll.min().y, -0.05f);
    t->SetText("");
    EXPECT_TRUE(t->localBounds().empty());
}

TEST_F(Text, FullAtlasPagesStartNewOnesAndKeepOldPlaces) {
    GlyphAtlas atlas(64);
    std::vector<uint8_t> block(30 * 30 * 4, 255);
    std::vector<AtlasSlot> slots;
    for (int i = 0; i < 10; ++i) slots.push_back(atlas.Add(30, 30, block.data()));
    // A 64 pixel page holds at most 2 x 2 blocks of 30, so ten blocks need three pages or more.
    EXPECT_GE(atlas.pageCount(), 3);
    // Runs after all the adds, so it also shows that later pages left the earlier slots and their
    // pixels in place.
    for (auto& s : slots) {
        ASSERT_TRUE(s.valid());
        EXPECT_LE(s.rect.x + s.rect.z, 64);
        EXPECT_LE(s.rect.y + s.rect.w, 64);
        EXPECT_EQ(atlas.page(s.page)->GetPixel(s.rect.x, s.rect.y).a, 255);
    }
    int before = Log::ProblemCount();
    EXPECT_FALSE(atlas.Add(100, 10, block.data()).valid());  // larger than a page
    // The refusal is reported once and returns an invalid slot.
    EXPECT_EQ(Log::ProblemCount(), before + 1);
}

TEST_F(Text, LargeTextSpreadsOverPagesConsistently) {
    std::string many;
    // The 94 visible ASCII characters, too many at size 200 for one page.
    for (int c = 33; c < 127; ++c) many += char(c);
    TextLayout l = Layout(many, 200);
    ASSERT_FALSE(l.quads.empty());
    for (auto& q : l.quads) {
        ASSERT_GE(q.page, 0);
        // q.page indexes the layout's own page list, so a value out of range would make a reader
        // such as Ink run past its end.
        ASSERT_LT(q.page, int(l.pages.size()));
    }
    EXPECT_GT(l.pages.size(), 1u);
}

}  // namespace
