#pragma once
// A rope: particles laid along a blueprint's path, simulated by the nearest enabled RopeSolver
// on its object or an ancestor, as one Bullet soft body (nodes = particles, links = distance
// constraints, plus bending links between every second particle).
//
// Assigning a blueprint rebuilds the rope at once from the blueprint's committed layout, at
// the rope object's current position; ResetParticles puts every particle back on its rest
// position (and picks up a blueprint flushed since it was loaded). Both take effect before
// they return, so positions and solver indices can be read on the next line. A rope not under
// a solver keeps its layout and joins the first solver it finds (checked before every step).
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "rope/rope_blueprint.h"

namespace rope {

class RopeSolver;
namespace detail {
class SolverCore;
}

class Rope : public engine::Component {
  public:
    ENGINE_COMPONENT(Rope)

    // Stiffness of the links between neighbours and of the bending links, 0..1 (0 bending
    // stiffness: no bending links).
    float stretchStiffness = 1.0f;
    float bendStiffness = 0.5f;

    const RopeBlueprintPtr& blueprint() const { return blueprint_; }
    void SetBlueprint(RopeBlueprintPtr bp);
    void ResetParticles();

    // Sum of the rest lengths of the links of the loaded layout.
    float restLength() const;
    // Particles simulated now: the loaded layout's, while the rope is in a solver; else 0.
    int activeParticleCount() const;
    // Solver index of each particle, in rope order: the first activeParticleCount() are
    // simulated, the rest are the rope's spare (pooled) slots. Empty outside a solver.
    const std::vector<int>& solverIndices() const;
    // The solver simulating this rope, or null.
    RopeSolver* solver() const;
    // The layout the rope was built from (null before any blueprint).
    const RopeLayoutPtr& layout() const { return rt_.value.layout; }
    uint64_t loadedVersion() const { return rt_.value.loadedVersion; }

    // Joins the nearest enabled solver above (leaving a previous one); true when in a solver.
    bool EnsureSolver();

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class detail::SolverCore;
    struct Runtime {
        RopeLayoutPtr layout;
        uint64_t loadedVersion = 0;
        engine::Handle<RopeSolver> solver;
    };
    void Load();
    // 0: in no solver; 1: already in its solver; 2: joined just now (and built).
    int Join();
    // The solver core holding this rope, or null.
    detail::SolverCore* core() const;

    RopeBlueprintPtr blueprint_;  // shared with the clones of this rope
    engine::Fresh<Runtime> rt_;
};

}  // namespace rope
