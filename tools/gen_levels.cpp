#include "tools/gen_levels.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace levelgen {

namespace {

using fightgen::Burst;
using fightgen::J;
using fightgen::Mesh;
using fightgen::Ref;
using fightgen::Renderer;
using fightgen::V;

struct P2 {
    float x, y;
};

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
// A wall from `a` to `b` (its centre line), `thick` across.
J Wall(const std::string& name, P2 a, P2 b, float thick = 0.2f,
       const std::string& mat = "Material/Level/Wall") {
    float dx = b.x - a.x, dy = b.y - a.y;
    float len = std::sqrt(dx * dx + dy * dy);
    float angle = std::atan2(dy, dx) * 180.0f / 3.14159265f;
    return Block(name, (a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, len + thick, thick, angle, mat);
}
// A label the player reads: white text on a dark unlit plate a little larger than the text
// (white on the light board or on a light gadget reads at under 2:1). `text` is the child
// "Txt", in front of the plate "Plate".
J Sign(const std::string& name, const std::string& text, float x, float y, float z, float size,
       float plateWidth, const std::string& plateMat) {
    return J{{"name", name},
             {"position", V(x, y, z)},
             {"children",
              J::array({J{{"name", "Plate"},
                          {"components",
                           J::array({Mesh("Box", {{"size", V(plateWidth, size * 1.45f, 0.04f)}}),
                                     Renderer(plateMat)})}},
                        J{{"name", "Txt"},
                          {"position", V(0, 0, -0.04f)},
                          {"components", J::array({J{{"type", "WorldText"},
                                                     {"text", text},
                                                     {"characterSize", size},
                                                     {"anchor", "MiddleCenter"},
                                                     {"alignment", "Center"},
                                                     {"color", "#ffffff"}}})}}})}};
}

// ---- the frame, unmirrored (launcher on the left) -----------------------------------------
// The level camera shows x within +-4.92 on every portrait screen, and at 9:16 y from -8.75
// to 8.75: the balances row and the level title take the top 2.6, the upgrade cards everything
// under -4.65 while the home bar is up. What the player aims at lies between.
constexpr float kLauncherX = -3.2f;
constexpr float kGateY = 3.6f;     // the gate's centre; the lid is 3.1 above it
constexpr float kShaftX = -1.85f;  // the wall between the shaft and the boxes
constexpr float kGutterX = 3.2f;   // the wall between the boxes and the far gutter
constexpr float kLipY = -0.6f;     // height of the mouth's edges
constexpr float kSplitX = 0.65f;   // where the two boxes meet, under the mouth's exit
constexpr float kBoxY = -4.2f;     // the boxes' floor
constexpr float kBoxWidth = 2.0f;
constexpr float kPitY = -7.6f;      // top of the pit floor
constexpr float kAnchorHit = 0.9f;  // radius an anchor registers a finger in (~49 px at 540)

struct Door {
    P2 at;
    int add;
};
struct Box2 {
    P2 at, size;
};
struct Plan {
    int n = 0;
    float side = 1;  // +1 launcher left, -1 mirrored
    float mouthL = -1.5f, mouthR = 2.7f;
    float backstop = 2.0f;
    float returnEnd = 1.0f;  // how far right of the ridge the return drops: the boxes' shares
    std::vector<std::pair<std::string, P2>> anchors;
    std::vector<P2> stroke;
    std::string startAnchor = "AnchorA", endAnchor = "AnchorB";
    std::vector<Box2> obstacles;  // "NoLine" blocks
    std::vector<Door> doors;
    std::vector<Box2> spikes;
    std::optional<P2> fan;
    std::optional<P2> sponge;
};

// An anchor: the parent is the snap point; "Fix" (layer 10) is what strokes hit, a finger's
// width round the red ball.
J Anchor(const std::string& name, P2 p) {
    return {
        {"name", name},
        {"position", V(p.x, p.y, 0)},
        {"children",
         J::array(
             {J{{"name", "Fix"},
                {"layer", "Fix"},
                {"components",
                 J::array(
                     {J{{"type", "SphereCollider"}, {"radius", kAnchorHit}, {"isTrigger", true}},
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
                {"scale", V(0.24f, 0.25f, 0.24f)}},
              // The area a finger registers in, drawn faintly behind the ball.
              J{{"name", "Reach"},
                {"position", V(0, 0, 0.45f)},
                {"rotation", V(90, 0, 0)},
                {"components",
                 J::array({Mesh("Cylinder", {{"radius", kAnchorHit}, {"height", 0.02}}),
                           Renderer("Material/Level/Reach")})}}})}};
}

J PowerBox(const std::string& name, int type, float x, float y) {
    const float w = kBoxWidth;
    J bars = J::array();
    for (int k = 0; k < 5; ++k)
        bars.push_back(
            J{{"name", "Bar" + std::to_string(k)},
              {"position", V(0, 0.3f * float(k), 0)},
              {"scale", V(1, 0, 1)},
              {"children",
               J::array({J{{"name", "Fill"},
                           {"position", V(0, 0.5f, 0)},
                           {"components", J::array({Mesh("Box", {{"size", V(0.3f, 0.26f, 0.1f)}}),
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
                    {"position", V(-w * 0.5f + 0.3f, 0.25f, -0.55f)},
                    {"children", bars}},
                  Sign("Name", type == 0 ? "ATK" : "SPD", 0.25f, 0.55f, -0.6f, 0.3f, 0.9f,
                       "Material/Level/SignDark"),
                  J{{"name", "star"},
                    {"position", V(0, 0.8f, -0.3f)},
                    {"components", J::array({Burst("#fff27a", 30, 3.0f, 0.18f, 1.0f)})}}})}};
}

J DoorObj(const std::string& name, int add, P2 p) {
    std::string label = add > 0 ? "+" + std::to_string(add) : std::to_string(add);
    return {
        {"name", name},
        {"position", V(p.x, p.y, 0)},
        {"components",
         J::array({Mesh("Box", {{"size", V(1.6f, 0.2f, 0.9f)}}),
                   Renderer(add > 0 ? "Material/Level/DoorAdd" : "Material/Level/DoorEat"),
                   BoxCol(V(1.6f, 0.5f, 0.9f), true),
                   J{{"type", "BeishuDoor"}, {"AddNum", add}, {"text", Ref(name + "/Sign/Txt")}}})},
        {"children",
         J::array({Sign("Sign", label, 0, 0, -0.5f, 0.32f, 0.95f,
                        add > 0 ? "Material/Level/SignAdd" : "Material/Level/SignEat")})}};
}

J Layout(const Plan& p) {
    auto X = [&](float x) { return x * p.side; };
    auto Q = [&](P2 v) { return P2{X(v.x), v.y}; };
    J kids = J::array();
    // Drawable board behind everything (layer 9), and an invisible front pane keeping the
    // balls in their slab; the sky shows above them, the pit fills the bottom of the tallest
    // screen.
    J board = Block("Board", 0, -1.75f, 10.5f, 19.5f, 0, "Material/Level/Board", 0.2f);
    board["position"] = V(0, -1.75f, 0.6f);
    board["layer"] = 9;
    kids.push_back(board);
    kids.push_back(J{{"name", "Pane"},
                     {"layer", 2},
                     {"position", V(0, -1.75f, -0.6f)},
                     {"components", J::array({BoxCol(V(10.5f, 19.5f, 0.2f))})}});
    kids.push_back(Block("EdgeL", -5.05f, -1.75f, 0.3f, 19.5f, 0, "Material/Level/Wall"));
    kids.push_back(Block("EdgeR", 5.05f, -1.75f, 0.3f, 19.5f, 0, "Material/Level/Wall"));
    // The launcher: a closed hopper (walls, lid) on the gate that holds the balls.
    const float lx = X(kLauncherX);
    kids.push_back(
        J{{"name", "fasheqi"},
          {"position", V(lx, kGateY, 0)},
          {"children", J::array({Block("WallL", -1.3f, 1.55f, 0.4f, 3.4f, 0, "Material/Level/Wall"),
                                 Block("WallR", 1.3f, 1.55f, 0.4f, 3.4f, 0, "Material/Level/Wall"),
                                 Block("Lid", 0, 3.1f, 3.0f, 0.4f, 0, "Material/Level/Wall"),
                                 Block("Dangban", 0, 0, 3.0f, 0.3f, 0, "Material/Level/Gate")})}});
    kids.push_back(J{{"name", "StartPos"}, {"position", V(lx, kGateY + 1.5f, 0)}});
    for (auto& [name, at] : p.anchors) kids.push_back(Anchor(name, Q(at)));
    // A ledge from the side wall to the first anchor: no ball wedges between the wall and the
    // start of the line.
    const P2 first = p.anchors.front().second;
    kids.push_back(
        Wall("Ledge", Q({-4.95f, first.y + 0.4f}), Q({first.x - 0.15f, first.y + 0.1f})));
    // The shaft under the launcher and the gutter on the far side lead to the pit.
    kids.push_back(Wall("ShaftWall", Q({kShaftX, kPitY}), Q({kShaftX, kLipY - 0.9f})));
    kids.push_back(Wall("GutterWall", Q({kGutterX, kPitY}), Q({kGutterX, kLipY - 0.9f})));
    J pit = Block("Pit", 0, kPitY - 2.0f, 9.8f, 4.0f, 0, "Material/Level/Pit");
    kids.push_back(pit);
    // The roof over the boxes: it slopes away from the mouth into the shaft and the gutter, so
    // only what falls through the mouth reaches a box.
    const P2 shaftTop{kShaftX, kLipY - 0.9f}, gutterTop{kGutterX, kLipY - 0.9f};
    kids.push_back(Wall("RoofL", Q({p.mouthL, kLipY}), Q(shaftTop)));
    kids.push_back(Wall("RoofR", Q({p.mouthR, kLipY}), Q(gutterTop)));
    // The mouth's far side stands up, so a ball thrown off the end of the line drops in.
    kids.push_back(Wall("Backstop", Q({p.mouthR, kLipY}), Q({p.mouthR, kLipY + p.backstop})));
    // What drops by the backstop rolls back towards the ridge, so both boxes fill.
    kids.push_back(
        Wall("Return", Q({p.mouthR - 0.1f, kLipY + 0.2f}), Q({kSplitX + p.returnEnd, -1.15f})));
    // The mouth narrows onto the splitter between the boxes.
    // Under the mouth the ridge between the boxes parts the balls.
    kids.push_back(Wall("SplitL", Q({kSplitX, -2.2f}), Q({kSplitX - 0.6f, -2.75f})));
    kids.push_back(Wall("SplitR", Q({kSplitX, -2.2f}), Q({kSplitX + 0.6f, -2.75f})));
    const float half = kBoxWidth * 0.5f + 0.2f;
    kids.push_back(PowerBox("attack", 0, X(kSplitX - half), kBoxY));
    kids.push_back(PowerBox("speed", 1, X(kSplitX + half), kBoxY));
    int k = 0;
    for (const Box2& o : p.obstacles) {
        J b = Block("Obstacle" + (k++ ? std::to_string(k) : std::string()), X(o.at.x), o.at.y,
                    o.size.x, o.size.y, 0, "Material/Level/Obstacle");
        b["tag"] = "NoLine";
        kids.push_back(b);
    }
    for (const Door& d : p.doors)
        kids.push_back(DoorObj(d.add > 0 ? "DoorAdd" : "DoorEat", d.add, Q(d.at)));
    k = 0;
    for (const Box2& s : p.spikes) {
        J b = Block("Spikes" + (k++ ? std::to_string(k) : std::string()), X(s.at.x), s.at.y,
                    s.size.x, s.size.y, 0, "Material/Level/Spikes");
        b["components"].push_back(J{{"type", "Spikes"}});
        kids.push_back(b);
    }
    if (p.fan) {
        kids.push_back(J{
            {"name", "Fan"},
            {"position", V(X(p.fan->x), p.fan->y, 0)},
            {"components",
             J::array({Mesh("Box", {{"size", V(0.8f, 0.2f, 0.9f)}}), Renderer("Material/Level/Fan"),
                       J{{"type", "BoxCollider"}, {"size", V(0.8f, 1.0f, 0.9f)}},
                       J{{"type", "FengShan"}, {"MaxDis", 2.5}}})}});
    }
    if (p.sponge) {
        // Every ball that hits the sponge is one hit of its count; it stands on a corner, so no
        // ball rests on it.
        J s = Block("Sponge", X(p.sponge->x), p.sponge->y, 0.6f, 0.6f, 45, "Material/Level/Sponge");
        s["components"].push_back(J{{"type", "Sponge"}});
        s["components"].push_back(
            J{{"type", "CollisionMessage"}, {"tag", "power"}, {"method", "OnCollisionWater"}});
        kids.push_back(s);
    }
    J points = J::array();
    for (P2 v : p.stroke) points.push_back(V(X(v.x), v.y, 0));
    return {{"name", "Level_" + std::to_string(p.n)},
            {"components", J::array({J{{"type", "ReferenceStroke"},
                                       {"points", points},
                                       {"startAnchor", p.startAnchor},
                                       {"endAnchor", p.endAnchor}}})},
            {"children", kids}};
}

// ---- the 17 layouts ----------------------------------------------------------------------

// Positions are unmirrored. Lines fall at 15 degrees or more everywhere (slower and the balls
// pile up on them); obstacles stand clear of the stream under the launcher, which would throw
// balls over the shaft wall; anchors stand more than two finger areas apart.
Plan PlanOf(int n) {
    Plan p;
    p.n = n;
    p.side = n % 2 == 1 ? 1.0f : -1.0f;
    auto line = [&p](P2 a, std::vector<P2> via, P2 b) {
        p.anchors = {{"AnchorA", a}, {"AnchorB", b}};
        p.stroke = {a};
        for (P2 v : via) p.stroke.push_back(v);
        p.stroke.push_back(b);
    };
    auto block = [&p](P2 at, P2 size) { p.obstacles.push_back({at, size}); };
    auto spikes = [&p](P2 at, float w) { p.spikes.push_back({at, {w, 0.3f}}); };
    switch (n) {
        default:
        case 1:  // one ramp over a wide mouth
            p.mouthL = -1.3f;
            line({-4.55f, 2.9f}, {}, {-1.1f, 1.1f});
            break;
        case 2:
            p.mouthL = -0.9f;
            line({-4.55f, 2.9f}, {}, {-0.6f, 0.9f});
            break;
        case 3:  // a block the line has to pass over
            p.mouthL = -0.6f;
            line({-4.55f, 3.0f}, {{-1.4f, 1.7f}}, {-0.2f, 0.4f});
            block({-1.6f, 0.95f}, {0.9f, 0.5f});
            break;
        case 4:  // the block stands further down, where the line turns steep
            p.mouthL = -0.3f;
            line({-4.55f, 3.0f}, {{-0.3f, 1.3f}}, {0.3f, 0.15f});
            block({-0.7f, 0.6f}, {0.7f, 0.6f});
            break;
        case 5:  // the adding door past the mouth's near edge: the long line earns its balls
            p.mouthL = -0.6f;
            line({-4.55f, 3.0f}, {}, {0.8f, 0.6f});
            p.doors = {{{1.65f, 0.05f}, 30}};
            break;
        case 6:
            p.mouthL = -0.3f;
            line({-4.55f, 3.0f}, {{-1.2f, 1.85f}}, {0.9f, 0.3f});
            block({-1.4f, 1.1f}, {0.9f, 0.5f});
            p.doors = {{{1.75f, -0.15f}, 30}};
            break;
        case 7:  // spikes where a short line drops the balls
            p.mouthL = -0.5f;
            line({-4.55f, 3.0f}, {}, {0.7f, 0.5f});
            spikes({-0.05f, -0.5f}, 0.9f);
            p.doors = {{{1.6f, -0.05f}, 30}};
            break;
        case 8:
            p.mouthL = -0.4f;
            line({-4.55f, 3.0f}, {{-1.2f, 1.75f}}, {0.9f, 0.3f});
            block({-1.4f, 1.0f}, {0.9f, 0.5f});
            spikes({0.05f, -0.5f}, 0.9f);
            p.doors = {{{1.75f, -0.15f}, 30}};
            break;
        case 9:  // a fan that rises at the mouth's near edge once the line is down
            p.mouthL = -0.5f;
            line({-4.55f, 3.0f}, {}, {0.8f, 0.5f});
            p.fan = P2{-0.05f, -0.9f};
            p.doors = {{{1.65f, -0.05f}, 30}};
            break;
        case 10:
            p.mouthL = -0.3f;
            line({-4.55f, 3.0f}, {{-1.2f, 1.85f}}, {0.9f, 0.3f});
            block({-1.4f, 1.1f}, {0.9f, 0.5f});
            p.fan = P2{0.15f, -0.9f};
            p.doors = {{{1.75f, -0.15f}, 30}};
            break;
        case 11:  // a swallowing door guards the adding one
            p.mouthL = -0.3f;
            line({-4.55f, 3.0f}, {}, {0.8f, 0.5f});
            p.doors = {{{1.45f, 0.25f}, -2}, {{1.75f, -0.45f}, 30}};
            spikes({0.15f, -0.5f}, 0.8f);
            break;
        case 12:
            p.mouthL = -0.2f;
            line({-4.55f, 3.0f}, {{-1.2f, 1.85f}}, {0.9f, 0.3f});
            block({-1.4f, 1.1f}, {0.9f, 0.5f});
            p.doors = {{{1.55f, 0.05f}, -2}, {{1.85f, -0.6f}, 30}};
            break;
        case 13:  // a sponge where the balls hit the backstop, growing with every ten hits
            p.mouthL = -0.3f;
            line({-4.55f, 3.0f}, {}, {0.8f, 0.5f});
            p.sponge = P2{2.25f, 0.45f};
            p.doors = {{{1.65f, 0.0f}, 30}};
            spikes({0.1f, -0.5f}, 0.7f);
            break;
        case 14:
            p.mouthL = -0.1f;
            line({-4.55f, 3.0f}, {{-0.3f, 1.3f}}, {0.3f, 0.15f});
            block({-0.7f, 0.6f}, {0.7f, 0.6f});
            p.sponge = P2{2.25f, 0.3f};
            p.doors = {{{1.0f, -0.05f}, -3}, {{1.45f, -0.75f}, 35}};
            break;
        case 15:  // a narrower mouth behind spikes, a swallowing door before the adding one
            p.mouthL = 0.1f;
            line({-4.55f, 3.0f}, {{-1.2f, 1.85f}}, {0.9f, 0.3f});
            block({-1.4f, 1.1f}, {0.9f, 0.5f});
            spikes({0.35f, -0.5f}, 0.5f);
            p.doors = {{{1.5f, 0.05f}, -3}, {{1.85f, -0.6f}, 30}};
            break;
        case 16:
            p.mouthL = 0.0f;
            line({-4.55f, 3.0f}, {{-0.3f, 1.3f}}, {0.3f, 0.15f});
            block({-0.7f, 0.6f}, {0.7f, 0.6f});
            spikes({-0.35f, -0.5f}, 0.6f);
            p.sponge = P2{2.25f, 0.3f};
            p.doors = {{{1.0f, -0.05f}, -3}, {{1.45f, -0.75f}, 35}};
            p.returnEnd = 0.9f;
            break;
        case 17:  // everything at once
            p.mouthL = -0.1f;
            line({-4.55f, 3.0f}, {{-1.2f, 1.85f}}, {0.9f, 0.3f});
            block({-1.4f, 1.1f}, {0.9f, 0.5f});
            p.fan = P2{-0.7f, -0.75f};
            p.sponge = P2{2.25f, 0.45f};
            p.doors = {{{1.5f, 0.05f}, -3}, {{1.85f, -0.6f}, 35}};
            break;
    }
    return p;
}

}  // namespace

void WriteMaterials(const fightgen::Writer& write) {
    auto m = [&](const std::string& name, const char* shader, const char* color) {
        write("Material/Level/" + name, J{{"shader", shader}, {"color", color}});
    };
    m("Board", "Standard", "#f3efe6");
    m("Wall", "Standard", "#6b7a8f");
    m("Gate", "Standard", "#f2b134");
    m("Obstacle", "Standard", "#2d2d34");
    m("Anchor", "Standard", "#e74c3c");
    m("Post", "Standard", "#95a5a6");
    m("Attack", "Standard", "#e0533d");
    m("Speed", "Standard", "#2e9cdb");
    m("Bar", "Unlit/Color", "#ffe14d");
    m("DoorAdd", "Standard", "#5ad17a");
    m("DoorEat", "Standard", "#b05ad1");
    m("Spikes", "Standard", "#c0392b");
    m("Fan", "Standard", "#7fd3e6");
    m("Sponge", "Standard", "#f5d76e");
    m("Pit", "Standard", "#3b4252");
    m("Reach", "Unlit/Color", "#f6d9d4");
    m("SignDark", "Unlit/Color", "#22252e");
    m("SignAdd", "Unlit/Color", "#14532d");
    m("SignEat", "Unlit/Color", "#4a1d5e");
}

void WriteLayouts(const fightgen::Writer& write) {
    for (int n = 1; n <= 17; ++n) write("Level/Level_" + std::to_string(n), Layout(PlanOf(n)));
}

}  // namespace levelgen
