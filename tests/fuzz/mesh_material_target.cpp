// Mesh and material files are both small JSON objects: one input is tried as each, through the
// resource loaders, and what loads is drawn by a camera (culling and sorting, no GPU).
#include <filesystem>
#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/render/install_render.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_service.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_targets.h"

namespace fuzz {

int MeshMaterialTarget(const uint8_t* data, size_t size) {
    static const bool installed = [] {
        engine::InstallRender();
        return true;
    }();
    (void)installed;
    FuzzFolder::Write("Resources/Fuzz.json", data, size);
    engine::Resources::SetRoot(FuzzFolder::Path() / "Resources");
    {
        engine::Engine e;
        engine::MeshPtr mesh = engine::Resources::Load<engine::Mesh>("Fuzz");
        engine::MaterialPtr material = engine::Resources::Load<engine::Material>("Fuzz");
        if (mesh) {
            mesh->RecalculateBounds();
            mesh->RecalculateNormals();
        }
        engine::GameObject* cam = engine::GameObject::Create("Cam");
        cam->transform()->SetPosition({0, 0, -10});
        engine::Camera* camera = cam->AddComponent<engine::Camera>();
        engine::GameObject* shown = engine::GameObject::Create("Shown");
        shown->AddComponent<engine::MeshFilter>()->SetMesh(mesh);
        auto* renderer = shown->AddComponent<engine::MeshRenderer>();
        // As many slots as the mesh has submeshes, and one more: a spare slot is a real case.
        std::vector<engine::MaterialPtr> slots(mesh ? size_t(mesh->subMeshCount()) + 1 : 1,
                                               material);
        renderer->SetMaterials(slots);
        e.RunFrames(2, 0.02);
        (void)engine::RenderService::Get().BuildQueue(*camera);
    }
    engine::Resources::SetRoot(std::filesystem::path(LINESWORD_ASSET_DIR) / "Resources");
    return 0;
}

}  // namespace fuzz
