// Plays every layout headless with a fixed seed and judges it:
//   (a) the reference stroke: balls in each box, power steps and hinges;
//   (b) the reference stroke shaken by up to 12 px a point, over 5 seeds (median and worst);
//   (c) after 60 s on the home bar, a stroke that touches nothing;
//   (d) balls out of the closed gate during those 60 s;
// and checks that what the player aims at lies in the level view and that the gadget labels
// read (contrast of text on plate). Prints one table; exits 1 when a layout misses a goal.
//   check_levels [--seed S] [--only N] [--quick]
// --quick (the sanitizer build's tests) plays one shaken seed and waits 10 s on the home bar:
// the same code paths for a fifth of the time.
#include <unistd.h>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/install_layers.h"
#include "engine/core/core.h"
#include "engine/core/material.h"
#include "engine/prefs/prefs.h"
#include "engine/render/mesh_renderer.h"
#include "engine/text/world_text.h"
#include "engine/tween/tweens.h"
#include "game/autoplay/stroke_bot.h"
#include "game/core/local_data.h"
#include "game/install.h"
#include "game/level/level_manager.h"
#include "game/pieces/box_entity.h"
#include "game/pieces/gadgets.h"
#include "game/pieces/reference_stroke.h"
#include "game/pieces/shpere_item.h"

