#include "app/host.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/autoplay.h"
#include "app/bot_finger.h"
#include "app/frame_capture.h"
#include "app/install_layers.h"
#include "app/output_paths.h"
#include "app/progress_bar.h"
#include "app/stop_signal.h"
#include "engine/audio/audio_system.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/render/frame_pacer.h"
#include "engine/render/render_service.h"
#include "engine/render/window.h"
#include "engine/tween/tweens.h"
#include "game/core/trace.h"
#include "game/install.h"
#include "game/ui/framework/window_manager.h"
#include "game/window_catalog.h"
#if __has_include("app/demo/demo_scene.h")
#include "app/demo/demo_scene.h"
#define LINESWORD_HAVE_DEMO 1
#endif

namespace app {
namespace {

// Input from a replay file instead of the device, and/or recorded to a file. False (with a log
// line) when either file cannot be used.
bool SetUpInput(const AppOptions& o) {
    engine::Input& input = engine::Input::Get();
    if (!o.inputFile.empty()) {
        engine::InputReplayLoad load = engine::InputReplay::Load(o.inputFile);
        if (!load.ok()) return false;
        input.StartReplay(std::move(load.replay));
    }
    if (!o.recordInput.empty() && !input.StartRecording(o.recordInput)) return false;
    return true;
}

void BootScenes(const AppOptions& o) {
    auto& scenes = engine::SceneManager::Get();
#ifdef LINESWORD_HAVE_DEMO
    // The demo takes index 0 and returns before the game's scenes are registered, since both paths
    // boot by loading scene 0.
    if (o.demo) {
        scenes.Register(0, "Demo", [] { BuildDemoScene(); });
        scenes.LoadScene(0);
        return;
    }
#else
    if (o.demo) engine::Log::Warn("linesword: this build has no demo scene; starting the game");
#endif
    game::RegisterScenes();
    scenes.LoadScene(0);
}

// --open: the window opens once the home bar is up, since the scene's entry closes every
// window when it builds the screen. A run that never shows the home bar (the demo scene) says so.
class OpenAfterBoot {
  public:
    explicit OpenAfterBoot(std::string resName) : resName_(std::move(resName)) {}
    void Tick() {
        if (resName_.empty()) return;
        if (game::WindowManager::Instance().WndIsShowing("GameCom")) {
            game::OpenKnownWindow(resName_);
            resName_.clear();
        } else if (++frames_ == 1000) {
            engine::Log::Warn("linesword: --open {}: the home bar never came up", resName_);
            resName_.clear();
        }
    }

  private:
    std::string resName_;
    int frames_ = 0;
};

// After every frame, in every mode: whether the run must end now, and with which code. A stop
// signal ends it as the shell expects (128 + the signal); an output that could not be written
// (a full disk) ends it as a failure, its one line already written, since going on would only
// make a longer run whose trace, record or log is missing its end.
std::optional<int> StopAfterFrame() {
    if (int sig = StopSignal()) return 128 + sig;
    const std::string logError = engine::Log::FileWriteError();
    if (!logError.empty()) {
        engine::Log::Error("log: {}", logError);
        return 1;
    }
    if (game::Trace::Failed() || engine::Input::Get().recordingFailed()) return 1;
    return std::nullopt;
}

// The bot's progress on stderr for the length of a run: a bar per level and a summary at the end.
class AutoplayReport {
  public:
    explicit AutoplayReport(Autoplay& bot)
        : bar_(std::cerr, ProgressBar::StderrIsTerminal()), progress_(bar_, bot.levels()) {
        if (!bot.active()) return;
        active_ = true;
        bot.onLevel = [this](const LevelResult& r) { progress_.LevelDone(r.won); };
    }
    ~AutoplayReport() {
        if (active_) progress_.Finish();
    }
    AutoplayReport(const AutoplayReport&) = delete;
    AutoplayReport& operator=(const AutoplayReport&) = delete;

