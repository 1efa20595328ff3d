// A frame of the kind of scene the game shows: 50 spheres, 100 boxes, 20 world texts and two
// particle systems, with one camera and one light that casts soft shadows, over a sky.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>

#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/text/text.h"

using namespace engine;

namespace {

// Callers create the Engine, install text and seed Random before calling this, so each benchmark
// starts from the same setup.
void BuildScene(LightShadows shadows = LightShadows::Soft) {
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform()->SetPosition({0, 6, -26});
    camObj->transform()->SetEulerAngles({12, 0, 0});
    Camera* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 60;
    cam->clearFlags = CameraClearFlags::Skybox;
    auto sky = std::make_shared<Material>();
    sky->shader = "Skybox/Gradient";
    sky->SetColor("_TopColor", {0.3f, 0.55f, 0.9f, 1});
    sky->SetColor("_HorizonColor", {0.85f, 0.92f, 1.0f, 1});
    sky->SetColor("_BottomColor", {0.6f, 0.7f, 0.8f, 1});
    camObj->AddComponent<Skybox>()->material = sky;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->shadows = shadows;

    const Color palette[5] = {{0.9f, 0.3f, 0.2f, 1},
                              {1.0f, 0.7f, 0.2f, 1},
                              {0.3f, 0.8f, 0.4f, 1},
                              {0.3f, 0.5f, 1.0f, 1},
                              {0.8f, 0.4f, 0.9f, 1}};
    std::vector<MaterialPtr> mats;
    for (const Color& c : palette) {
        auto m = std::make_shared<Material>();
        m->shader = "Standard";
        m->SetColor(c);
        mats.push_back(m);
    }
    auto sphere = Mesh::Sphere(0.4f, 24, 16);
    auto box = Mesh::Box(glm::vec3(0.7f));
    // Materials cycle through the five palette entries, so balls and boxes share five materials
    // rather than having one each.
    auto add = [&](const char* name, const MeshPtr& mesh, int i, glm::vec3 pos) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(pos);
        g->AddComponent<MeshFilter>()->SetMesh(mesh);
        g->AddComponent<MeshRenderer>()->SetMaterial(mats[size_t(i) % mats.size()]);
    };
    // Ten columns by five rows, centred on x = 0: ball 37 is column 7, row 3, at x = 4.0 and y =
    // 3.6.
    for (int i = 0; i < 50; ++i)
        add("ball", sphere, i, {float(i % 10) * 1.6f - 7.2f, float(i / 10) * 1.2f, 4.0f});
    // Twenty columns by five rows in depth: box 45 is column 5, row 2, at x = -4.5 and z = 3.0.
    for (int i = 0; i < 100; ++i)
        add("box", box, i, {float(i % 20) * 1.0f - 9.5f, -1.5f, float(i / 20) * 1.5f});
    // Each label has different text: label 12 reads "Lv.63" and sits at x = -4.5, y = 7.5.
    for (int i = 0; i < 20; ++i) {
        GameObject* g = GameObject::Create("label");
        g->transform()->SetPosition({float(i % 10) * 1.8f - 8.1f, 6.5f + float(i / 10), 4.0f});
        auto* t = g->AddComponent<WorldText>();
        t->SetText("Lv." + std::to_string(i * 5 + 3));
        t->characterSize = 0.6f;
    }
    for (int i = 0; i < 2; ++i) {
        GameObject* g = GameObject::Create("fx");
        g->transform()->SetPosition({i == 0 ? -4.0f : 4.0f, 1.0f, 2.0f});
        g->transform()->SetEulerAngles({-90, 0, 0});
        auto* p = g->AddComponent<ParticleSystem>();
        p->rateOverTime = 60;
        p->startLifetime = MinMaxFloat(0.8f, 1.5f);
        p->startSpeed = MinMaxFloat(1, 3);
        p->startSize = MinMaxFloat(0.1f, 0.3f);
        p->gravityModifier = 0.3f;
        p->bursts = {{0, 40, 1, 0.01f}};
    }
}

// Owns the engine and window for one GL run. Check ok before use: it stays false when no window
// opens or the renderer can't attach, and the scene is then never built.
struct GlScene {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Window> window;
    bool ok = false;
    explicit GlScene(LightShadows shadows = LightShadows::Soft) {
        // The last argument, 0, keeps a driver already set in the environment. This has to run
        // before the window is opened.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine = std::make_unique<Engine>();
        InstallText();
        // A fixed seed keeps random values repeatable from run to run.
        Random::InitState(1);
        WindowDesc d;
        d.hidden = true;
        // With vsync on, the timing would include waiting for the display.
        d.vsync = false;
        window = Window::Open(d);
        if (!window || !RenderService::Get().AttachWindow(*window)) return;
        BuildScene(shadows);
        engine->RunFrames(30);  // uploads, glyphs, particles at their steady count
        ok = true;
    }
    // The renderer lets go of the window before it closes, and the engine goes last. The null
    // check covers a constructor that returned early.
    ~GlScene() {
        if (window) RenderService::Get().DetachWindow();
        window.reset();
        engine.reset();
    }
};

// The counters describe the last frame drawn, not an average over the run.
void Report(benchmark::State& state) {
    const RenderStats& s = RenderService::Get().lastFrameStats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["culled"] = s.culled;
}

// The whole frame with GL, finished on the device (llvmpipe renders on the CPU too); the
// argument is the light's shadows (0 none, 1 hard, 2 soft), so one run shows what they cost.
void BM_Frame_Gl(benchmark::State& state) {
    // Built outside the timed loop, so setup and the warm-up frames aren't measured.
    GlScene scene(LightShadows(state.range(0)));
    // Without a context the benchmark is reported as skipped with an error, and the other
    // benchmarks still run.
    if (!scene.ok) {
        state.SkipWithError("no GL context");
        return;
    }
    for (auto _ : state) {
        scene.engine->Frame(0.01);
        // GL calls may return before the work is done; waiting here charges each frame with its
        // own rendering.
        glFinish();
    }
    Report(state);
}
BENCHMARK(BM_Frame_Gl)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The CPU side of drawing: collecting, culling and sorting the camera's draws.
void BM_DrawQueue(benchmark::State& state) {
    // No window is opened here, so only the building of the queue is timed, after the same 30
    // warm-up frames.
    Engine engine;
    InstallText();
    Random::InitState(1);
    BuildScene();
    engine.RunFrames(30);
    // The scene holds a single camera, the one BuildScene adds.
    Camera* cam = Camera::main();
    size_t n = 0;
    for (auto _ : state) {
        // The queue is built anew on each pass; DoNotOptimize keeps the compiler from dropping the
        // unused result.
        auto q = RenderService::Get().BuildQueue(*cam);
        n = q.size();
        benchmark::DoNotOptimize(q.data());
    }
    state.counters["draws"] = double(n);
}
BENCHMARK(BM_DrawQueue)->Unit(benchmark::kMicrosecond);

// The same scene and frame without any GL (what a headless run pays).
void BM_Frame_Headless(benchmark::State& state) {
    Engine engine;
    InstallText();
    Random::InitState(1);
    BuildScene();
    engine.RunFrames(30);
    // Uses the same time step as the GL benchmark, so the two can be compared directly.
    for (auto _ : state) engine.Frame(0.01);
}
BENCHMARK(BM_Frame_Headless)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