namespace {

// Goals.
constexpr int kReferenceBalls = 35;  // the reference stroke brings at least this many
constexpr int kDoorSteps = 6;        // ... and more steps than 50 balls allow via an adding door
constexpr float kShakeKeeps = 0.7f;  // a shaken stroke keeps this share of them
constexpr float kShakePixels = 12;
constexpr int kShakeSeeds = 5;
constexpr int kNothingBalls = 5;  // a stroke touching nothing brings at most this many
constexpr double kIdleSeconds = 60;
constexpr double kMinContrast = 4.5;
// What the level camera shows at 9:16 (orthographic size 8.75, centred on the origin) less the
// balances row and title above and the upgrade cards below (measured on the 540 x 960 home
// bar); 9:19.5 shows the same width and more height, so this is the tighter of the two.
constexpr float kViewHalfWidth = 4.9f, kViewTop = 6.1f, kViewBottom = -4.65f;

enum class Mode { Reference, Shaken, Nothing };

struct Run {
    int attack = 0, speed = 0, steps = 0, hinges = 0, expected = 0, balls = 0, out = 0;
    bool drawn = false;
    int in() const { return attack + speed; }
};

struct LayoutFacts {
    bool adder = false;
    std::vector<std::string> viewFaults, labelFaults;
};

double Luminance(engine::Color c) {
    auto lin = [](float v) {
        return v <= 0.04045f ? double(v) / 12.92 : std::pow((double(v) + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double Contrast(engine::Color a, engine::Color b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The balls not in the launcher: under its gate or beside its walls, caught, burst or lost.
int OutOfGate(game::LevelManager& lm, int made) {
    engine::Transform* gate = lm.Rongqi.Get();
    engine::Transform* start = lm.StartPos.Get();
    if (!gate || !start) return made;
    engine::Vec3 g = gate->position();
    int inside = 0;
    for (int i = 0; i < start->childCount(); ++i) {
        engine::GameObject* b = start->GetChild(i)->gameObject();
        if (!b->GetComponent<game::ShpereItem>() || b->IsDestroying()) continue;
        engine::Vec3 p = b->transform()->position();
        if (p.y > g.y && std::abs(p.x - g.x) < 1.2f) ++inside;
    }
    return made - inside;
}

void Inspect(engine::Transform* layout, LayoutFacts& f) {
    auto inView = [&](const std::string& what, engine::Vec3 p) {
        if (std::abs(p.x) > kViewHalfWidth || p.y > kViewTop || p.y < kViewBottom)
            f.viewFaults.push_back(what);
    };
    engine::GameObject* root = layout->gameObject();
    for (const char* name : {"attack", "speed"})
        if (engine::Transform* t = layout->Find(name)) {
            inView(name, t->position());
            inView(name, t->position() + engine::Vec3(0, 1.35f, 0));
        }
    for (int i = 0; i < layout->childCount(); ++i) {
        engine::Transform* c = layout->GetChild(i);
        const std::string& n = c->gameObject()->name();
        if (n.rfind("Anchor", 0) == 0 || n.rfind("Door", 0) == 0 || n.rfind("Spikes", 0) == 0 ||
            n.rfind("Obstacle", 0) == 0 || n == "Fan" || n == "Sponge")
            inView(n, c->position());
    }
    if (auto* ref = root->GetComponent<game::ReferenceStroke>())
        for (const engine::Vec3& p : ref->points) inView("stroke", p);
    for (auto* door : root->GetComponentsInChildren<game::BeishuDoor>(true))
        f.adder |= door->AddNum > 0;
    for (auto* text : root->GetComponentsInChildren<engine::WorldText>(true)) {
        engine::Transform* plate =
            text->transform()->parent() ? text->transform()->parent()->Find("Plate") : nullptr;
        auto* r = plate ? plate->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
        auto mat = r ? r->material() : nullptr;
        double c = mat ? Contrast(text->color, mat->color()) : 1.0;
        if (c < kMinContrast)
            f.labelFaults.push_back(text->transform()->parent()->gameObject()->name() + " " +
                                    std::to_string(c).substr(0, 4) + ":1");
    }
}

Run Play(int level, uint32_t seed, Mode mode, int shakeSeed, double idleSeconds,
         const std::filesystem::path& dir, LayoutFacts* facts) {
    std::filesystem::remove_all(dir);
    engine::Engine engine;
    engine::Random::InitState(seed);
    engine::Prefs::Open(dir.string());
    app::InstallLayers();
    engine.Service<engine::Tweens>();
    game::LocalData::Instance().SetLevel(level);
    game::RegisterScenes();
    engine::SceneManager::Get().LoadScene(0);
    game::StrokeBot bot;
    Run r;
    game::LevelManager& lm = game::LevelManager::Instance();
    if (mode == Mode::Shaken) bot.Shake(kShakePixels, uint32_t(shakeSeed));
    if (mode == Mode::Nothing) {
        // A long wait on the home bar, then a short stroke low in the far gutter, clear of
        // every anchor, wall and gadget.
        for (int i = 0; i < int(idleSeconds * 50); ++i) {
            engine.Frame(0.02);
            if (i % 50 == 49 && lm.StartPos)
                r.out = std::max(r.out, OutOfGate(lm, lm.mParticleCount));
        }
        engine::Transform* gutter = lm.LevelPrefab ? lm.LevelPrefab->Find("GutterWall") : nullptr;
        float gx = gutter ? gutter->position().x : 3.2f, s = gx < 0 ? -1.0f : 1.0f;
        bot.DrawInstead({{gx + s * 0.3f, -6.2f, 0}, {gx + s * 1.5f, -6.2f, 0}}, 0);
    }
    bool inspected = false;
    for (int frame = 0; frame < 3000 && !lm.ballPhaseOver(); ++frame) {
        engine.Frame(0.01);
        bot.Tick();
        if (facts && lm.LevelPrefab && !inspected) {
            Inspect(lm.LevelPrefab.Get(), *facts);
            inspected = true;
        }
        // The boxes go with the layout at the end of the ball phase: read them every frame.
        for (auto* t : {lm.AttckTrans.Get(), lm.SpeedTrans.Get()})
            if (auto* box =
                    t ? t->gameObject()->GetComponentInChildren<game::BoxEntity>(true) : nullptr) {
                (box->BoxType == 0 ? r.attack : r.speed) = box->caught;
            }
        if (lm.StartPos) {
            int balls = 0;
            for (int i = 0; i < lm.StartPos->childCount(); ++i)
                balls += lm.StartPos->GetChild(i)->gameObject()->GetComponent<game::ShpereItem>()
                             ? 1
                             : 0;
            r.balls = std::max(r.balls, balls);
        }
    }
    r.steps = lm.mAttackNum + lm.mSpeedNum;
    r.drawn = bot.drawn();
    r.hinges = bot.hinges();
    r.expected = bot.expectedHinges();
    engine::Prefs::Close();
    std::filesystem::remove_all(dir);
    return r;
}

std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& x : v) s += (s.empty() ? "" : ", ") + x;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    uint32_t seed = 1;
    int only = 0;
    int shakeSeeds = kShakeSeeds;
    double idleSeconds = kIdleSeconds;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--quick") {
            shakeSeeds = 1;
            idleSeconds = 10;
        } else if (i + 1 < argc && a == "--seed") {
            seed = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        } else if (i + 1 < argc && a == "--only") {
            only = std::atoi(argv[++i]);
        }
    }
    engine::Log::SetLevel(spdlog::level::warn);
    auto dir =
        std::filesystem::temp_directory_path() / ("ls-check-levels-" + std::to_string(::getpid()));
    int failed = 0;
    std::printf(
        "| layout | (a) attack + speed | (a) steps | (a) hinges | (b) shaken median / worst | "
        "(b) hinges | (c) nothing | (d) out of gate | result |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    for (int n = 1; n <= 17; ++n) {
        if (only && n != only) continue;
        LayoutFacts facts;
        Run a = Play(n, seed, Mode::Reference, 0, idleSeconds, dir, &facts);
        std::vector<int> shaken;
        bool shakenHinges = true;
        for (int s = 1; s <= shakeSeeds; ++s) {
            Run b = Play(n, seed, Mode::Shaken, s, idleSeconds, dir, nullptr);
            shaken.push_back(b.drawn ? b.in() : 0);
            shakenHinges &= b.drawn && b.hinges == b.expected;
        }
        std::sort(shaken.begin(), shaken.end());
        Run c = Play(n, seed, Mode::Nothing, 0, idleSeconds, dir, nullptr);
        std::vector<std::string> why;
        if (!a.drawn || a.hinges != a.expected) why.push_back("hinges");
        if (a.in() < kReferenceBalls) why.push_back("reference");
        if (facts.adder && a.steps < kDoorSteps) why.push_back("door steps");
        if (float(shaken.front()) < kShakeKeeps * float(a.in())) why.push_back("shaken");
        if (!shakenHinges) why.push_back("shaken hinges");
        if (!c.drawn || c.in() > kNothingBalls) why.push_back("nothing");
        if (c.out > 0) why.push_back("gate");
        if (!facts.viewFaults.empty()) why.push_back("out of view: " + Join(facts.viewFaults));
        if (!facts.labelFaults.empty()) why.push_back("labels: " + Join(facts.labelFaults));
        failed += why.empty() ? 0 : 1;
        std::printf("| Level_%d | %d + %d = %d%s | %d | %d/%d | %d / %d | %s | %d | %d | %s |\n", n,
                    a.attack, a.speed, a.in(),
                    a.balls > 50 ? (" of " + std::to_string(a.balls)).c_str() : "", a.steps,
                    a.hinges, a.expected, shaken[shaken.size() / 2], shaken.front(),
                    shakenHinges ? "kept" : "LOST", c.in(), c.out,
                    why.empty() ? "pass" : ("FAIL: " + Join(why)).c_str());
        std::fflush(stdout);
    }
    return failed ? 1 : 0;
}
