#include "rope/rope_world.h"

#include <algorithm>

#include "engine/render/render_service.h"
#include "rope/rope.h"
#include "rope/rope_renderer.h"
#include "rope/rope_solver.h"
#include "rope/solver_core.h"

namespace rope {

namespace {

template <class T>
void AddUnique(std::vector<engine::Handle<T>>& v, T* p) {
    engine::Handle<T> h(p);
    if (std::find(v.begin(), v.end(), h) == v.end()) v.push_back(h);
}

template <class T>
void Prune(std::vector<engine::Handle<T>>& v) {
    std::erase_if(v, [](const engine::Handle<T>& h) { return !h; });
}

}  // namespace

RopeWorld::RopeWorld(engine::Engine& e) : engine_(e) {
    stepSystem_ = e.AddSystem(engine::Phase::FixedStep, engine::FrameSlot::kRopePreStep,
                              [this] { PreStep(); });
    drawSystem_ = e.AddSystem(engine::Phase::PostLateUpdate, engine::FrameSlot::kRopeDraw,
                              [this] { Draw(); });
}

RopeWorld::~RopeWorld() {
    engine_.RemoveSystem(stepSystem_);
    engine_.RemoveSystem(drawSystem_);
}

RopeWorld& RopeWorld::Get() {
    return engine::Engine::Get().Service<RopeWorld>();
}

RopeWorld* RopeWorld::Find() {
    auto* e = engine::Engine::Current();
    return e ? e->FindService<RopeWorld>() : nullptr;
}

void RopeWorld::Add(Rope* r) {
    AddUnique(ropes_, r);
}
void RopeWorld::Remove(Rope* r) {
    std::erase(ropes_, engine::Handle<Rope>(r));
}
void RopeWorld::Add(RopeSolver* s) {
    AddUnique(solvers_, s);
}
void RopeWorld::Remove(RopeSolver* s) {
    std::erase(solvers_, engine::Handle<RopeSolver>(s));
}
void RopeWorld::Add(RopeRenderer* r) {
    AddUnique(renderers_, r);
}
void RopeWorld::Remove(RopeRenderer* r) {
    std::erase(renderers_, engine::Handle<RopeRenderer>(r));
}

void RopeWorld::PreStep() {
    Prune(ropes_);
    Prune(solvers_);
    // Copies: joining a solver builds a soft body, which may not add or remove components, but
    // stay safe against a script that does.
    for (auto h : std::vector(ropes_))
        if (Rope* r = h.Get(); r && r->isActiveAndEnabled()) r->EnsureSolver();
    for (auto h : std::vector(solvers_))
        if (RopeSolver* s = h.Get(); s && s->core()) s->core()->PreStep();
}

void RopeWorld::Draw() {
    Prune(renderers_);
    // Nothing draws the tubes without a GL context, and building them was most of a headless
    // frame's work; a renderer asked directly (Rebuild) still builds.
    auto* render = engine_.FindService<engine::RenderService>();
    if (!render || !render->hasContext()) return;
    for (auto h : std::vector(renderers_))
        if (RopeRenderer* r = h.Get(); r && r->isActiveAndEnabled()) r->Rebuild();
}

}  // namespace rope
