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

namespace {

using J = nlohmann::ordered_json;
namespace fs = std::filesystem;
fs::path gRoot;
int gWritten = 0;

void Write(const std::string& path, const J& j) {
    fs::path file = gRoot / (path + ".json");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << j.dump(1) << "\n";
    ++gWritten;
}

J Ref(const std::string& p) {
    return J{{"ref", p}};
}
using fightgen::Mesh;
using fightgen::Renderer;
using fightgen::V;
J BoxCol(J size, bool trigger = false) {
    J c{{"type", "BoxCollider"}, {"size", size}};
    if (trigger) c["isTrigger"] = true;
    return c;
}
// A visible solid box.
J Block(const std::string& name, float x, float y, float w, float h, float angle,
        const std::string& mat, float depth = 1.0f) {
    return J{{"name", name},
             {"position", V(x, y, 0)},
             {"rotation", V(0, 0, angle)},
             {"components", J::array({Mesh("Box", {{"size", V(w, h, depth)}}), Renderer(mat),
                                      BoxCol(V(w, h, depth))})}};
}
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
J Burst(const std::string& color, int count, float speed, float size, float life) {
    return fightgen::Burst(color, count, speed, size, life, 0.1, 0.5);
}

struct Ball {
    const char* name;
    const char* color;
};
const Ball kBalls[] = {{"chengse", "#ff8a2a"}, {"huangse", "#ffd23c"}, {"lanse", "#3c8cff"},
                       {"lvse", "#3cc850"},    {"qianlv", "#a0e68c"},  {"shenlan", "#1e3c9c"},
                       {"zise", "#a050dc"}};
constexpr float kBallRadius = 0.17f;

void WriteMaterials() {
    for (const Ball& b : kBalls)
        Write(std::string("Material/sphere/") + b.name,
              {{"shader", "Standard"}, {"color", b.color}});
    Write("Material/EffectSword/Ef_Material", {{"shader", "Unlit/Color"}, {"color", "#80e0ff"}});
    const char* fx[] = {"#ff5050", "#50ff80", "#5080ff", "#ffd050", "#ff50e0",
                        "#50fff0", "#ff9050", "#c0ff50", "#ffffff"};
    for (int i = 0; i < 9; ++i)
        Write("Material/EffectSword/Effect" + std::to_string(i + 1),
              {{"shader", "Unlit/Color"}, {"color", fx[i]}});
    // Sand: an unlit track reads as paving on the grass, and the lit tiles glow against it.
    Write("Material/Jiesuan/Def", {{"shader", "Standard"}, {"color", "#bba98b"}});
    Write("Material/Man/Player", {{"shader", "Standard"}, {"color", "#3a7bd5"}});
    Write("Material/Man/Boss", {{"shader", "Standard"}, {"color", "#c0392b"}});
    Write("Material/Sword/Blade", {{"shader", "Standard"}, {"color", "#dfe6ee"}});
    Write("Material/Sword/Hilt", {{"shader", "Standard"}, {"color", "#8a5a2b"}});
    Write("Material/Level/Board", {{"shader", "Standard"}, {"color", "#f3efe6"}});
    Write("Material/Level/Wall", {{"shader", "Standard"}, {"color", "#6b7a8f"}});
    Write("Material/Level/Gate", {{"shader", "Standard"}, {"color", "#f2b134"}});
    Write("Material/Level/Obstacle", {{"shader", "Standard"}, {"color", "#2d2d34"}});
    Write("Material/Level/Anchor", {{"shader", "Standard"}, {"color", "#e74c3c"}});
    Write("Material/Level/Post", {{"shader", "Standard"}, {"color", "#95a5a6"}});
    Write("Material/Level/Attack", {{"shader", "Standard"}, {"color", "#e0533d"}});
    Write("Material/Level/Speed", {{"shader", "Standard"}, {"color", "#2e9cdb"}});
    Write("Material/Level/Bar", {{"shader", "Unlit/Color"}, {"color", "#ffe14d"}});
    Write("Material/Level/DoorAdd", {{"shader", "Standard"}, {"color", "#5ad17a"}});
    Write("Material/Level/DoorEat", {{"shader", "Standard"}, {"color", "#b05ad1"}});
    Write("Material/Level/Spikes", {{"shader", "Standard"}, {"color", "#c0392b"}});
    Write("Material/Level/Fan", {{"shader", "Standard"}, {"color", "#7fd3e6"}});
    Write("Material/Level/Sponge", {{"shader", "Standard"}, {"color", "#f5d76e"}});
    Write("Material/Line/Rope", {{"shader", "Standard"}, {"color", "#ff7a00"}});
    Write("Material/Line/Black", {{"shader", "Standard"}, {"color", "#202020"}});
}

void WriteBallAndEffects() {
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

void WriteFighters() {
    fightgen::WriteFighters(Write);
    fightgen::WriteFightAssets(Write);
}

void WriteSwords() {
    fightgen::WriteSwords(Write);
}

// ---- layouts ------------------------------------------------------------------------------

struct P2 {
    float x, y;
};

// An anchor: the parent is the snap point; "Fix" (layer 10) is what strokes hit.
J Anchor(const std::string& name, P2 p) {
    return {
        {"name", name},
        {"position", V(p.x, p.y, 0)},
        {"children",
         J::array(
             {J{{"name", "Fix"},
                {"layer", "Fix"},
                {"components",
                 J::array({J{{"type", "SphereCollider"}, {"radius", 0.42}, {"isTrigger", true}},
                           J{{"type", "Rigidbody"}, {"isKinematic", true}}})}},
              J{{"name", "jiedian"},
                {"components", J::array({Mesh("Sphere", {{"radius", 0.5}}),
                                         Renderer("Material/Level/Anchor"), BoxCol(V(1, 1, 1))})},
                {"scale", V(0.44f, 0.44f, 0.44f)}},
              J{{"name", "dizuo"},
                {"position", V(0, 0, 0.35f)},
                {"components", J::array({Mesh("Cylinder", {{"radius", 0.12}, {"height", 0.5}}),
                                         Renderer("Material/Level/Post"), BoxCol(V(1, 1, 1))})},
                {"rotation", V(90, 0, 0)},
                {"scale", V(0.24f, 0.25f, 0.24f)}}})}};
}

J PowerBox(const std::string& name, int type, float x, float y) {
    const float w = 2.7f;
    J bars = J::array();
    for (int k = 0; k < 5; ++k)
        bars.push_back(
            J{{"name", "Bar" + std::to_string(k)},
              {"position", V(0, 0.3f * float(k), 0)},
              {"scale", V(1, 0, 1)},
              {"children",
               J::array({J{{"name", "Fill"},
                           {"position", V(0, 0.5f, 0)},
                           {"components", J::array({Mesh("Box", {{"size", V(0.35f, 0.26f, 0.1f)}}),
                                                    Renderer("Material/Level/Bar")})}}})}});
    std::string mat = type == 0 ? "Material/Level/Attack" : "Material/Level/Speed";
    J power = J::array();
    for (int k = 0; k < 5; ++k) power.push_back(Ref(name + "/Bars/Bar" + std::to_string(k)));
    return {{"name", name},
            {"position", V(x, y, 0)},
            {"children",
             J::array(
                 {J{{"name", "Box"},
                    {"children",
                     J::array({J{{"name", "Cube"},
                                 {"components", J::array({Mesh("Box", {{"size", V(w, 0.3f, 1.0f)}}),
                                                          Renderer(mat), BoxCol(V(w, 0.3f, 1.0f)),
                                                          J{{"type", "BoxEntity"},
                                                            {"BoxType", type},
                                                            {"power", power}}})}}})}},
                  Block("WallL", -w * 0.5f - 0.1f, 0.6f, 0.2f, 1.5f, 0, mat),
                  Block("WallR", w * 0.5f + 0.1f, 0.6f, 0.2f, 1.5f, 0, mat),
                  J{{"name", "Bars"},
                    {"position", V(-w * 0.5f - 0.1f, 0.1f, -0.65f)},
                    {"children", bars}},
                  Label("Name", type == 0 ? "ATK" : "SPD", 0, -0.55f, -0.6f, 0.35f),
                  J{{"name", "star"},
                    {"position", V(0, 0.8f, -0.3f)},
                    {"components", J::array({Burst("#fff27a", 30, 3.0f, 0.18f, 1.0f)})}}})}};
}

J Door(const std::string& name, int add, float x, float y) {
    std::string label = add > 0 ? "x" + std::to_string(add + 1) : std::to_string(add);
    return {{"name", name},
            {"position", V(x, y, 0)},
            {"components",
             J::array({Mesh("Box", {{"size", V(1.6f, 0.25f, 0.9f)}}),
                       Renderer(add > 0 ? "Material/Level/DoorAdd" : "Material/Level/DoorEat"),
                       BoxCol(V(1.6f, 0.5f, 0.9f), true),
                       J{{"type", "BeishuDoor"}, {"AddNum", add}, {"text", Ref(name + "/Txt")}}})},
            {"children", J::array({Label("Txt", label, 0, 0, -0.55f, 0.35f)})}};
}

struct LevelPlan {
    int n;
    float side;  // +1: container on the left, -1: mirrored
    P2 a, b;     // start and end anchors (before mirroring)
    std::vector<P2> via;
    bool obstacle = false, obstacle2 = false, adder = false, eater = false, spikes = false,
         fan = false, sponge = false;
    int addNum = 2, eatNum = -3;
};

LevelPlan Plan(int n) {
    LevelPlan p;
    p.n = n;
    p.side = n % 2 == 1 ? 1.0f : -1.0f;
    float t = float((n * 37) % 11) / 10.0f;  // 0..1, varies the anchor heights
    p.a = {-3.9f, 2.7f - 0.3f * t};
    p.b = {0.5f + 0.4f * t, 0.0f + 0.4f * t};
    p.obstacle = n >= 3;
    p.adder = n >= 5;
    p.spikes = n >= 7;
    p.fan = n >= 9;
    p.eater = n >= 11;
    p.sponge = n >= 13;
    p.obstacle2 = n >= 15;
    p.addNum = 2 + (n % 3);
    p.eatNum = -(2 + n % 2);
    if (p.obstacle) {
        // The straight path is blocked; the stroke dips under the block, still falling.
        P2 mid{(p.a.x + p.b.x) * 0.5f, (p.a.y + p.b.y) * 0.5f};
        p.via.push_back({mid.x + 0.4f, mid.y + 0.45f});
    }
    return p;
}

J Layout(const LevelPlan& p) {
    auto X = [&](float x) { return x * p.side; };
    const float sx = X(-2.8f);
    J kids = J::array();
    // Drawable board behind everything (layer 9), and an invisible front pane keeping the
    // balls in their slab.
    J board = Block("Board", 0, -0.5f, 10.5f, 17.0f, 0, "Material/Level/Board", 0.2f);
    board["position"] = V(0, -0.5f, 0.6f);
    board["layer"] = 9;
    kids.push_back(board);
    kids.push_back(J{{"name", "Pane"},
                     {"layer", 2},
                     {"position", V(0, -0.5f, -0.6f)},
                     {"components", J::array({BoxCol(V(10.5f, 17.0f, 0.2f))})}});
    kids.push_back(Block("EdgeL", -5.05f, -0.5f, 0.3f, 17.0f, 0, "Material/Level/Wall"));
    kids.push_back(Block("EdgeR", 5.05f, -0.5f, 0.3f, 17.0f, 0, "Material/Level/Wall"));
    // The launcher: walls and the gate holding the balls.
    kids.push_back(
        J{{"name", "fasheqi"},
          {"position", V(sx, 4.6f, 0)},
          {"children",
           J::array({Block("WallL", -1.0f, 1.3f, 0.2f, 3.0f, 0, "Material/Level/Wall"),
                     Block("WallR", 1.0f, 1.3f, 0.2f, 3.0f, 0, "Material/Level/Wall"),
                     Block("Dangban", 0, -0.1f, 2.2f, 0.2f, 0, "Material/Level/Gate")})}});
    kids.push_back(J{{"name", "StartPos"}, {"position", V(sx, 5.6f, 0)}});
    P2 a{X(p.a.x), p.a.y}, b{X(p.b.x), p.b.y};
    kids.push_back(Anchor("AnchorA", a));
    kids.push_back(Anchor("AnchorB", b));
    // The splitter under the line's low end sends the balls left and right into the boxes.
    float bx = b.x + 0.35f * p.side;
    kids.push_back(Block("SplitL", bx - 1.1f, -2.9f, 2.5f, 0.2f, 22, "Material/Level/Wall"));
    kids.push_back(Block("SplitR", bx + 1.1f, -2.9f, 2.5f, 0.2f, -22, "Material/Level/Wall"));
    kids.push_back(PowerBox("attack", 0, -2.55f, -6.2f));
    kids.push_back(PowerBox("speed", 1, 2.55f, -6.2f));
    // Guides from the splitter down into the boxes.
    kids.push_back(Block("GuideL", -4.2f, -4.4f, 1.6f, 0.2f, -35, "Material/Level/Wall"));
    kids.push_back(Block("GuideR", 4.2f, -4.4f, 1.6f, 0.2f, 35, "Material/Level/Wall"));
    if (p.obstacle) {
        P2 mid{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
        // Under the straight path, so the stroke has to pass over it.
        J o = Block("Obstacle", mid.x, mid.y - 0.25f, 0.8f, 0.5f, 0, "Material/Level/Obstacle");
        o["tag"] = "NoLine";
        kids.push_back(o);
    }
    if (p.obstacle2) {
        J o = Block("Obstacle2", X(3.6f), 2.5f, 1.2f, 0.5f, 0, "Material/Level/Obstacle");
        o["tag"] = "NoLine";
        kids.push_back(o);
    }
    if (p.adder) kids.push_back(Door("DoorAdd", p.addNum, bx, -1.3f));
    if (p.eater) kids.push_back(Door("DoorEat", p.eatNum, X(-2.55f), -5.0f));
    if (p.spikes) {
        J s = Block("Spikes", X(4.3f), -2.2f, 0.8f, 0.3f, 0, "Material/Level/Spikes");
        s["components"].push_back(J{{"type", "Spikes"}});
        kids.push_back(s);
    }
    if (p.fan) {
        J f{{"name", "Fan"},
            {"position", X(-4.3f) < 0 ? V(-4.45f, -3.0f, 0) : V(4.45f, -3.0f, 0)},
            {"components",
             J::array({Mesh("Box", {{"size", V(0.8f, 0.2f, 0.9f)}}), Renderer("Material/Level/Fan"),
                       J{{"type", "BoxCollider"}, {"size", V(0.8f, 1.0f, 0.9f)}},
                       J{{"type", "FengShan"}, {"MaxDis", 2.5}}})}};
        kids.push_back(f);
    }
    if (p.sponge) {
        J s = Block("Sponge", X(3.9f), 4.2f, 0.8f, 0.8f, 0, "Material/Level/Sponge");
        s["components"].push_back(J{{"type", "Sponge"}});
        kids.push_back(s);
    }
    J points = J::array();
    points.push_back(V(a.x, a.y, 0));
    for (P2 v : p.via) points.push_back(V(X(v.x), v.y, 0));
    points.push_back(V(b.x, b.y, 0));
    std::string name = "Level_" + std::to_string(p.n);
    return {{"name", name},
            {"components", J::array({J{{"type", "ReferenceStroke"},
                                       {"points", points},
                                       {"startAnchor", "AnchorA"},
                                       {"endAnchor", "AnchorB"}}})},
            {"children", kids}};
}

// ---- the game scene ------------------------------------------------------------------------

J VCam(int slot, J pos, J rot, bool active, bool fit) {
    J comps = J::array({J{{"type", "VirtualCamera"},
                          {"orthographicSize", 8.75},
                          {"nearClipPlane", 0.3},
                          {"farClipPlane", 200}}});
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
    const float fx = 40.0f;  // the arena stands beside the level, out of the level view
    J objects = J::array();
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
    cams.push_back(VCam(1, V(fx, 4, -20), V(0, 0, 0), false, false));
    cams.push_back(VCam(2, V(fx - 3, 3, -16), V(0, 0, 0), false, false));
    cams.push_back(VCam(3, V(fx, 3, -18), V(0, 0, 0), false, false));
    cams.push_back(VCam(4, V(fx + 2, 3, -18), V(0, 0, 0), false, false));
    cams.push_back(VCam(5, V(fx + 2, 3, -18), V(0, 0, 0), false, false));
    cams.push_back(VCam(6, V(fx + 10, 3, -20), V(0, 0, 0), false, false));
    objects.push_back(J{{"name", "CM"}, {"children", cams}});
    J slots = J::array();
    for (int i = 0; i < 7; ++i) slots.push_back(Ref("CM/CM" + std::to_string(i)));
    objects.push_back(
        J{{"name", "CMCamCtr"},
          {"components",
           J::array({J{{"type", "CMCamCtr"}, {"CmCam", slots}, {"brain", Ref("Main Camera")}},
                     J{{"type", "ImpulseSource"}, {"amplitudeGain", 0.3}}})}});
    objects.push_back(J{{"name", "LevelParent"}});
    objects.push_back(
        J{{"name", "Solver"},
          {"components", J::array({J{{"type", "RopeSolver"}, {"collisions", false}}})}});
    auto ropeObj = [](const std::string& name, const std::string& mat, float scale) {
        return J{
            {"name", name},
            {"active", false},
            {"components", J::array({J{{"type", "Rope"}}, J{{"type", "MeshFilter"}}, Renderer(mat),
                                     J{{"type", "RopeRenderer"}, {"thicknessScale", scale}}})}};
    };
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
                J{{"name", "linePart"},
                  {"active", false},
                  {"components", J::array({Burst("#fff6a0", 6, 1.5f, 0.1f, 0.3f)})}}})}});
    // Fight arena: pedestals of the boss gallery, the fighters' spots, the reward track.
    J pedestals = J::array();
    for (int i = 0; i < 5; ++i)
        pedestals.push_back(
            J{{"name", "Dizuo" + std::to_string(i + 1)},
              {"position", V(-6 + 3.0f * float(i), 0, 8)},
              {"components", J::array({Mesh("Cylinder", {{"radius", 1.0}, {"height", 0.6}}),
                                       Renderer("Material/Level/Post")})},
              {"children", J::array({Label("Label", "", 0, 1.0f, -1.1f, 0.4f)})}});
    J tiles = J::array();
    for (int k = 0; k < 30; ++k)
        tiles.push_back(
            J{{"name", "Tile" + std::to_string(k + 1)},
              {"position", V(4 + 1.1f * float(k), 0, 0)},
              {"components", J::array({Mesh("Box", {{"size", V(1, 0.2f, 2)}}),
                                       J{{"type", "MeshRenderer"},
                                         {"materials", J::array({"Material/Jiesuan/Def",
                                                                 "Material/Jiesuan/Def"})}}})},
              {"children", J::array({Label("Txt", "", 0, 0.2f, -1.05f, 0.3f)})}});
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
    fightgen::LayFightArena(objects, fx);
    Write("Scenes/Game", {{"objects", objects}});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_content <resources-dir>\n");
        return 2;
    }
    gRoot = argv[1];
    WriteMaterials();
    WriteBallAndEffects();
    WriteFighters();
    WriteSwords();
    WriteScene();
    for (int n = 1; n <= 17; ++n) Write("Level/Level_" + std::to_string(n), Layout(Plan(n)));
    std::printf("gen_content: %d files under %s\n", gWritten, gRoot.c_str());
    return 0;
}
