// The bot's finger ring follows the touch the input service holds, above every window, and
// never takes a touch itself.
#include <gtest/gtest.h>

#include "app/bot_finger.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "uikit/ggraph.h"
#include "uikit/groot.h"

namespace {

using engine::InputEvent;
using engine::InputEventType;
using engine::Vec2;

TEST(BotFinger, RingFollowsTheHeldTouchAboveEverythingAndHidesOnLift) {
    engine::Engine e;
    engine::Screen::SetResolution(540, 960);
    uikit::GRoot& root = uikit::GRoot::Get();
    root.SetContentScaleFactor(1080, 1920);
    root.SyncScreen();
    engine::Input& input = engine::Input::Get();
    app::BotFinger finger;
    auto frame = [&] {
        e.RunFrames(1, 0.01);
        finger.Tick();
    };
    frame();
    uikit::GGraph* ring = finger.ring();
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->visible());
    EXPECT_EQ(ring->shape(), uikit::GraphShape::Ellipse);
    EXPECT_GT(ring->sortingOrder(), 900) << "above the highest window layer";

    struct Step {
        InputEventType type;
        Vec2 screen;  // pixels, bottom-left origin
        bool visible;
        Vec2 root;  // where the ring's centre is, in root units (half-scale screen)
    } steps[] = {
        {InputEventType::Down, {135, 240}, true, {270, 1440}},
        {InputEventType::Move, {400, 900}, true, {800, 120}},
        {InputEventType::Up, {400, 900}, false, {800, 120}},
    };
    for (const Step& s : steps) {
        input.Inject(InputEvent::Pointer(s.type, s.screen));
        frame();
        ASSERT_EQ(finger.ring(), ring) << "one ring for the whole run";
        EXPECT_EQ(ring->visible(), s.visible) << int(s.type);
        EXPECT_FLOAT_EQ(ring->x(), s.root.x) << int(s.type);
        EXPECT_FLOAT_EQ(ring->y(), s.root.y) << int(s.type);
        // The ring is not what a touch at its centre reaches.
        EXPECT_NE(root.ObjectUnderPoint(root.RootToScreen(s.root)), ring);
    }
}

}  // namespace
