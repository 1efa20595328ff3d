#pragma once
// A development aid: Space builds a flat ring or ring sector (the annulus between two radii
// over a range of angles) in the XZ plane and shows it in flat grey on the object "yuanhuan".
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/script.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/script_fields.h"

namespace game {

// The ring sector between `innerradius` and `radius`: segments + 1 vertex pairs (outer,
// inner) from `angledegree` to `startangle` (degrees), two triangles per segment, texture
// coordinates mapping the outer circle onto the unit square. Fewer than one segment is one
// segment, and more than kMaxRingSegments are that many; a zero (or non-finite) outer radius
// is kMinRingRadius: each with a log line.
inline constexpr int kMaxRingSegments = 10000;
inline constexpr float kMinRingRadius = 1e-4f;
std::shared_ptr<engine::Mesh> BuildRingSector(float radius, float innerradius, float startangle,
                                              float angledegree, int segments);

class MeshLine : public engine::Script {
  public:
    ENGINE_COMPONENT(MeshLine)
    // The fields scenes and templates set, by their own names.
    static auto ScriptFields() {
        using Self = MeshLine;
        return std::tuple{GAME_FIELD(Radius), GAME_FIELD(innerRadius), GAME_FIELD(angleDegree),
                          GAME_FIELD(startAngle), GAME_FIELD(Segments)};
    }

    float Radius = 6;
    float innerRadius = 3;
    float angleDegree = 360;  // where the vertex pairs begin (an angle, not an extent)
    float startAngle = 0;     // where they end
    int Segments = 60;
    engine::Handle<engine::GameObject> tempGo;  // shows the mesh; made when the script starts
    engine::Handle<engine::MeshFilter> meshFilter;
    engine::Handle<engine::MeshRenderer> meshRenderer;
    std::string Shader = "Unlit/Color";

    void Start() override;
    void Update() override;

    // Builds the mesh, shows it on tempGo (replacing the previous one) and returns it.
    std::shared_ptr<engine::Mesh> CreateMesh(float radius, float innerradius, float startangle,
                                             float angledegree, int segments);
};

}  // namespace game
