/*
 * Tests the assets a fight depends on: fighter templates with their animator states, sword parts
 * that must differ and grow with grade, objects in the game scene, and the HUD package. Check runs
 * these groups in turn and reports through the need callback, whose returned condition also
 * decides whether the steps that depend on it go ahead. Scene objects are found by name among live
 * objects, so the caller has to build the game scene first.
 */
#include "tools/check_fight_assets.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/material.h"
#include "engine/core/resources.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/text/world_text.h"
#include "game/content/boss_config.h"
#include "game/content/level_config.h"
#include "game/content/update_config.h"
#include "game/fight/sword_parts.h"
#include "game/pieces/shpere_item.h"
#include "uikit/gcomponent.h"
#include "uikit/package.h"

namespace checkfight {

namespace {

using engine::GameObject;
using engine::Transform;

// These names go to FindState unchanged, so their spelling has to stay equal to that in the
// animator controllers.
const char* kPlayerStates[] = {"idel", "Attack_danji", "Attack_lianji", "Attack_zhici",
                               "hit",  "Run_Uneqip",   "Dead_02"};
const char* kBossStates[] = {
    "idel",         "Attack_danji",      "hit",          "Run_Uneqip", "diestar",
    "Falling_Back", "Falling_Back_Down", "Standing_Idle"};
// States the fighters wait to reach normalized time 1: they must not loop.
const std::set<std::string> kOnce = {"Attack_danji", "Attack_lianji", "Attack_zhici", "hit",
                                     "diestar"};

// Counts t itself and its whole subtree, at most one per object, without asking whether an object
// is active. t must not be null.
int CountRenderers(Transform* t) {
    int n = t->gameObject()->GetComponent<engine::Renderer>() ? 1 : 0;
    for (int i = 0; i < t->childCount(); ++i) n += CountRenderers(t->GetChild(i));
    return n;
}

void CheckFighter(const Need& need, const std::string& name, bool boss) {
    const std::string path = "Prefabs/Man/" + name;
    GameObject* g = engine::Resources::LoadTemplate(path);
    if (!need(g != nullptr, "missing template '" + path + "'")) return;
    Transform* t = g->transform();
    auto* ani = g->GetComponent<engine::Animator>();
    // Without a controller the state checks are skipped, but the body, hit and hand checks below
    // still run.
    if (need(ani && ani->controller, path + ": no animator with a controller")) {
        std::vector<std::string> states =
            boss ? std::vector<std::string>(std::begin(kBossStates), std::end(kBossStates))
                 : std::vector<std::string>(std::begin(kPlayerStates), std::end(kPlayerStates));
        for (const std::string& s : states) {
            int i = ani->controller->FindState(s);
            if (!need(i >= 0, path + ": no animator state '" + s + "'")) continue;
            const auto& st = ani->controller->states[size_t(i)];
            // A state with no clip, or with a clip that has no curves, would leave the fighter
            // still, so both count as failures.
            need(st.clip && !st.clip->curves.empty(), path + ": state '" + s + "' does not move");
            if (kOnce.count(s)) need(!st.loop, path + ": state '" + s + "' must not loop");
        }
    }
    need(t->Find("Hips") != nullptr, path + ": no skeleton ('Hips')");
    // Taken by position, not by name: reordering the root's children breaks this even when the
    // body itself is unchanged.
    Transform* body = t->GetChild(1);
    need(body && body->gameObject()->GetComponent<engine::Renderer>(),
         path + ": child 1 has no body renderer");
    Transform* hit = t->Find("hit");
    need(hit && hit->gameObject()->GetComponent<engine::ParticleSystem>(),
         path + ": no 'hit' child with particles");
    bool hand = false;
    // Depth-first walk with an explicit stack over the root and everything below it; one
    // WeaponParent anywhere is enough.
    std::vector<Transform*> stack{t};
    while (!stack.empty()) {
        Transform* c = stack.back();
        stack.pop_back();
        hand |= c->gameObject()->GetComponent<game::WeaponParent>() != nullptr;
        for (int i = 0; i < c->childCount(); ++i) stack.push_back(c->GetChild(i));
    }
    need(hand, path + ": no WeaponParent on a hand");
    // The body's renderer is part of the count, so it and seven more anywhere in the tree are
    // enough.
    need(CountRenderers(t) >= 8, path + ": a stickman needs its limbs");
}

// A part's look: its pieces, materials and main size, as text.
std::string Signature(GameObject* g) {
    std::string s;
    // The last child is visited first. The order itself does not matter as long as equal trees
    // give equal text.
    std::vector<Transform*> stack{g->transform()};
    while (!stack.empty()) {
        Transform* c = stack.back();
        stack.pop_back();
        if (auto* mf = c->gameObject()->GetComponent<engine::MeshFilter>())
            if (mf->mesh()) {
                auto b = mf->mesh()->bounds();
                // Only x and y extents are written, with six decimals. Parts that differ just in
                // depth, placement or scale therefore get the same signature.
                s += std::to_string(b.extents.x) + "," + std::to_string(b.extents.y) + ";";
            }
        if (auto* r = c->gameObject()->GetComponent<engine::Renderer>())
            if (r->sharedMaterial()) s += r->sharedMaterial()->name + ";";
        for (int i = 0; i < c->childCount(); ++i) stack.push_back(c->GetChild(i));
    }
    return s;
}

// A part's main size: a blade's length, a hilt's guard.
float MainSize(GameObject* g) {
    auto* mf = g->GetComponent<engine::MeshFilter>();
    // Looks at the root's own mesh only. The 0 for a missing mesh makes the growth test in
    // CheckSwordParts fail, since that asks for a strictly larger size.
    if (!mf || !mf->mesh()) return 0;
    auto e = mf->mesh()->bounds().extents;
    // Extents are half sizes, hence the doubling: extents 0.1, 0.6 and 0.05 give 1.2.
    return 2 * std::max({e.x, e.y, e.z});
}

void CheckSwordParts(const Need& need) {
    std::set<std::string> names, looks;
    // Yields 54 fixed names, JS_1 to JS_27 and JB_1 to JB_27. The names for each slot and grade of
    // the table are added below, and the set drops the overlap.
    for (int n = 1; n <= 27; ++n)
        for (const char* kind : {"JS_", "JB_"}) names.insert(kind + std::to_string(n));
    const auto& table = game::Update_Config::GetAll();
    for (game::SwordSlot slot : {game::SwordSlot::Blade, game::SwordSlot::Hilt})
        for (int g = 1; g <= int(table.size()); ++g)
            names.insert(game::SwordPartName(table, slot, g));
    for (const std::string& name : names) {
        std::string path = "Prefabs/Sword/" + name;
        GameObject* g = engine::Resources::LoadTemplate(path);
        if (!need(g != nullptr, "missing template '" + path + "'")) continue;
        // The insert fails when the signature is already present, so of two parts that look alike
        // the later one in name order is reported.
        need(looks.insert(Signature(g)).second, path + ": looks like another part");
        // The second letter tells the two kinds apart: JS_4 must carry Effect1 to Effect9, JB_4
        // need not.
        if (name[1] == 'S')
            for (int e = 1; e <= 9; ++e) {
                Transform* fx = g->transform()->Find("Effect" + std::to_string(e));
                need(fx && fx->gameObject()->GetComponent<engine::ParticleSystem>(),
                     path + ": no particle child 'Effect" + std::to_string(e) + "'");
            }
    }
    // Grade by grade, each slot's part grows and never loses a piece.
    for (game::SwordSlot slot : {game::SwordSlot::Blade, game::SwordSlot::Hilt}) {
        float last = 0;
        int pieces = 0;
        for (int g = 1; g <= int(table.size()); ++g) {
            const std::string path = "Prefabs/Sword/" + game::SwordPartName(table, slot, g);
            GameObject* t = engine::Resources::LoadTemplate(path);
            // The missing part was reported in the loop above. last and pieces stay as they are,
            // so the next grade is compared with the last part that loaded.
            if (!t) continue;
            // Size has to grow strictly while the piece count may stay level: going from 1.0 to
            // 1.0 fails, from five pieces to five passes.
            need(MainSize(t) > last && CountRenderers(t->transform()) >= pieces,
                 path + ": smaller or plainer than grade " + std::to_string(g - 1) + "'s");
            last = MainSize(t);
            pieces = CountRenderers(t->transform());
        }
    }
}

// Splits at the first slash: "Position/Jb_Point/Txt" finds the object "Position", then
// "Jb_Point/Txt" below it. A path without a slash, such as "FightPrefabs", is just the object.
// Returns null when either step fails.
Transform* SceneChild(const std::string& path) {
    size_t slash = path.find('/');
    GameObject* root = GameObject::Find(path.substr(0, slash));
    if (!root) return nullptr;
    return slash == std::string::npos ? root->transform()
                                      : root->transform()->Find(path.substr(slash + 1));
}

void CheckScene(const Need& need) {
    for (const char* p :
         {"Fight/Boss", "Fight/People", "Fight/Idel", "Fight/jiesuan", "Position/NPoint",
          "Position/Jb_Point/Txt", "Position/Js_Point/Txt", "ItemPrefab/Weapon", "FightPrefabs"})
        need(SceneChild(p) != nullptr, "Scenes/Game: no '" + std::string(p) + "'");
    if (Transform* j = SceneChild("Fight/jiesuan")) {
        float z = -1e9f;
        for (int i = 0; i < j->childCount(); ++i) {
            Transform* tile = j->GetChild(i);
            std::string w = "Fight/jiesuan: tile " + std::to_string(i);
            need(tile->position().z > z, w + " does not lie further along z than the one before");
            // Moves on even after a failure, so one misplaced tile does not condemn the rest: for
            // z values 1, 5, 2, 3 only the third is reported.
            z = tile->position().z;
            Transform* fx = tile->GetChild(1);
            need(fx && fx->gameObject()->GetComponent<engine::ParticleSystem>(),
                 w + " needs particles as child 1");
        }
    }
    for (int k = 0; k < 30; ++k)
        need(engine::Resources::Load<engine::Material>("Material/Jiesuan/y" + std::to_string(k)) !=
                 nullptr,
             "missing material 'Material/Jiesuan/y" + std::to_string(k) + "'");
    for (const char* m : {"Material/Jiesuan/Def", "Material/Stickman-diren"})
        need(engine::Resources::Load<engine::Material>(m) != nullptr,
             "missing material '" + std::string(m) + "'");
    GameObject* fx = engine::Resources::LoadTemplate("Fx/hecheng");
    need(fx && fx->GetComponent<engine::ParticleSystem>(), "Fx/hecheng: no particle system");
    GameObject* power = engine::Resources::LoadTemplate("Prefabs/Power");
    need(power != nullptr, "missing template 'Prefabs/Power'");
}

void CheckHud(const Need& need) {
    // The package has to be added before anything can be created from it by name.
    uikit::UIPackage::AddPackage("FightPackage");
    uikit::GObject* o = uikit::UIPackage::CreateObject("FightPackage", "FightCom");
    uikit::GComponent* c = o ? o->asCom() : nullptr;
    if (need(c != nullptr, "FightPackage: no component 'FightCom'")) {
        // A null parent is reported like a missing child, so a missing panel gives three messages:
        // the panel, its speed and its damage.
        auto child = [&](uikit::GComponent* p, const char* n) {
            uikit::GObject* x = p ? p->GetChild(n) : nullptr;
            need(x != nullptr, std::string("FightPackage/FightCom: no child '") + n + "'");
            return x;
        };
        for (const char* side : {"boss", "player"}) {
            uikit::GObject* panel = child(c, side);
            for (const char* n : {"speed", "damage"}) child(panel ? panel->asCom() : nullptr, n);
        }
        for (const char* bar : {"bossBlood", "playerBlood"}) {
            uikit::GObject* b = child(c, bar);
            need(b && b->asProgress(),
                 std::string("FightPackage/FightCom: '") + bar + "' is not a progress bar");
            for (const char* n : {"hp", "blood"}) child(b ? b->asCom() : nullptr, n);
        }
    }
    // c points to the same object as o, so this must come after the last child lookup.
    if (o) o->Dispose();
    uikit::GObject* d = uikit::UIPackage::CreateObject("FightPackage", "damageCom");
    need(d && d->asCom() && d->asCom()->GetChild("damage"),
         "FightPackage: no 'damageCom' with a 'damage' text");
    if (d) d->Dispose();
}

}  // namespace

void Check(const Need& need) {
    // A boss named in both tables is checked once, with the boss states; "man" is checked with the
    // player's.
    std::set<std::string> bosses;
    for (auto& [id, r] : game::Level_Config::GetAll()) bosses.insert(r.BossPerfab);
    for (auto& [id, r] : game::Boss_Config::GetAll()) bosses.insert(r.BossPerfab);
    for (const auto& b : bosses) CheckFighter(need, b, true);
    CheckFighter(need, "man", false);
    CheckSwordParts(need);
    CheckScene(need);
    CheckHud(need);
}

}  // namespace checkfight
