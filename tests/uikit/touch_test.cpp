// Touch dispatch: who receives a touch at a point (through non-touchable and empty layers),
// begin / end pairing, clicks, bubbling, and listeners removed by identity.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "ui_test_env.h"

namespace uitest {
namespace {

using namespace uikit;

class TouchTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        layers_ = Create("Layers");
        ASSERT_NE(layers_, nullptr);
        root().AddChild(layers_);
    }
    std::string ReceiverAt(Vec2 p) {
        GObject* o = root().ObjectUnderPoint(root().RootToScreen(p));
        return o ? o->name() : "(none)";
    }
    GComponent* layers_ = nullptr;
};

TEST_F(TouchTest, ReceiverTable) {
    struct Case {
        Vec2 point;
        const char* receiver;
    };
    const Case cases[] = {
        {{50, 50}, "back"},            // under the non-touchable "ghost": it lets touches through
        {{150, 150}, "back"},          // the panel's empty area is not opaque
        {{250, 250}, "inner"},         // the panel's child
        {{700, 1100}, "opaquePanel"},  // an opaque component catches its whole box
        {{700, 200}, "back"},          // the button inside a non-touchable component is not hit
        {{700, 520}, "btn"},           // a button is hit as a whole (its title is not)
        {{500, 1550}, "back"},         // an invisible graph lets touches through
        {{100, 1700}, "scaled"},       // scaled 2x about its centre: (0..400, 1650..1850)
        {{20, 1840}, "scaled"},       {{450, 1700}, "back"},
        {{800, 1700}, "round"},  // an ellipse is hit inside its curve
        {{705, 1605}, "back"},   // ...not in its bounding box's corner
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReceiverAt(c.point), c.receiver) << c.point.x << ", " << c.point.y;

    // A hidden layer that becomes touchable and visible takes over.
    layers_->GetChild("ghost")->SetTouchable(true);
    EXPECT_EQ(ReceiverAt({50, 50}), "ghost");
    layers_->SetTouchable(false);
    EXPECT_EQ(ReceiverAt({50, 50}), "(none)");
}

// Touches follow masks (tests/fixtures/uikit/UI/Masks.json, "Spotlight"): a half-dark opaque
// overlay with a reversed elliptic hole over "target" (400..600, 1300..1400), and above it the
// round "window" (0..400), its panel masked by an ellipse. Mask children are never hit.
TEST_F(TouchTest, MaskReceiverTable) {
    ASSERT_NE(UIPackage::AddPackage("Masks"), nullptr);
    GComponent* spot = UIPackage::CreateObject("Masks", "Spotlight")->asCom();
    ASSERT_NE(spot, nullptr);
    root().AddChild(spot);
    GComponent* overlay = spot->GetChild("overlay")->asCom();
    GComponent* window = spot->GetChild("window")->asCom();
    ASSERT_EQ(overlay->mask(), overlay->GetChild("hole"));
    ASSERT_TRUE(overlay->reversedMask());
    ASSERT_EQ(window->mask(), window->GetChild("m"));
    struct Case {
        const char* what;
        std::function<void()> change;
        Vec2 point;
        const char* receiver;
    };
    const Case cases[] = {
        {"through the hole to the highlighted target", [] {}, {500, 1350}, "target"},
        {"the target's corner is outside the hole", [] {}, {410, 1305}, "dim"},
        {"the overlay away from the hole", [] {}, {150, 1350}, "dim"},
        {"inside the round mask", [] {}, {200, 200}, "panel"},
        {"the round mask's corner lets through to the overlay", [] {}, {20, 20}, "dim"},
        {"the hole moved away",
         [&] { overlay->GetChild("hole")->SetXY(0, 0); },
         {500, 1350},
         "dim"},
        {"the hole moved there",
         [&] { overlay->GetChild("hole")->SetXY(600, 0); },
         {700, 50},
         "back"},
        {"the hole hidden",
         [&] { overlay->GetChild("hole")->SetVisible(false); },
         {500, 1350},
         "dim"},
        {"the round mask hidden",
         [&] { window->GetChild("m")->SetVisible(false); },
         {200, 200},
         "dim"},
        {"the round mask scaled down",
         [&] { window->GetChild("m")->SetScale(0.5f, 0.5f); },
         {300, 300},
         "dim"},
        {"the hole set from code as a plain mask",
         [&] { overlay->SetMask(overlay->GetChild("hole")); },
         {150, 1350},
         "back"},
        {"...which lets the overlay be touched inside it",
         [&] { overlay->SetMask(overlay->GetChild("hole")); },
         {500, 1350},
         "dim"},
        {"no mask: the overlay takes every touch, the old mask child too",
         [&] { overlay->SetMask(nullptr); },
         {500, 1350},
         "hole"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(ReceiverAt(c.point), c.receiver) << c.point.x << ", " << c.point.y;
        // Each case starts from the loaded state.
        overlay->GetChild("hole")->SetXY(400, 1300);
        overlay->GetChild("hole")->SetVisible(true);
        overlay->SetMask(overlay->GetChild("hole"), true);
        window->GetChild("m")->SetVisible(true);
        window->GetChild("m")->SetScale(1, 1);
    }
    // A tap through the hole clicks the target.
    int clicks = 0;
    spot->GetChild("target")->onClick.Add([&] { ++clicks; });
    Tap({500, 1350});
    Tap({150, 1350});
    EXPECT_EQ(clicks, 1);
}

TEST_F(TouchTest, EndGoesToTheBeginTargetAndClickNeedsTheSameObject) {
    GObject* inner = layers_->GetChildByPath("panel.inner");  // (200..300, 200..300)
    GObject* back = layers_->GetChild("back");
    std::vector<std::string> log;
    inner->onTouchBegin.Add([&] { log.push_back("inner:begin"); });
    inner->onTouchEnd.Add([&] { log.push_back("inner:end"); });
    inner->onClick.Add([&] { log.push_back("inner:click"); });
    back->onTouchEnd.Add([&] { log.push_back("back:end"); });
    back->onClick.Add([&] { log.push_back("back:click"); });

    using Log = std::vector<std::string>;
    const Log tapped{"inner:begin", "inner:end", "inner:click"};
    const Log noClick{"inner:begin", "inner:end"};
    struct Case {
        const char* what;
        Vec2 down;
        std::vector<Vec2> moves;
        Vec2 up;
        Log heard;
    };
    const Case cases[] = {
        {"a tap", {250, 250}, {}, {250, 250}, tapped},
        // The end still goes to inner, and there is no click anywhere.
        {"released elsewhere", {250, 250}, {{800, 900}}, {800, 900}, noClick},
        {"a small wobble", {250, 250}, {{255, 258}}, {255, 258}, tapped},
        {"a drag within the object", {210, 210}, {{290, 290}}, {290, 290}, noClick},
        // No move arrives in between (a fast swipe, or a host that sends none).
        {"press and release far apart, no move", {210, 210}, {}, {290, 290}, noClick},
        {"dragged away and back", {250, 250}, {{800, 900}}, {250, 250}, noClick},
    };
    for (const Case& c : cases) {
        log.clear();
        Press(c.down);
        for (Vec2 m : c.moves) Move(m);
        Release(c.up);
        EXPECT_EQ(log, c.heard) << c.what;
    }
}

TEST_F(TouchTest, EventsBubbleToParentsUntilStopped) {
    GComponent* panel = layers_->GetChild("panel")->asCom();
    GObject* inner = panel->GetChild("inner");
    std::vector<std::string> log;
    inner->onClick.Add([&](EventContext& c) {
        log.push_back("inner");
        EXPECT_EQ(c.initiator, inner);
    });
    panel->onClick.Add([&](EventContext& c) {
        log.push_back("panel");
        EXPECT_EQ(c.sender, panel);
        EXPECT_EQ(c.initiator, inner);
    });
    layers_->onClick.Add([&](EventContext&) { log.push_back("layers"); });
    Tap({250, 250});
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "panel", "layers"}));

    log.clear();
    panel->onClick.Clear();
    panel->onClick.Add([&](EventContext& c) {
        log.push_back("panel");
        c.StopPropagation();
    });
    Tap({250, 250});
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "panel"}));
}

