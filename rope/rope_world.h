#pragma once
// Per-engine registry of the rope package's live components and the systems that run them:
//   Phase::FixedStep, FrameSlot::kRopePreStep (before the physics step): ropes find their
//     solver, solvers re-bind attachments and move pinned particles;
//   Phase::PostLateUpdate, FrameSlot::kRopeDraw (after the camera brain): rope renderers
//     rebuild their tubes from the particles, only when there is a GL context to draw them.
#include <vector>

#include "engine/core/engine.h"

namespace rope {

class Rope;
class RopeSolver;
class RopeRenderer;

class RopeWorld : public engine::Service {
  public:
    explicit RopeWorld(engine::Engine& e);
    ~RopeWorld() override;
    static RopeWorld& Get();
    static RopeWorld* Find();

    void Add(Rope* r);
    void Remove(Rope* r);
    void Add(RopeSolver* s);
    void Remove(RopeSolver* s);
    void Add(RopeRenderer* r);
    void Remove(RopeRenderer* r);

    void PreStep();
    void Draw();

  private:
    engine::Engine& engine_;
    int stepSystem_ = 0, drawSystem_ = 0;
    std::vector<engine::Handle<Rope>> ropes_;
    std::vector<engine::Handle<RopeSolver>> solvers_;
    std::vector<engine::Handle<RopeRenderer>> renderers_;
};

}  // namespace rope
