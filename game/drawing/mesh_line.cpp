/*
 * Builds a flat ring sector as a mesh and puts it on a helper object when Space is pressed. Start
 * creates that object with its filter and renderer, Update watches the key, and CreateMesh passes
 * the script's settings to BuildRingSector and then assigns the mesh and a new material.
 * BuildRingSector uses no script state, so it can be called by itself.
 */
#include "game/drawing/mesh_line.h"

#include <cmath>
#include <glm/glm.hpp>

#include "engine/core/log.h"
#include "engine/core/material.h"
#include "engine/input/input.h"

namespace game {

std::shared_ptr<engine::Mesh> BuildRingSector(float radius, float innerradius, float startangle,
                                              float angledegree, int segments) {
    if (segments < 1 || segments > kMaxRingSegments) {
        int clamped = segments < 1 ? 1 : kMaxRingSegments;
        engine::Log::Info("ring mesh: {} segments; using {}", segments, clamped);
        segments = clamped;
    }
    // The texture coordinates divide by the outer radius.
    if (!std::isfinite(radius) || std::abs(radius) < kMinRingRadius) {
        engine::Log::Info("ring mesh: outer radius {}; using {}", radius, kMinRingRadius);
        radius = kMinRingRadius;
    }
    constexpr float kDegToRad = 0.017453292f;
    const float a = angledegree * kDegToRad;
    const float s = startangle * kDegToRad;
    // With 360, 0 and 60 segments each step is 6 degrees. A start angle above the other makes the
    // step negative, which reverses the sweep and flips the side the triangles face.
    const float step = (a - s) / float(segments);

    std::vector<glm::vec3> vertices(size_t(2 * segments + 2));
    float theta = a;
    // Runs one past the segment count to close the last segment; on a full circle the last pair
    // lies on the first but keeps its own vertices.
    for (int k = 0; k <= segments; ++k) {
        float c = std::cos(theta), n = std::sin(theta);
        vertices[size_t(2 * k)] = {c * radius, 0, n * radius};
        vertices[size_t(2 * k + 1)] = {c * innerradius, 0, n * innerradius};
        theta -= step;
    }
    std::vector<uint32_t> triangles;
    triangles.reserve(size_t(6 * segments));
    for (int seg = 0; seg < segments; ++seg) {
        uint32_t c = uint32_t(2 * seg);
        // Segment 0 gives (0, 3, 1) and (2, 3, 0), which share the edge 0-3 and wind the same way.
        for (uint32_t i : {c, c + 3, c + 1, c + 2, c + 3, c}) triangles.push_back(i);
    }
    std::vector<glm::vec2> uv;
    uv.reserve(vertices.size());
    // With radii 6 and 3, the outer vertex at angle 0 maps to (1, 0.5) and the inner one to (0.75,
    // 0.5).
    for (const glm::vec3& v : vertices)
        uv.push_back({0.5f + v.x / radius * 0.5f, 0.5f + v.z / radius * 0.5f});

    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "yuanhuan";
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    mesh->SetUV(std::move(uv));
    return mesh;
}

void MeshLine::Start() {
    engine::GameObject* go = engine::GameObject::Create("yuanhuan");
    go->transform()->SetPosition({0, 0, 0});
    tempGo = go;
    meshFilter = go->AddComponent<engine::MeshFilter>();
    meshRenderer = go->AddComponent<engine::MeshRenderer>();
}

void MeshLine::Update() {
    if (engine::Input::Get().GetKeyDown(engine::KeyCode::Space))
        CreateMesh(Radius, innerRadius, startAngle, angleDegree, Segments);
}

std::shared_ptr<engine::Mesh> MeshLine::CreateMesh(float radius, float innerradius,
                                                   float startangle, float angledegree,
                                                   int segments) {
    auto mesh = BuildRingSector(radius, innerradius, startangle, angledegree, segments);
    // Before Start has run both handles are empty, so the mesh is returned without being shown.
    if (engine::MeshFilter* f = meshFilter.Get()) f->SetMesh(mesh);
    if (engine::MeshRenderer* r = meshRenderer.Get()) {
        auto material = std::make_shared<engine::Material>();
        material->shader = Shader;
        material->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
        r->SetMaterial(material);
    }
    return mesh;
}

}  // namespace game
