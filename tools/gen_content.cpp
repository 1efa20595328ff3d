// Writes the game's generated content under a resource root:
//   gen_content <resources-dir>   (the repo keeps it in assets/Resources)
// the ball and its seven materials and bursts, the fighters and sword parts every table names,
// their materials, the power flyer, and the 17 level layouts with their reference strokes.
// Everything is procedural (primitives and small JSON), so the files regenerate exactly.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/content/boss_config.h"
#include "game/content/level_config.h"
#include "game/content/update_config.h"
#include "tools/gen_fight_content.h"
#include "tools/gen_levels.h"

namespace {

using J = nlohmann::ordered_json;
namespace fs = std::filesystem;
// Root folder that Write puts in front of each path. main sets it before it calls the first
// writer.
fs::path gRoot;
// Counts calls to Write, so a path written twice in one run counts twice in the total main prints.
int gWritten = 0;

// Writes one JSON document below gRoot. Callers pass a relative resource name without an
// extension, so "Prefabs/item" ends up as Prefabs/item.json under the root. fightgen and levelgen
// get this same function as their writer, which puts their files under the same root and into the
// same count.
void Write(const std::string& path, const J& j) {
    fs::path file = gRoot / (path + ".json");
    fs::create_directories(file.parent_path());
    // An existing file is truncated and replaced. The temporary stream closes at the end of this
    // statement, and ordered_json keeps keys in the order they were added, so the same input gives
    // the same text.
    std::ofstream(file) << j.dump(1) << "\n";
    ++gWritten;
}

using fightgen::Burst;
using fightgen::Mesh;
using fightgen::Ref;
using fightgen::Renderer;
using fightgen::V;
// Builds a child object that shows centred white text; callers pass empty text where the scene
// only needs the place for it. WorldText has to stay the first component, because LayFightArena
// recolours the tile labels through components[0].
J Label(const std::string& name, const std::string& text, float x, float y, float z, float size) {
    return J{{"name", name},
             {"position", V(x, y, z)},
             {"components", J::array({J{{"type", "WorldText"},
                                        {"text", text},
                                        {"characterSize", size},
                                        {"anchor", "MiddleCenter"},
                                        {"alignment", "Center"},
                                        {"color", "#ffffff"}}})}};
}

struct Ball {
    const char* name;
    const char* color;
};
// Each name becomes part of two resource paths, Material/sphere/ plus the name and Fx/Water_boom_
// plus the name, so the seven entries give fourteen files. The ball prefab also names chengse
// directly, so renaming that entry means changing the prefab too.
const Ball kBalls[] = {{"chengse", "#ff8a2a"}, {"huangse", "#ffd23c"}, {"lanse", "#3c8cff"},
                       {"lvse", "#3cc850"},    {"qianlv", "#a0e68c"},  {"shenlan", "#1e3c9c"},
                       {"zise", "#a050dc"}};
// Shared by the ball's mesh and its collider, so that the drawn ball and the one the physics sees
// keep the same size.
constexpr float kBallRadius = 0.17f;

void WriteMaterials() {
    for (const Ball& b : kBalls)
        Write(std::string("Material/sphere/") + b.name,
              {{"shader", "Standard"}, {"color", b.color}});
    Write("Material/EffectSword/Ef_Material", {{"shader", "Unlit/Color"}, {"color", "#80e0ff"}});
    const char* fx[] = {"#ff5050", "#50ff80", "#5080ff", "#ffd050", "#ff50e0",
                        "#50fff0", "#ff9050", "#c0ff50", "#ffffff"};
    // The files are numbered from 1, so fx[0] becomes Effect1 and fx[8] becomes Effect9.
    // WriteSwords picks a hilt gem's material as 1 + int(r) % 9, so a hilt with r = 26 uses
    // Effect9; with fewer files here some gems would name a material that was not written.
    for (int i = 0; i < 9; ++i)
        Write("Material/EffectSword/Effect" + std::to_string(i + 1),
              {{"shader", "Unlit/Color"}, {"color", fx[i]}});
    // Sand: an unlit track reads as paving on the grass, and the lit tiles glow against it.
    Write("Material/Jiesuan/Def", {{"shader", "Standard"}, {"color", "#bba98b"}});
    // The player prefab's limbs and torso use this material; the head's, PlayerHead, is written in
    // fightgen::WriteFighters.
    Write("Material/Man/Player", {{"shader", "Standard"}, {"color", "#3a7bd5"}});
    Write("Material/Man/Boss", {{"shader", "Standard"}, {"color", "#c0392b"}});
    Write("Material/Sword/Blade", {{"shader", "Standard"}, {"color", "#dfe6ee"}});
    Write("Material/Sword/Hilt", {{"shader", "Standard"}, {"color", "#8a5a2b"}});
    // WriteScene gives these two to the Rope and BlackRope objects by path.
    Write("Material/Line/Rope", {{"shader", "Standard"}, {"color", "#ff7a00"}});
    Write("Material/Line/Black", {{"shader", "Standard"}, {"color", "#202020"}});
}

void WriteBallAndEffects() {
    // The prefab is stored inactive and starts with the chengse material.
    Write("Prefabs/item",
          {{"name", "item"},
           {"tag", "power"},
           {"active", false},
           {"components",
            J::array({Mesh("Sphere", {{"radius", kBallRadius}, {"segments", 12}, {"rings", 8}}),
                      Renderer("Material/sphere/chengse"),
                      J{{"type", "SphereCollider"},
                        {"radius", kBallRadius},
                        {"material", {{"friction", 0.2}, {"bounciness", 0.05}}}},
                      J{{"type", "Rigidbody"},
                        {"mass", 1},
                        {"collisionDetectionMode", 1},
                        {"constraints", 8}},
                      J{{"type", "ShpereItem"}}})}});
    for (const Ball& b : kBalls)
        Write(std::string("Fx/Water_boom_") + b.name,
              {{"name", std::string("Water_boom_") + b.name},
               {"components", J::array({Burst(b.color, 14, 2.5f, 0.12f, 0.5f)})}});
    Write(
        "Prefabs/Power",
        {{"name", "Power"},
         {"components", J::array({Mesh("Sphere", {{"radius", 0.3}}), Renderer("Material/Level/Bar"),
                                  Burst("#ffe14d", 8, 0.5f, 0.2f, 0.8f)})}});
}

// The fighter list is not fixed here: fightgen collects the boss names from the level and boss
// tables, so a new name in either table brings a prefab, materials and clips with it.
void WriteFighters() {
    fightgen::WriteFighters(Write);
    fightgen::WriteFightAssets(Write);
}

void WriteSwords() {
    fightgen::WriteSwords(Write);
}

// ---- the game scene ------------------------------------------------------------------------

J VCam(int slot, J pos, J rot, bool active, bool fit) {
    // FrameFightCameras looks for this component by its type and inserts FightFraming right after
    // it for CM1, CM3, CM5 and CM6.
    J comps = J::array({J{{"type", "VirtualCamera"},
                          {"orthographicSize", 8.75},
                          {"nearClipPlane", 0.3},
                          {"farClipPlane", 200}}});
    // Only the level camera asks for this. The layout root is a reference by name, so it must
    // match the LevelParent object that WriteScene adds.
    if (fit) {
        comps.push_back(J{{"type", "CameraAdaptation"}});
        comps.push_back(J{{"type", "LevelViewFit"}, {"layoutRoot", Ref("LevelParent")}});
    }
    comps.push_back(J{{"type", "ImpulseListener"}});
    return {{"name", "CM" + std::to_string(slot)},
            {"active", active},
            {"position", pos},
            {"rotation", rot},
            {"components", comps}};
}

void WriteScene() {
    // At 9:16 an orthographic size of 8.75 shows 8.75 * 9 / 16, about 4.9 units, to each side of
    // the origin. The arena floor is 60 wide, so centred on 40 it starts at x = 10, outside that
    // view.
    const float fx = 40.0f;  // the arena stands beside the level, out of the level view
    J objects = J::array();
    // Starts with the same position and orthographic size as CM0, the one camera that is active at
    // first. CMCamCtr finds its brain through this object's name.
    objects.push_back(
        J{{"name", "Main Camera"},
          {"tag", "MainCamera"},
          {"position", V(0, 0, -20)},
          {"components", J::array({J{{"type", "Camera"},
                                     {"orthographic", true},
                                     {"orthographicSize", 8.75},
                                     {"nearClipPlane", 0.3},
                                     {"farClipPlane", 200},
                                     {"clearFlags", "Skybox"},
                                     {"clearColor", "#8fb8ff"}},
                                   J{{"type", "Skybox"}, {"material", "Material/Scene/Sky"}},
                                   J{{"type", "CameraBrain"}, {"defaultBlendTime", 0.01}},
                                   J{{"type", "ImpulseListener"}}})}});
    objects.push_back(J{{"name", "Directional Light"},
                        {"rotation", V(40, -20, 0)},
                        {"components", J::array({J{{"type", "Light"},
                                                   {"color", "#fff4e0"},
                                                   {"intensity", 1.0},
                                                   {"shadows", "Soft"},
                                                   {"shadowStrength", 0.45}}})}});
    J cams = J::array();
    cams.push_back(VCam(0, V(0, 0, -20), V(0, 0, 0), true, true));
    // The rotations of the fight cameras are mostly starting values: LayFightArena later tilts CM1
    // by 12 degrees and CM3 to CM6 by 20, and adds framing to all of these but CM4. CM2 keeps the
    // pose given here.
    cams.push_back(VCam(1, V(fx, 4, -20), V(0, 0, 0), false, false));
    cams.push_back(VCam(2, V(fx - 3, 3, -16), V(0, 0, 0), false, false));
    cams.push_back(VCam(3, V(fx, 3, -18), V(0, 0, 0), false, false));
    cams.push_back(VCam(4, V(fx + 2, 3, -18), V(0, 0, 0), false, false));
    cams.push_back(VCam(5, V(fx + 2, 3, -18), V(0, 0, 0), false, false));
    cams.push_back(VCam(6, V(fx + 10, 3, -20), V(0, 0, 0), false, false));
    objects.push_back(J{{"name", "CM"}, {"children", cams}});
    J slots = J::array();
    // Slot i must point to camera CMi, so the count of 7 has to follow the VCam calls above.
    for (int i = 0; i < 7; ++i) slots.push_back(Ref("CM/CM" + std::to_string(i)));
    objects.push_back(
        J{{"name", "CMCamCtr"},
          {"components",
           J::array({J{{"type", "CMCamCtr"}, {"CmCam", slots}, {"brain", Ref("Main Camera")}},
                     J{{"type", "ImpulseSource"}, {"amplitudeGain", 0.3}}})}});
    // Has no content of its own here, but CM0's LevelViewFit names it as its layout root.
    objects.push_back(J{{"name", "LevelParent"}});
    objects.push_back(
        J{{"name", "Solver"},
          {"components", J::array({J{{"type", "RopeSolver"}, {"collisions", false}}})}});
    // Both ropes share one structure and start inactive. They differ in material and thickness,
    // the black one being drawn thinner at 0.8 against 1.2.
    auto ropeObj = [](const std::string& name, const std::string& mat, float scale) {
        return J{
            {"name", name},
            {"active", false},
            {"components", J::array({J{{"type", "Rope"}}, J{{"type", "MeshFilter"}}, Renderer(mat),
                                     J{{"type", "RopeRenderer"}, {"thicknessScale", scale}}})}};
    };
    // DrawLine reaches its siblings and the solver through paths such as Drawing/Rope. A renamed
    // or moved child needs the matching reference changed as well.
    objects.push_back(
        J{{"name", "Drawing"},
          {"children",
           J::array(
               {J{{"name", "DrawLine"},
                  {"components", J::array({J{{"type", "DrawLine"},
                                             {"RopeParent", Ref("Drawing/RopeParent")},
                                             {"Rope", Ref("Drawing/Rope")},
                                             {"BlackRope", Ref("Drawing/BlackRope")},
                                             {"rigItem", Ref("Drawing/rigItem")},
                                             {"solver", Ref("Solver")},
                                             {"linePart", Ref("Drawing/linePart")}}})}},
                J{{"name", "RopeParent"},
                  {"tag", "rope"},
                  {"active", false},
                  {"components",
                   J::array({J{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                             J{{"type", "RopeRigidbody"}, {"influence", 0}}})}},
                ropeObj("Rope", "Material/Line/Rope", 1.2f),
                ropeObj("BlackRope", "Material/Line/Black", 0.8f),
                J{{"name", "rigItem"},
                  {"tag", "rope"},
                  {"active", false},
                  {"components", J::array({J{{"type", "SphereCollider"},
                                             {"radius", 0.1},
                                             {"material", {{"friction", 0.1}}}}})}},
                J{{"name", "StrokeHint"}, {"components", J::array({J{{"type", "StrokeHint"}}})}},
                J{{"name", "linePart"},
                  {"active", false},
                  {"components", J::array({Burst("#fff6a0", 6, 1.5f, 0.1f, 0.3f)})}}})}});
    // Fight arena: pedestals of the boss gallery, the fighters' spots, the reward track.
    J pedestals = J::array();
    // The row laid out here is temporary: LayFightArena turns the pedestals and lines them up
    // beside the track at z = 6, 9.5, 13, 16.5 and 20. The mesh and label stay, and the height of
    // 0.6 must agree with kPedestalTop, which is half of it.
    for (int i = 0; i < 5; ++i)
        pedestals.push_back(
            J{{"name", "Dizuo" + std::to_string(i + 1)},
              {"position", V(-6 + 3.0f * float(i), 0, 8)},
              {"components", J::array({Mesh("Cylinder", {{"radius", 1.0}, {"height", 0.6}}),
                                       Renderer("Material/Level/Post")})},
              {"children", J::array({Label("Label", "", 0, 1.0f, -1.1f, 0.4f)})}});
    J tiles = J::array();
    // LayFightArena indexes children 0 to 29 of this list, so there must be at least 30 tiles. It
    // also relies on the order inside each tile: it replaces component 0, the box, keeps the
    // renderer behind it, and reuses child 0 as the label. The positions given here are
    // overwritten.
    for (int k = 0; k < 30; ++k)
        tiles.push_back(
            J{{"name", "Tile" + std::to_string(k + 1)},
              {"position", V(4 + 1.1f * float(k), 0, 0)},
              {"components", J::array({Mesh("Box", {{"size", V(1, 0.2f, 2)}}),
                                       J{{"type", "MeshRenderer"},
                                         {"materials", J::array({"Material/Jiesuan/Def",
                                                                 "Material/Jiesuan/Def"})}}})},
              {"children", J::array({Label("Txt", "", 0, 0.2f, -1.05f, 0.3f)})}});
    // LayFightArena finds these children by name and replaces the floor's mesh and material and
    // the places of the fighters, pedestals and tiles. Boss, for example, moves from (2, 0.9, 0)
    // to (0.45, 0, 1.1). Changing those values here has no effect on the written scene.
    objects.push_back(
        J{{"name", "Fight"},
          {"position", V(fx, 0, 0)},
          {"children",
           J::array({J{{"name", "Floor"},
                       {"components", J::array({Mesh("Plane", {{"size", J::array({60, 30})}}),
                                                Renderer("Material/Scene/Floor")})}},
                     J{{"name", "Dizuo"}, {"children", pedestals}},
                     J{{"name", "Boss"}, {"position", V(2, 0.9f, 0)}},
                     J{{"name", "People"}, {"position", V(-2, 0.9f, 0)}},
                     J{{"name", "jiesuan"}, {"children", tiles}}})}});
    // Stands at the same origin as Fight, so that its points share the arena's coordinates.
    // LayFightArena sets the final places of all three points.
    objects.push_back(
        J{{"name", "Position"},
          {"position", V(fx, 0, 0)},
          {"children",
           J::array({J{{"name", "NPoint"}},
                     J{{"name", "Jb_Point"},
                       {"position", V(-4, 2, -2)},
                       {"children", J::array({Label("Txt", "", 0, -0.6f, -0.2f, 0.3f)})}},
                     J{{"name", "Js_Point"},
                       {"position", V(-3, 2, -2)},
                       {"children", J::array({Label("Txt", "", 0, -0.6f, -0.2f, 0.3f)})}}})}});
    objects.push_back(J{{"name", "IdelBoss"}});
    objects.push_back(J{{"name", "ItemPrefab"}, {"children", J::array({J{{"name", "Weapon"}}})}});
    objects.push_back(J{{"name", "FightPrefabs"}});
    objects.push_back(
        J{{"name", "GameSceneEntry"}, {"components", J::array({J{{"type", "GameSceneEntry"}}})}});
    // Has to run after the objects it edits are in the list and before the scene is written, since
    // it searches the list by name and changes it in place. It needs fx because the boxes of CM1
    // and CM3 are in world coordinates: CM3's runs from x = 40 - 2.2 - 0.6 = 37.2 to 40 + 0.45 +
    // 0.7 = 41.15.
    fightgen::LayFightArena(objects, fx);
    Write("Scenes/Game", {{"objects", objects}});
}

}  // namespace

int main(int argc, char** argv) {
    // An option is not a folder to fill (`gen_content --help` once wrote 650 files into "--help").
    if (argc != 2 || argv[1][0] == '-') {
        // A folder whose name really starts with a dash can still be given as a path, such as
        // ./-name.
        std::fprintf(stderr, "usage: gen_content <resources-dir>\n");
        return 2;
    }
    // Must come before the writers, which all build their paths from it. Nothing here empties the
    // folder first, so a file from an earlier run that is no longer generated stays there.
    gRoot = argv[1];
    WriteMaterials();
    levelgen::WriteMaterials(Write);
    WriteBallAndEffects();
    WriteFighters();
    WriteSwords();
    WriteScene();
    levelgen::WriteLayouts(Write);
    std::printf("gen_content: %d files under %s\n", gWritten, gRoot.c_str());
    return 0;
}