struct Counter {
    int clicks = 0;
    void OnClick() { ++clicks; }
};

TEST_F(TouchTest, ListenersAreRemovedByObjectAndMethod) {
    GButton* btn = layers_->GetChildAs<GButton>("btn");
    Counter a, b;
    btn->onClick.Add(&a, &Counter::OnClick);
    btn->onClick.Add(&a, &Counter::OnClick);  // the same pair is kept once
    btn->onClick.Add(&b, &Counter::OnClick);
    EXPECT_EQ(btn->onClick.count(), 2);
    Tap({700, 520});
    EXPECT_EQ(a.clicks, 1);
    EXPECT_EQ(b.clicks, 1);
    btn->onClick.Remove(&a, &Counter::OnClick);
    Tap({700, 520});
    EXPECT_EQ(a.clicks, 1);
    EXPECT_EQ(b.clicks, 2);

    int token = btn->onClick.Add([&] { a.clicks += 10; });
    Tap({700, 520});
    EXPECT_EQ(a.clicks, 11);
    btn->onClick.Remove(token);
    Tap({700, 520});
    EXPECT_EQ(a.clicks, 11);
}

TEST_F(TouchTest, AListenerMayDisposeItsOwnObject) {
    GButton* btn = layers_->GetChildAs<GButton>("btn");
    engine::Handle<GObject> h(btn);
    int parentClicks = 0;
    layers_->onClick.Add([&] { ++parentClicks; });
    btn->onClick.Add([&](EventContext& c) { c.sender->Dispose(); });
    Tap({700, 520});
    EXPECT_FALSE(h);
    EXPECT_EQ(parentClicks, 1);  // the rest of the chain still hears it
    Frames(1);
    EXPECT_EQ(ReceiverAt({700, 520}), "back");
}

TEST_F(TouchTest, ListItemClicks) {
    GComponent* hearts = Create("Hearts");
    root().AddChild(hearts);
    hearts->SetXY(0, 0);
    GList* list = hearts->GetChildAs<GList>("n12");
    GObject* clickedItem = nullptr;
    int listClicks = 0;
    list->onClickItem.Add([&](EventContext& c) { clickedItem = c.item; });
    list->onClick.Add([&] { ++listClicks; });
    Tap({150, 50});  // the second item (x 110..210)
    EXPECT_EQ(clickedItem, list->GetChildAt(1));
    EXPECT_EQ(listClicks, 1);
}

TEST_F(TouchTest, EngineInputFeedsTheDispatcher) {
    GObject* inner = layers_->GetChildByPath("panel.inner");
    int clicks = 0;
    inner->onClick.Add([&] { ++clicks; });
    auto& in = engine::Input::Get();
    Vec2 p = ToScreen({250, 250});
    in.Inject(engine::InputEvent::Pointer(engine::InputEventType::Down, p));
    Frames(1);
    in.Inject(engine::InputEvent::Pointer(engine::InputEventType::Up, p));
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace uitest
