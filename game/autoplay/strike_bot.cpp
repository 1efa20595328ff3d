/*
 * Each tick either releases the previous tick's press or, while the fight switch is on, presses
 * once the next tap is due.
 */
#include "game/autoplay/strike_bot.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/level/level_manager.h"
#include "uikit/groot.h"

namespace game {

void StrikeBot::Tick() {
    uikit::GRoot& root = uikit::GRoot::Get();
    float f = root.contentScaleFactor();
    engine::Vec2 centre(root.width() * f * 0.5f, root.height() * f * 0.5f);
    engine::Input& input = engine::Input::Get();
    // The release precedes the fight check, so a press still ends if the fight stops meanwhile.
    if (down_) {
        input.Inject(engine::InputEvent::Pointer(engine::InputEventType::Up, centre));
        down_ = false;
        return;
    }
    if (!LevelManager::Instance().mFightAction) {
        nextTap_ = -1;
        return;
    }
    double now = engine::Time::unscaledTime();
    if (nextTap_ < 0) nextTap_ = now;
    if (now + 1e-6 < nextTap_) return;
    input.Inject(engine::InputEvent::Pointer(engine::InputEventType::Down, centre));
    down_ = true;
    ++taps_;
    // Counting from the due time keeps late frames from slowing the rhythm.
    nextTap_ += 1.0 / double(tapsPerSecond_);
}

}  // namespace game
