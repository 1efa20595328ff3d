// Loads every resource and scene path the game code and its tables reference and checks what
// the code relies on inside them. Prints each problem and exits 1 when there is any:
//   check_assets            (resources from the repo's assets/Resources)
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/install_layers.h"
#include "engine/core/component_registry.h"
#include "engine/core/core.h"
#include "engine/core/layers.h"
#include "engine/core/resources.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/material_state.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/text/world_text.h"
#include "game/camera/cm_cam_ctr.h"
#include "game/content/boss_config.h"
#include "game/content/level_config.h"
#include "game/content/update_config.h"
#include "game/drawing/draw_line.h"
#include "game/level/level_manager.h"
#include "game/pieces/box_entity.h"
#include "game/pieces/gadgets.h"
#include "game/pieces/reference_stroke.h"
#include "game/pieces/shpere_item.h"
#include "rope/rope.h"
#include "rope/rope_solver.h"
#include "tools/check_fight_assets.h"
#include "vcam/camera_brain.h"
#include "vcam/impulse.h"

namespace {

using engine::GameObject;
using engine::Transform;
// Findings collect here across the checks so that one run reports them all; main prints them and
// derives the exit code from whether the list is empty.
std::vector<std::string> gProblems;

void Problem(const std::string& what) {
    gProblems.push_back(what);
}
// Records the message when ok is false and hands ok back, so a caller can report and branch on the
// same test. It does not stop the run: code that goes on to use a tested pointer needs its own
// guard.
bool Need(bool ok, const std::string& what) {
    if (!ok) Problem(what);
    return ok;
}

// Every component type named anywhere in a resource file must be registered: the loader would
// drop it with a log line and the game would miss its behaviour.
void CheckTypes(const engine::Json& j, const std::string& file) {
    if (j.is_object()) {
        // Only objects with a string "type" inside a components array are looked up; other shapes
        // are passed over without a message.
        if (j.contains("components") && j["components"].is_array())
            for (auto& c : j["components"])
                if (c.is_object() && c.contains("type") && c["type"].is_string() &&
                    !engine::ComponentRegistry::Get().Find(c["type"].get<std::string>()))
                    Problem(file + ": unregistered script or component '" +
                            c["type"].get<std::string>() + "'");
        // The recursion enters each value, the components array included, so children and
        // component data nested at any depth are covered.
        for (auto& [k, v] : j.items()) CheckTypes(v, file);
    } else if (j.is_array()) {
        for (auto& v : j) CheckTypes(v, file);
    }
}

// Walks the whole resource root, so files that no table or scene refers to are checked as well.
void CheckEveryFile() {
    auto root = engine::Resources::Root();
    for (auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (e.path().extension() != ".json") continue;
        // Turns root/Material/sphere/a.json into Material/sphere/a. The "Material/" prefix test
        // below depends on the path being relative to the root.
        std::string rel = std::filesystem::relative(e.path(), root).replace_extension().string();
        auto j = engine::Resources::ReadJsonFile(e.path());
        // The optional is empty for a file that does not parse, so the dereferences below must not
        // be reached.
        if (!Need(j.has_value(), rel + ": malformed JSON")) continue;
        CheckTypes(*j, rel);
        // A shader name the renderer does not know is drawn as "Standard": lit, not as meant.
        engine::ShaderKind kind;
        // Applies to material files that name a shader as a string; one without the entry is left
        // alone. The parsed kind is not used, only whether the name was recognised.
        if (rel.starts_with("Material/") && j->is_object() && j->contains("shader") &&
            (*j)["shader"].is_string())
            Need(engine::ParseShaderName((*j)["shader"].get<std::string>(), kind),
                 rel + ": unknown shader '" + (*j)["shader"].get<std::string>() + "'");
    }
}

// Reports a failed load but still returns the null, so callers have to test the result before
// using it.
GameObject* Template(const std::string& path) {
    GameObject* g = engine::Resources::LoadTemplate(path);
    Need(g != nullptr, "missing or malformed template '" + path + "'");
    return g;
}

// A null t counts as a missing component. That lets the result of Child be passed straight in: a
// failed lookup adds a second message instead of crashing.
template <class T>
T* Has(Transform* t, const std::string& where) {
    T* c = t ? t->gameObject()->GetComponent<T>() : nullptr;
    Need(c != nullptr, where);
    return c;
}

// Takes a null t as not found, so lookups can be chained without a test between them. The path may
// span levels, as in "Box/Cube"; owner only serves the message.
Transform* Child(Transform* t, const std::string& path, const std::string& owner) {
    Transform* c = t ? t->Find(path) : nullptr;
    Need(c != nullptr, owner + ": no child '" + path + "'");
    return c;
}

// One non-trigger collider is enough, whatever else is attached. Unlike Has and Child, this needs
// a non-null t.
bool HasSolidCollider(Transform* t) {
    for (auto* c : t->gameObject()->GetComponents<engine::Collider>())
        if (!c->isTrigger()) return true;
    return false;
}

void CheckMaterial(const std::string& path) {
    Need(engine::Resources::Load<engine::Material>(path) != nullptr,
         "missing material '" + path + "'");
}

void CheckBall() {
    GameObject* item = Template("Prefabs/item");
    // Without the template the loop below is skipped too, so sphere materials and effects go
    // unchecked until the item loads.
    if (!item) return;
    Need(item->CompareTag("power"), "Prefabs/item: root not tagged \"power\"");
    Need(item->GetComponent<engine::Rigidbody>(), "Prefabs/item: no rigid body on the root");
    Need(HasSolidCollider(item->transform()), "Prefabs/item: no solid collider on the root");
    Need(item->GetComponent<engine::MeshRenderer>(), "Prefabs/item: no mesh renderer on the root");
    Need(item->GetComponent<game::ShpereItem>(), "Prefabs/item: no ShpereItem on the root");
    // Built just to read its mats list, which keeps the tested names equal to the ones the game
    // uses. Each name m needs both Material/sphere/m and the template Fx/Water_boom_m.
    game::LevelManager probe(engine::Engine::Get());
    for (const std::string& m : probe.mats) {
        CheckMaterial("Material/sphere/" + m);
        if (GameObject* fx = Template("Fx/Water_boom_" + m))
            Need(fx->GetComponent<engine::ParticleSystem>(),
                 "Fx/Water_boom_" + m + ": no particle system on the root");
    }
}

void CheckFighter(const std::string& name) {
    GameObject* g = Template("Prefabs/Man/" + name);
    if (g)
        Need(g->GetComponentInChildren<game::WeaponParent>(true),
             "Prefabs/Man/" + name + ": no WeaponParent on a hand");
}

// Gathers names from the three tables into sets first, so a prefab shared by many rows is checked
// and reported once. The player's "man" is added by hand.
void CheckSwords() {
    std::set<std::string> fighters{"man"}, parts;
    // Blade and effect stay paired because the effect is looked up as a child of that particular
    // blade; the same effect name on another blade is a separate requirement.
    std::set<std::pair<std::string, std::string>> effects;
    for (auto& [id, r] : game::Level_Config::GetAll()) {
        fighters.insert(r.BossPerfab);
        parts.insert(r.Perfab_2);
        parts.insert(r.SwordPerfab_1);
        if (!r.Effect.empty()) effects.insert({r.SwordPerfab_1, r.Effect});
    }
    for (auto& [id, r] : game::Boss_Config::GetAll()) {
        fighters.insert(r.BossPerfab);
        parts.insert(r.Perfab_2);
        parts.insert(r.SwordPerfab_1);
        if (!r.Effect.empty()) effects.insert({r.SwordPerfab_1, r.Effect});
    }
    for (auto& [id, r] : game::Update_Config::GetAll()) {
        parts.insert(r.PERFAB_2);
        parts.insert(r.PERFAB_3);
    }
    for (const auto& f : fighters) CheckFighter(f);
    for (const auto& p : parts) Template("Prefabs/Sword/" + p);
    // Loads directly instead of through Template: each blade in a pair was also put into parts, so
    // a missing one has already been reported by the loop above.
    for (const auto& [blade, fx] : effects)
        if (GameObject* b = engine::Resources::LoadTemplate("Prefabs/Sword/" + blade)) {
            Need(b->transform()->Find(fx),
                 "Prefabs/Sword/" + blade + ": no effect child '" + fx + "'");
            Need(b->GetComponent<engine::MeshRenderer>(),
                 "Prefabs/Sword/" + blade + ": no mesh renderer for the effect material");
        }
    CheckMaterial("Material/EffectSword/Ef_Material");
    CheckMaterial("Material/Jiesuan/Def");
    Template("Prefabs/Power");
}

void CheckBox(Transform* layout, const std::string& name, int type, const std::string& owner) {
    Transform* box = Child(layout, name, owner);
    // A missing box is passed on as null, so it gives three messages: the box, its Box/Cube and
    // the BoxEntity. The return below then ends the check.
    Transform* cube = Child(box, "Box/Cube", owner + "/" + name);
    auto* be = Has<game::BoxEntity>(cube, owner + "/" + name + "/Box/Cube: no BoxEntity");
    if (!cube || !be) return;
    Need(be->BoxType == type, owner + "/" + name + ": BoxType should be " + std::to_string(type));
    Need(HasSolidCollider(cube), owner + "/" + name + "/Box/Cube: no solid collider");
    int bars = 0;
    // Empty slots are skipped, not reported one by one; they show up as a low count in the test
    // after the loop.
    for (auto& h : be->power)
        if (Transform* bar = h.Get()) {
            ++bars;
            Need(bar->localScale().y == 0, owner + "/" + name + ": bar '" +
                                               bar->gameObject()->name() +
                                               "' should start at Y scale 0");
            // A first child with positive local y sits above the bar's own origin. Raising the
            // bar's Y scale from 0 then moves that child upward, while a child at y 0 would spread
            // both ways.
            bool bottom = bar->childCount() > 0 && bar->GetChild(0)->localPosition().y > 0;
            Need(bottom, owner + "/" + name + ": bar '" + bar->gameObject()->name() +
                             "' should pivot at its bottom");
        }
    Need(bars == game::BoxEntity::kSteps, owner + "/" + name + ": needs exactly five bars");
    // The parent comparison insists on a direct child of the box, whatever depth the lookup
    // reaches.
    Transform* star = box ? box->Find("star") : nullptr;
    Need(
        star && star->parent() == box && star->gameObject()->GetComponent<engine::ParticleSystem>(),
        owner + "/" + name + ": no direct child \"star\" with particles");
}

// Checks one level layout against planeZ, the world z of the DrawLine object. CheckScene supplies
// that value, so it has to run before this.
void CheckLayout(const std::string& layoutName, float planeZ) {
    std::string path = "Level/" + layoutName;
    GameObject* g = Template(path);
    if (!g) return;
    Transform* t = g->transform();
    Child(t, "fasheqi/Dangban", path);
    CheckBox(t, "attack", 0, path);
    CheckBox(t, "speed", 1, path);
    if (Transform* s = Child(t, "StartPos", path)) {
        // Uses world z, so offsets of parent objects count. The tolerance is 0.001: with the plane
        // at 0, a z of 0.0005 passes and 0.002 is reported.
        Need(std::abs(s->position().z - planeZ) < 1e-3f,
             path + ": StartPos is off the drawing plane");
        Need(s->childCount() == 0 && s->gameObject()->components().size() == 1,
             path + ": StartPos should be empty");
    }
    int fixLayer = engine::LayerMask::NameToLayer("Fix");
    // Starts far below normal scene coordinates so that the first anchor's z replaces it.
    float anchorZ = -1e9f;
    int anchors = 0, surfaces = 0;
    bool surfacesBehind = true;
    std::vector<Transform*> all;
    // The list is gathered once and walked twice: the first pass checks each object and finds the
    // largest anchor z, the second compares the surfaces with that finished value.
    g->Walk(true, [&](const GameObject& o) {
        all.push_back(o.transform());
        return true;
    });
    for (Transform* o : all) {
        GameObject* go = o->gameObject();
        std::string where = path + ": '" + go->name() + "'";
        if (go->layer() == fixLayer) {
            ++anchors;
            Need(!go->GetComponents<engine::Collider>().empty(), where + " (Fix) has no collider");
            auto* rb = go->GetComponent<engine::Rigidbody>();
            Need(rb && rb->isKinematic(), where + " (Fix) needs a kinematic rigid body");
            // The Fix object is one child of the anchor; "jiedian" and "dizuo" must be direct
            // children of that same parent, each with a collider. A Fix object without a parent
            // fails for both names.
            Transform* anchor = o->parent();
            for (const char* part : {"jiedian", "dizuo"}) {
                Transform* p = anchor ? anchor->Find(part) : nullptr;
                Need(p && p->parent() == anchor &&
                         !p->gameObject()->GetComponents<engine::Collider>().empty(),
                     where + ": its anchor needs a sibling \"" + part + "\" with a collider");
            }
            // Keeps the largest z of the anchors, since a surface has to lie beyond all of them,
            // not just the nearest.
            anchorZ = std::max(anchorZ, o->position().z);
        }
        // A surface counts as drawable only with both layer 9 and a collider; the second pass
        // repeats this condition, so change the two together.
        if (go->layer() == 9 && !go->GetComponents<engine::Collider>().empty()) {
            ++surfaces;
            // A surface too near the plane on either side fails. With the plane at 0, z 0.03 is
            // too close while 0.2 passes this part.
            if (std::abs(o->position().z - planeZ) < 0.05f) surfacesBehind = false;
        }
        if (auto* door = go->GetComponent<game::BeishuDoor>()) {
            bool trig = false;
            for (auto* c : go->GetComponents<engine::Collider>()) trig = trig || c->isTrigger();
            Need(trig, where + ": a multiplier door needs a trigger collider");
            // A negative AddNum marks the swallowing kind, which must have its text set; with zero
            // or more the label is optional.
            Need(door->AddNum >= 0 || bool(door->text),
                 where + ": a swallowing door needs its label");
        }
        if (go->GetComponent<game::FengShan>())
            Need(go->GetComponent<engine::BoxCollider>(), where + ": a fan needs a box collider");
    }
    Need(surfaces > 0, path + ": no drawable surface on layer 9");
    // Second pass, now that anchorZ is final. A surface must have a strictly larger z than the
    // furthest anchor: with anchors at 0 and 0.5, one at 0.4 or 0.5 fails. A layout without
    // anchors is judged by the plane distance alone.
    for (Transform* o : all)
        if (o->gameObject()->layer() == 9 &&
            !o->gameObject()->GetComponents<engine::Collider>().empty() && anchors > 0 &&
            o->position().z <= anchorZ)
            surfacesBehind = false;
    Need(surfacesBehind,
         path + ": drawable surfaces must lie behind the anchors, off the drawing plane");
    auto* stroke = Has<game::ReferenceStroke>(t, path + ": no ReferenceStroke on the root");
    if (stroke) {
        Need(stroke->points.size() >= 2, path + ": the reference stroke needs two points or more");
        // The stored z is compared as it is, with no transform of the root applied.
        for (auto& p : stroke->points)
            Need(std::abs(p.z - planeZ) < 1e-3f,
                 path + ": a reference point is off the drawing plane");
        // An empty name means there is no anchor to check at that end. A given name must lead from
        // the layout root to an object that has a "Fix" child on the Fix layer.
        for (const std::string& a : {stroke->startAnchor, stroke->endAnchor})
            if (!a.empty()) {
                Transform* at = t->Find(a);
                Need(at && at->Find("Fix") && at->Find("Fix")->gameObject()->layer() == fixLayer,
                     path + ": reference anchor '" + a + "' has no Fix child");
            }
    }
}

// Searches the live scene, so it gives useful answers only after CheckScene has built it.
GameObject* SceneObject(const std::string& path) {
    GameObject* g = GameObject::Find(path);
    Need(g != nullptr, "Scenes/Game: no active object '" + path + "'");
    return g;
}

// Builds the game scene and leaves it in place, because checkfight::Check later looks objects up
// in it. Returns the drawing plane's z, or 0 when the scene cannot be built or has no DrawLine;
// layouts are then measured against 0.
float CheckScene() {
    if (!Need(engine::Resources::BuildScene("Scenes/Game"), "Scenes/Game: cannot be built"))
        return 0;
    for (const char* p : {"LevelParent", "Position/NPoint", "IdelBoss", "ItemPrefab/Weapon",
                          "FightPrefabs", "Fight/Boss", "Fight/People"})
        SceneObject(p);
    for (const char* p : {"Position/Jb_Point", "Position/Js_Point"})
        if (GameObject* g = SceneObject(p))
            Has<engine::WorldText>(Child(g->transform(), "Txt", p),
                                   std::string(p) + "/Txt: no world text");
    if (GameObject* d = SceneObject("Fight/Dizuo")) {
        Need(d->transform()->childCount() > 0, "Fight/Dizuo: no pedestals");
        for (int i = 0; i < d->transform()->childCount(); ++i)
            Has<engine::WorldText>(Child(d->transform()->GetChild(i), "Label", "Fight/Dizuo"),
                                   "Fight/Dizuo: a pedestal label has no world text");
    }
    if (GameObject* j = SceneObject("Fight/jiesuan")) {
        // The count goes with the thirty materials y0 to y29 that the fight checks look for under
        // Material/Jiesuan.
        Need(j->transform()->childCount() == 30, "Fight/jiesuan: needs 30 tiles");
        for (int i = 0; i < j->transform()->childCount(); ++i) {
            Transform* tile = j->transform()->GetChild(i);
            auto* r = tile->gameObject()->GetComponent<engine::MeshRenderer>();
            Need(r && r->materialCount() >= 2,
                 "Fight/jiesuan: tile " + std::to_string(i) + " needs two material slots");
            // The order of a tile's children matters: the text is expected at index 0, and the
            // fight checks want particles at index 1.
            Need(tile->childCount() > 0 &&
                     tile->GetChild(0)->gameObject()->GetComponent<engine::WorldText>(),
                 "Fight/jiesuan: tile " + std::to_string(i) + " needs a world text as child 0");
        }
    }
    if (GameObject* s = SceneObject("Solver")) {
        Need(s->GetComponent<rope::RopeSolver>(), "Solver: no rope solver");
        Transform* t = s->transform();
        // These are exact comparisons, so even a tiny offset, turn or scale is reported. The
        // quaternion takes w first, which makes 1, 0, 0, 0 the identity.
        Need(t->position() == engine::Vec3(0.0f) && t->rotation() == engine::Quat(1, 0, 0, 0) &&
                 t->lossyScale() == engine::Vec3(1.0f),
             "Solver: must sit at the origin, unrotated, at scale 1");
    }
    float planeZ = 0;
    game::DrawLine* line = game::DrawLine::Instance.Get();
    if (Need(line != nullptr, "Scenes/Game: no DrawLine")) {
        // Read before the parts are tested, so a DrawLine with unset parts still gives the layouts
        // their plane.
        planeZ = line->transform()->position().z;
        Need(line->RopeParent && line->Rope && line->BlackRope && line->rigItem && line->solver &&
                 line->linePart,
             "DrawLine: a template or scene part is not set");
        // Parts that are unset were covered by the combined test above, so from here on only those
        // that are set get a closer look.
        if (Transform* rp = line->RopeParent.Get()) {
            Need(rp->gameObject()->CompareTag("rope"),
                 "DrawLine: RopeParent's root must be tagged \"rope\"");
            Need(rp->gameObject()->GetComponent<engine::Rigidbody>(),
                 "DrawLine: RopeParent needs a rigid body");
        }
        for (auto* h : {&line->Rope, &line->BlackRope})
            if (Transform* r = h->Get())
                Need(r->gameObject()->GetComponent<rope::Rope>(),
                     "DrawLine: a rope template has no rope");
        if (Transform* r = line->rigItem.Get())
            Need(!r->gameObject()->GetComponents<engine::Collider>().empty(),
                 "DrawLine: rigItem has no collider");
    }
    game::CMCamCtr* cam = game::CMCamCtr::Instance.Get();
    if (Need(cam != nullptr, "Scenes/Game: no CMCamCtr")) {
        int slots = 0;
        for (auto& c : cam->CmCam) slots += c ? 1 : 0;
        // Needs at least seven slots and none of them empty: seven of seven or eight of eight
        // pass, while seven set out of eight fail.
        Need(slots >= 7 && int(cam->CmCam.size()) == slots, "CMCamCtr: needs seven camera slots");
        Need(bool(cam->brain), "CMCamCtr: no brain");
        Need(bool(cam->MyInpulse), "CMCamCtr: no impulse source on its object");
    }
    Need(engine::Camera::main() != nullptr, "Scenes/Game: no main camera");
    return planeZ;
}

}  // namespace

int main() {
    // The last argument 0 keeps a driver already chosen in the environment; otherwise SDL gets its
    // dummy one, so no sound device is needed. It is set before the engine exists so that any
    // audio start sees it.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Engine engine;
    app::InstallLayers();
    CheckEveryFile();
    float planeZ = CheckScene();
    CheckBall();
    CheckSwords();
    // Passing Need in puts the fight findings into gProblems, where they count towards the exit
    // code. This has to follow CheckScene, whose scene it searches.
    checkfight::Check(Need);
    std::set<std::string> layouts;
    // Several levels may share a layout; the set has each one checked once.
    for (auto& [id, r] : game::Level_Config::GetAll()) layouts.insert(r.DrowPerfab);
    for (const auto& l : layouts) CheckLayout(l, planeZ);
    for (const auto& p : gProblems) std::printf("check_assets: %s\n", p.c_str());
    std::printf("check_assets: %zu layouts, %zu problems\n", layouts.size(), gProblems.size());
    return gProblems.empty() ? 0 : 1;
}
