/*
 * Drives the settings dialog through real taps on a booted game, and checks the frame rate reports
 * that arrive through the event manager. The dialog tests reach SetCom by way of the home bar's
 * button, tap a switch, and then compare the switch's page with the stored value and, for sound,
 * with the state of MusicManager. The frame rate tests subscribe first and boot afterwards, so
 * reports from the first frames count too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include "engine/audio/audio_source.h"
#include "game/core/event_manager.h"
#include "game/core/games_manager.h"
#include "game/core/local_data.h"
#include "game/core/music_manager.h"
#include "game/game_scene_entry.h"
#include "game/ui/framework/window_manager.h"
#include "game/ui/screens/game_com.h"
#include "game/ui/screens/setting_wnd.h"
#include "tests/game/game_fixture.h"
#include "uikit/controller.h"
#include "uikit/gbutton.h"
#include "uikit/gtextfield.h"

using namespace game;

namespace {

class Settings : public test::GameFixture {
  protected:
    // The dialog as the player opens it; null when the home bar or the dialog is missing.
    SettingWnd* OpenFromHomeBar() {
        Boot(60);
        auto* home = dynamic_cast<GameCom*>(WindowManager::Instance().GetWndByResName("GameCom"));
        if (!home || !home->setBtn) return nullptr;
        Tap(home->setBtn.Get());
        engine.RunFrames(40);
        return dynamic_cast<SettingWnd*>(WindowManager::Instance().GetWndByResName("SetCom"));
    }
    // The switch's page; -1 when the button or its controller is missing.
    static int Page(uikit::GButton* b) {
        // Page 0 is a switch's on state and page 1 its off state. -1 matches neither, so a missing
        // button or controller fails the comparison instead of crashing.
        uikit::Controller* c = b ? b->GetController("c1") : nullptr;
        return c ? c->selectedIndex() : -1;
    }
};

TEST_F(Settings, NothingStoredShowsBothSwitchesOnAndTheVersion) {
    SettingWnd* w = OpenFromHomeBar();
    ASSERT_TRUE(w);
    EXPECT_TRUE(WindowManager::Instance().WndIsShowing("SetCom"));
    EXPECT_EQ(w->sortingOrder(), 500);
    EXPECT_EQ(Page(w->VirabeBtn.Get()), 0);
    EXPECT_EQ(Page(w->VoiceBtn.Get()), 0);
    EXPECT_EQ(w->versionTxt->displayText(), "Version: 1.0.1");
}

TEST_F(Settings, SoundOffStopsMusicAndLoopsAndIsRememberedOnReopen) {
    SettingWnd* w = OpenFromHomeBar();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->VoiceBtn && w->CloseBtn);
    auto& music = MusicManager::Instance();
    // Music and a loop are started before the tap, so the checks after it have something to see
    // stopped.
    music.PlayBGM("ui_click");
    music.PlaySoundLoop("ui_click");
    ASSERT_TRUE(music.mBGMAudioSource->isPlaying());
    Tap(w->VoiceBtn.Get());
    // Sound off is stored as -1, while the vibration switch stores 1 for off.
    EXPECT_EQ(engine::Prefs::GetInt("ActiveBgm"), -1);
    EXPECT_FALSE(music.mBGMAudioSource->isPlaying());
    EXPECT_TRUE(music.mLoopSounds.empty());
    EXPECT_FALSE(music.mActiveSound);
    EXPECT_EQ(Page(w->VoiceBtn.Get()), 1);
    Tap(w->CloseBtn.Get());
    engine.RunFrames(40);
    EXPECT_FALSE(WindowManager::Instance().WndIsShowing("SetCom"));
    EXPECT_EQ(WindowManager::Instance().mTopWndNum, 0);
    auto* home = dynamic_cast<GameCom*>(WindowManager::Instance().GetWndByResName("GameCom"));
    ASSERT_TRUE(home);
    Tap(home->setBtn.Get());
    engine.RunFrames(40);
    ASSERT_TRUE(WindowManager::Instance().WndIsShowing("SetCom"));
    // w comes from the first opening and is still used here: closing takes the window off the
    // stage but keeps the object.
    EXPECT_EQ(Page(w->VoiceBtn.Get()), 1);
}

TEST_F(Settings, VibrationSwitchFlipsTheStoredValue) {
    SettingWnd* w = OpenFromHomeBar();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->VirabeBtn);
    Tap(w->VirabeBtn.Get());
    EXPECT_EQ(LocalData::Instance().Virabe(), 1);
    EXPECT_EQ(Page(w->VirabeBtn.Get()), 1);
    Tap(w->VirabeBtn.Get());
    EXPECT_EQ(LocalData::Instance().Virabe(), 0);
    EXPECT_EQ(Page(w->VirabeBtn.Get()), 0);
}

class FrameRate : public test::GameFixture {
  protected:
    struct Sink {
        std::vector<int> got;
        void On(const Values& p) { got.push_back(ValueAsInt(p[0])); }
    } sink;
    void Listen() {
        // Bind receives the address of sink, so sink has to stay alive for as long as the event
        // can fire.
        EventManager::Instace().AddEvent(EventKey::RefreshFPS, CallBack::Bind(&sink, &Sink::On));
    }
};

TEST_F(FrameRate, SilentWhileSwitchedOff) {
    Listen();
    Boot(200);
    auto* entry = engine::GameObject::Find("GameSceneEntry")->GetComponent<GameSceneEntry>();
    EXPECT_TRUE(sink.got.empty());
    // The counter stays at 0 as well: while switched off, frames are not even counted.
    EXPECT_EQ(entry->m_FrameUpdate, 0);
}

TEST_F(FrameRate, ReportsTheSteadyRateEveryHalfSecond) {
    Listen();
    GamesManager::Instance().isShowFps = true;
    Boot(210);  // a little over 2 s of steady 100 frames per second
    // 210 frames are 2.1 s, so reports fall near 0.5, 1.0, 1.5 and 2.0 s; a fifth would need 2.5
    // s.
    ASSERT_EQ(sink.got.size(), 4u);
    for (int fps : sink.got) {
        EXPECT_GE(fps, 99);
        EXPECT_LE(fps, 101);  // a float clock: one frame more or less per report
    }
}

}  // namespace
