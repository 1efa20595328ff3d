#include "app/host.h"

#include <chrono>

#include "engine/core/core.h"
#include "engine/prefs/prefs.h"

namespace app {

int Run(const AppOptions& o) {
    if (!o.logFile.empty() && !engine::Log::OpenFile(o.logFile)) return 2;
    engine::Engine engine;
    uint32_t seed = o.seedGiven
                        ? o.seed
                        : uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Random::InitState(seed);
    engine::Log::Info("linesword: seed {}", seed);
    // A store that cannot be opened still lets the game run: reads give defaults.
    if (!engine::Prefs::Open(o.dataDir))
        engine::Log::Error("linesword: no preference store; progress will not be kept");
    if (o.resetProgress) engine::Prefs::DeleteAll();

    auto& scenes = engine::SceneManager::Get();
    scenes.Register(0, "Boot", [] { engine::GameObject::Create("Boot"); });
    scenes.LoadScene(0);

    // Headless frames advance a fixed simulated 1/100 s (times the host multiplier), so runs are
    // reproducible.
    int frames = o.frames >= 0 ? o.frames : 600;
    const double step = 0.01 * o.timeScale;
    for (int i = 0; i < frames; ++i) engine.Frame(step);
    engine::Log::Info("linesword: ran {} frames", frames);
    engine::Prefs::Save();
    engine::Prefs::Close();
    return 0;
}

}  // namespace app
