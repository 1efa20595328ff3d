#include "app/autoplay.h"

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "game/core/local_data.h"
#include "game/fight/fight_record.h"
#include "game/level/level_manager.h"
#include "game/ui/framework/window_manager.h"
#include "game/ui/screens/fail_wnd.h"
#include "game/ui/screens/game_com.h"
#include "game/ui/screens/suc_wnd.h"
#include "uikit/gbutton.h"
#include "uikit/ggraph.h"
#include "uikit/groot.h"

namespace app {

namespace {

// Frames the bot lets a screen settle (its fade, the transition overlay) before it taps.
constexpr int kSettleFrames = 50;
// The fight staging takes about 10 s; one that never starts ends the run.
constexpr int kFightStartFrames = 6000;
// A screen tap that changed nothing is tried again after this many frames.
constexpr int kRetryFrames = 400;

game::WindowManager& wm() {
    return game::WindowManager::Instance();
}

bool Up(const char* resName) {
    game::UIBase* w = wm().GetWndByResName(resName);
    return w && wm().WndIsShowing(resName) && !w->isHiding();
}

}  // namespace

void Autoplay::TapOn(const uikit::GObject* o) {
    // The object's centre, from top-left to bottom-left screen pixels.
    engine::Vec2 ui = o->LocalToGlobal(o->size() * 0.5f);
    engine::Vec2 p(ui.x, float(engine::Screen::height()) - ui.y);
    engine::Input::Get().Inject(engine::InputEvent::Pointer(engine::InputEventType::Down, p));
    releasePending_ = true;
    releaseAt_ = p;
}

bool Autoplay::Fail(const std::string& why) {
    engine::Log::Error("autoplay: {}", why);
    failed_ = true;
    return true;
}

void Autoplay::StartLevel() {
    phase_ = Phase::Shop;
    frames_ = fightFrames_ = phaseFrames_ = 0;
    shopped_ = ballOver_ = won_ = tapped_ = false;
    bot_ = game::StrokeBot();
    strikes_ = game::StrikeBot();
}

bool Autoplay::Tick() {
    if (!active()) return false;
    if (releasePending_) {
        engine::Input::Get().Inject(
            engine::InputEvent::Pointer(engine::InputEventType::Up, releaseAt_));
        releasePending_ = false;
        return false;
    }
    ++phaseFrames_;
    const game::FightRecord& fight = game::FightRecord::Get();
    bool fighting = phase_ == Phase::Play && fight.started && !fight.ended;
    if (fighting ? ++fightFrames_ > kFightFrames : ++frames_ > kLevelFrames)
        return Fail("level " + std::to_string(level_) + " stalled");
    switch (phase_) {
        case Phase::Shop:
            return Shop();
        case Phase::Play:
            return Play();
        case Phase::Outcome:
            return Outcome();
        case Phase::NextLevel:
            return NextLevel();
    }
    return false;
}

// At the home bar, before the start area is tapped: one upgrade when the money allows it.
bool Autoplay::Shop() {
    // A reward the last run left unpaid is offered before the home bar: the bot takes it, and
    // lets the home bar settle once the screen is gone.
    // (Asked only while it shows: asking for a window never made logs a line.)
    if (auto* owed = wm().WndIsShowing("EndCom")
                         ? dynamic_cast<game::SucWnd*>(wm().GetWndByResName("EndCom"))
                         : nullptr) {
        if (owed->isClicked || owed->isHiding())
            phaseFrames_ = 0;
        else if (phaseFrames_ >= kSettleFrames && owed->claimBtn)
            TapOn(owed->claimBtn.Get());
        return false;
    }
    auto* home = dynamic_cast<game::GameCom*>(wm().GetWndByResName("GameCom"));
    uikit::GGraph* start = home ? home->startBtn.Get() : nullptr;
    if (!Up("GameCom") || !start || !game::LevelManager::Instance().LevelPrefab ||
        phaseFrames_ < kSettleFrames)
        return false;
    if (!shopped_) {
        shopped_ = true;
        level_ = game::LocalData::Instance().Level();
        uikit::GButton* kinds[] = {home->speedUpBtn.Get(), home->damageUpBtn.Get(),
                                   home->hpUpBtn.Get()};
        uikit::GButton* b = kinds[upgradeKind_];
        if (b && !b->grayed()) {
            TapOn(b);
            upgradeKind_ = (upgradeKind_ + 1) % 3;
        }
        return false;
    }
    phase_ = Phase::Play;
    phaseFrames_ = 0;
    return false;
}

// The ball phase and the fight.
bool Autoplay::Play() {
    bot_.Tick();
    if (bot_.state() == game::StrokeBot::State::Failed)
        return Fail("the stroke of level " + std::to_string(level_) + " could not be drawn");
    if (!game::LevelManager::Instance().ballPhaseOver()) return false;
    if (!ballOver_) {
        ballOver_ = true;
        phaseFrames_ = 0;
        engine::Log::Info("autoplay: ball phase of level {} over (hinges {} of {})", level_,
                          bot_.hinges(), bot_.expectedHinges());
    }
    strikes_.Tick();
    const game::FightRecord& fight = game::FightRecord::Get();
    if (!fight.started && phaseFrames_ > kFightStartFrames)
        return Fail("the fight of level " + std::to_string(level_) + " never started");
    if (!fight.ended) return false;
    won_ = fight.winner == "player";
    engine::Log::Info("autoplay: level {} fight over, {} wins after {} taps", level_, fight.winner,
                      strikes_.taps());
    phase_ = Phase::Outcome;
    phaseFrames_ = 0;
    return false;
}

// The outcome screen opens 1 s after the boss lands or 2 s after the player falls; once it has
// settled, the bot takes the reward (plain and multiplied in turn) or restarts.
bool Autoplay::Outcome() {
    strikes_.Tick();  // lets a press still down from the fight go
    const char* res = won_ ? "EndCom" : "FailCom";
    if (!Up(res)) {
        phaseFrames_ = 0;
        return false;
    }
    if (phaseFrames_ < kSettleFrames) return false;
    game::UIBase* w = wm().GetWndByResName(res);
    const uikit::GObject* button = nullptr;
    if (auto* suc = dynamic_cast<game::SucWnd*>(w)) {
        bool multiplied = result_.wins % 2 == 1;
        button = multiplied ? static_cast<uikit::GObject*>(suc->doubleBtn.Get())
                            : static_cast<uikit::GObject*>(suc->claimBtn.Get());
    } else if (auto* fail = dynamic_cast<game::FailWnd*>(w)) {
        button = fail->restartBtn.Get();
    }
    if (!button) return Fail(std::string("the ") + res + " screen has no button to tap");
    TapOn(button);
    phase_ = Phase::NextLevel;
    phaseFrames_ = 0;
    return false;
}

// Done once the outcome screen is gone and the home bar is back on a level not yet fought.
bool Autoplay::NextLevel() {
    const bool outcomeUp = wm().WndIsShowing("EndCom") || wm().WndIsShowing("FailCom");
    if (outcomeUp) {
        // A tap that missed (the screen still waits for it): try again.
        auto* suc = dynamic_cast<game::SucWnd*>(wm().GetWndByResName("EndCom"));
        bool waiting = won_ ? (suc && !suc->isClicked && Up("EndCom")) : Up("FailCom");
        if (waiting && phaseFrames_ > kRetryFrames) {
            engine::Log::Info("autoplay: the tap on the outcome screen changed nothing; again");
            phase_ = Phase::Outcome;
            phaseFrames_ = kSettleFrames;
        }
        return false;
    }
    if (!Up("GameCom") || game::FightRecord::Get().ended) return false;
    ++result_.played;
    result_.level = level_;
    result_.won = won_;
    if (won_)
        ++result_.wins;
    else
        ++result_.losses;
    engine::Log::Info("autoplay: level {} {} ({} of {} played: {} won, {} lost)", level_,
                      won_ ? "won" : "lost", result_.played, levels_, result_.wins, result_.losses);
    if (onLevel) onLevel(result_);
    if (result_.played >= levels_) return true;
    StartLevel();
    return false;
}

}  // namespace app
