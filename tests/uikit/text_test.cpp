// Text fields: template variables, auto-size, and the template parser's table.
#include <gtest/gtest.h>

#include "ui_test_env.h"
#include "uikit/text_template.h"

namespace uitest {
namespace {

using namespace uikit;

// A variable takes its value from the map, else the default after "=", else nothing, so {a=x}{b=y}
// with only b set to 2 gives x2. Braces that form no closed, named variable stay as written: in
// {x{y=1} the text {x is kept and only {y=1} is replaced.
TEST(TextTemplate, Table) {
    struct Case {
        const char* text;
        std::map<std::string, std::string> vars;
        const char* shown;
    };
    const Case cases[] = {
        {"Level {level=1}", {}, "Level 1"},
        {"Level {level=1}", {{"level", "3"}}, "Level 3"},
        {"{a=x}{b=y}", {{"b", "2"}}, "x2"},
        {"{a}", {}, ""},
        {"{a}", {{"a", "v"}}, "v"},
        {"no vars", {{"a", "v"}}, "no vars"},
        {"open { brace", {}, "open { brace"},
        {"{} empty", {}, "{} empty"},
        {"{x{y=1}", {}, "{x1"},
        {"Lv.{Lv=1}/{max=50}", {{"Lv", "12"}}, "Lv.12/50"},
    };
    for (const auto& c : cases) EXPECT_EQ(ApplyTemplate(c.text, c.vars), c.shown) << c.text;
}

using TextTest = UiTest;

TEST_F(TextTest, SetVarShowsOnFlush) {
    GComponent* wnd = Create("TestWnd");
    GTextField* lv = wnd->GetChildByPath("AnimCom.LvNumber_Text")->asTextField();
    ASSERT_NE(lv, nullptr);
    EXPECT_TRUE(lv->templateVars());
    EXPECT_EQ(lv->displayText(), "Level 1");
    lv->SetVar("level", "3");
    EXPECT_EQ(lv->displayText(), "Level 1");  // not yet flushed
    // The 7 replaces the pending 3 before any flush, so 3 is never shown.
    lv->SetVar("level", "7").FlushVars();
    EXPECT_EQ(lv->displayText(), "Level 7");
    EXPECT_EQ(lv->text(), "Level {level=1}");  // the template stays
    // A plain text set later replaces the template.
    lv->SetText("Done");
    EXPECT_EQ(lv->displayText(), "Done");
}

TEST_F(TextTest, AutoSizeFollowsTheText) {
    auto* t = New<GTextField>();
    t->SetFontSize(40);
    t->SetText("Hi");
    Vec2 small = t->size();
    EXPECT_GT(small.x, 0);
    EXPECT_GT(small.y, 30);
    t->SetText("Hello there, a longer line");
    // 26 characters against 2 leave a wide margin over the factor of three, and the equal height
    // shows that the text grew sideways without wrapping.
    EXPECT_GT(t->width(), small.x * 3);
    EXPECT_FLOAT_EQ(t->height(), small.y);

    // A fixed box keeps its size and wraps within it.
    t->SetAutoSize(AutoSizeType::None);
    t->SetSize(200, 300);
    EXPECT_EQ(t->size(), Vec2(200, 300));
    // The font size is unchanged, so one line would still measure about small.y; passing 1.5 times
    // that takes at least a second line.
    EXPECT_GT(t->textSize().y, small.y * 1.5f);  // more than one line
}

TEST_F(TextTest, ShrinkFitsTheBox) {
    auto* t = New<GTextField>();
    t->SetFontSize(60);
    t->SetAutoSize(AutoSizeType::Shrink);
    t->SetSingleLine(true);
    t->SetSize(150, 80);
    t->SetText("A rather long title");
    Vec2 s = t->textSize();
    // At size 60 the 19 characters would need far more than 150 units, so the text must have
    // shrunk; the extra unit allows for rounding.
    EXPECT_LE(s.x, 151);
    EXPECT_EQ(t->size(), Vec2(150, 80));
}

}  // namespace
}  // namespace uitest