  private:
    ProgressBar bar_;
    AutoplayProgress progress_;
    bool active_ = false;
};

int RunHeadless(const AppOptions& o, engine::Engine& engine) {
    // Every frame advances a fixed simulated 1/100 s (times the host multiplier), so runs are
    // reproducible.
    Autoplay bot(o.autoplay);
    AutoplayReport report(bot);
    OpenAfterBoot open(o.openWindow);
    int frames = o.frames >= 0 ? o.frames : bot.active() ? bot.frameBudget() : 600;
    const double step = 0.01 * o.timeScale;
    int i = 0;
    std::optional<int> stop;
    while (i < frames) {
        engine.Frame(step);
        ++i;
        open.Tick();
        if ((stop = StopAfterFrame())) break;
        if (bot.Tick()) break;
    }
    engine::Log::Info("linesword: ran {} frames", i);
    if (stop) return *stop;
    // A bot that gave up did not play what it was asked to: not a success.
    return bot.failed() ? 1 : 0;
}

int RunWindowed(const AppOptions& o, engine::Engine& engine) {
    FrameCapture capture;
    if (!o.captureDir.empty() && !capture.Open(o.captureDir)) return 2;
    engine::WindowDesc desc;
    desc.width = o.windowWidth;
    desc.height = o.windowHeight;
    std::unique_ptr<engine::Window> win = engine::Window::Open(desc);
    if (!win) {
        engine::Log::Error("linesword: no window could be opened (try --headless)");
        return 1;
    }
    auto& render = engine::RenderService::Get();
    render.AttachWindow(*win);
    engine::Input& input = engine::Input::Get();
    auto syncMetrics = [&] {
        glm::ivec2 px = win->drawableSize(), pt = win->size();
        input.SetScreenMetrics({px.x, px.y, pt.x, pt.y});
    };
    syncMetrics();
    win->onEvent = [&](const SDL_Event& e) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            syncMetrics();
        input.HandleEvent(e);
    };
    engine::FramePacer pacer;
    const bool fixedStep = !o.screenshot.empty() || capture.active();
    Autoplay bot(o.autoplay);
    AutoplayReport report(bot);
    OpenAfterBoot open(o.openWindow);
    BotFinger finger;
    bool botDone = false;
    int frame = 0;
    int result = 0;
    while (win->PollEvents()) {
        // A picture or a clip shows the same moment on any machine: those runs step a fixed
        // 1/100 s a frame, as headless runs do, however long a frame takes to draw and save.
        double dt = fixedStep ? 0.01 * o.timeScale
                              : pacer.Wait(engine::Time::targetFrameRate()) * o.timeScale;
        engine.Frame(dt);
        ++frame;
        open.Tick();
        if (!botDone) botDone = bot.Tick();
        if (bot.active()) finger.Tick();
        // A frame that could not be saved ends the run: a clip with a hole is no clip.
        const bool captureFailed = !capture.Save(*win, frame);
        if (captureFailed) result = 1;
        bool last = (o.frames >= 0 && frame >= o.frames) || (botDone && o.frames < 0);
        if (last && !o.screenshot.empty()) {
            if (win->SaveScreenshot(o.screenshot))
                engine::Log::Info("linesword: screenshot of frame {} in {}", frame, o.screenshot);
            else
                result = 1;
        }
        win->SwapBuffers();
        if (std::optional<int> stop = StopAfterFrame()) {
            result = *stop;
            break;
        }
        if (last || captureFailed) break;
    }
    if (capture.saved() > 0)
        engine::Log::Info("linesword: {} frames captured in {}", capture.saved(), o.captureDir);
    render.DetachWindow();
    if (bot.failed() && result == 0) result = 1;
    return result;
}

}  // namespace

int Run(const AppOptions& o) {
    // Before anything is opened: a log or trace opened over the store would have truncated it.
    if (std::optional<std::string> refused = CheckRunPaths(o)) return RefuseRun(*refused);
    if (std::string why; !o.logFile.empty() && !engine::Log::OpenFile(o.logFile, &why))
        return RefuseRun("--log: cannot write '" + o.logFile + "': " + why);
    InstallStopSignals();
    engine::Log::SetLevel(spdlog::level::from_str(o.logLevel));
    if (o.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Engine engine;
    uint32_t seed = o.seedGiven
                        ? o.seed
                        : uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Random::InitState(seed);
    engine::Log::Info("linesword: seed {}", seed);
    // A store that cannot be opened (the default folder on a read-only home) still lets the
    // game run: reads give defaults. The store said why in its own one line.
    if (!engine::Prefs::Open(o.dataDir))
        engine::Log::Info("linesword: no preference store; progress will not be kept");
    if (o.resetProgress) engine::Prefs::DeleteAll();

    InstallLayers();
    // Created before any system can start a tween, so the tween pass keeps its place.
    engine.Service<engine::Tweens>();
    // The engine's own switch: the game's sound setting, and so the store, stays as it is.
    if (o.mute) engine::AudioSystem::SetMute(true);
    if (!SetUpInput(o)) {
        engine::Prefs::Close();
        return 2;
    }
    if (!o.traceFile.empty() && !game::Trace::Open(o.traceFile)) {
        engine::Prefs::Close();
        return 2;
    }
    BootScenes(o);
    int result = o.headless ? RunHeadless(o, engine) : RunWindowed(o, engine);
    // Each says which file failed; a run that could not keep its outputs did not succeed.
    bool recorded = engine::Input::Get().StopRecording();
    bool traced = game::Trace::Close();
    if ((!recorded || !traced) && result == 0) result = 1;
    engine::Prefs::Save();
    engine::Prefs::Close();
    return result;
}

}  // namespace app
