#include "tools/gen_fight_content.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "game/content/boss_config.h"
#include "game/content/level_config.h"
#include "game/content/update_config.h"
#include "game/fight/sword_parts.h"

namespace fightgen {

namespace {

// Fixes the last two Burst arguments for all effects here, so callers vary just colour, count,
// speed, size and life. The result is plain JSON, which callers may still alter, as the blade
// effects and the "hecheng" flash do.
J Spark(const std::string& color, int count, float speed, float size, float life) {
    return fightgen::Burst(color, count, speed, size, life, 0.15, 0.3);
}

// The look of one fighter: proportions and colours.
struct Build {
    float height = 1.0f;    // overall scale of the skeleton
    // Multiplies radii, never bone lengths. The torso radius is scaled by height as well, the limb
    // radii by girth alone.
    float girth = 1.0f;     // limb and torso thickness
    float shoulder = 1.0f;  // shoulder width
    float head = 1.0f;      // head size
    // Asset paths, not colours. limbMat also covers the torso and headMat the hands.
    std::string limbMat, headMat;
};

// A limb piece hanging from its bone: a capsule from the bone down `len`.
J Limb(const std::string& name, float len, float radius, const std::string& mat) {
    // The height is len plus one radius at each end, so the round caps reach past both joints and
    // neighbouring pieces overlap when a joint bends. An upper arm with len 0.32 and radius 0.065
    // is 0.45 high and centred 0.16 below its bone.
    return J{{"name", name},
             {"position", V(0, -len * 0.5f, 0)},
             {"components",
              J::array({Mesh("Capsule", {{"radius", radius}, {"height", len + 2 * radius}}),
                        Renderer(mat)})}};
}

// The position is relative to the parent bone. It is also the rest position, which a clip's
// position track has to restate in full, as the "Hips" tracks do.
J Bone(const std::string& name, J pos, J children, J rot = V(0, 0, 0)) {
    return J{{"name", name}, {"position", pos}, {"rotation", rot}, {"children", children}};
}

// The skeleton: "Hips" at child 0 carries legs and spine; the arms hang from the chest. Every
// limb piece is a child of its bone, so the bones move the body.
J Skeleton(const Build& b) {
    // Every bone length is a share of the height, so a taller build keeps its proportions and the
    // same rotation clips fit all fighters.
    const float h = b.height, g = b.girth;
    const float upper = 0.32f * h, fore = 0.3f * h, thigh = 0.45f * h, shin = 0.45f * h;
    auto arm = [&](const char* side, float x, bool weapon) {
        J hand = J{{"name", std::string("Hand") + side},
                   {"position", V(0, -fore, 0)},
                   {"rotation", V(90, 0, 0)},
                   {"components",
                    J::array({Mesh("Sphere", {{"radius", 0.07f * g}}), Renderer(b.headMat)})}};
        // Only the right hand gets this, and the attack clips accordingly swing the right arm. The
        // hand's 90 degree turn about x lays its own y axis along the forearm's z axis.
        if (weapon) hand["components"].push_back(J{{"type", "WeaponParent"}});
        J forearm = Bone(std::string("Forearm") + side, V(0, -upper, 0),
                         J::array({Limb("Mesh", fore, 0.06f * g, b.limbMat), hand}));
        return Bone(std::string("Arm") + side, V(x * 0.22f * b.shoulder * h, 0.25f * h, 0),
                    J::array({Limb("Mesh", upper, 0.065f * g, b.limbMat), forearm}));
    };
    // The hip joint sits 0.02h below "Hips", which itself stands 0.92h up, so the leg starts at
    // 0.9h. Thigh and shin are 0.45h each, which brings the end of the shin to exactly 0.
    auto leg = [&](const char* side, float x) {
        J shinB = Bone(std::string("Shin") + side, V(0, -thigh, 0),
                       J::array({Limb("Mesh", shin, 0.07f * g, b.limbMat)}));
        return Bone(std::string("Leg") + side, V(x * 0.12f * h, -0.02f * h, 0),
                    J::array({Limb("Mesh", thigh, 0.08f * g, b.limbMat), shinB}));
    };
    J head =
        Bone("Head", V(0, 0.34f * h, 0),
             J::array({J{{"name", "Mesh"},
                         {"position", V(0, 0.16f * h * b.head, 0)},
                         {"components", J::array({Mesh("Sphere", {{"radius", 0.17f * h * b.head}}),
                                                  Renderer(b.headMat)})}}}));
    // The arm names end in R and L because the clip paths spell them that way. The x factor of 1
    // or -1 mirrors the same arm to the other side.
    J chest =
        Bone("Chest", V(0, 0.25f * h, 0), J::array({head, arm("R", 1, true), arm("L", -1, false)}));
    J spine = Bone("Spine", V(0, 0.05f * h, 0), J::array({chest}));
    // Hips height is 0.45h + 0.45h + 0.02h = 0.92h. WriteFighters works out the same number on its
    // own for the clips, so a change to the leg lengths has to be made there too.
    return Bone("Hips", V(0, thigh + shin + 0.02f * h, 0),
                J::array({spine, leg("R", 1), leg("L", -1)}));
}

// The Animator sits on the root, so clip paths start at "Hips" and leave out the fighter's name.
// The order of the children is part of the contract: skeleton 0, body 1, hit effect 2. The torso
// is a sibling of the skeleton, not a child of a bone, so no bone carries it along by parentage.
J Fighter(const std::string& name, const Build& b, const std::string& controller) {
    const float h = b.height;
    // The torso at child 1: the body renderer the enemy material goes on.
    J body = J{{"name", "Body"},
               {"position", V(0, (0.9f + 0.3f) * h, 0)},
               {"components", J::array({J{{"type", "SkinnedMeshRenderer"},
                                          {"mesh",
                                           {{"primitive", "Capsule"},
                                            {"radius", 0.16f * b.girth * h},
                                            {"height", 0.62f * h}}},
                                          {"materials", J::array({b.limbMat})}},
                                        J{{"type", "StickmanBody"}}})}};
    J hit = J{{"name", "hit"},
              {"position", V(0, 1.2f * h, 0)},
              {"components", J::array({Spark("#fff2a8", 18, 3.0f, 0.12f, 0.35f)})}};
    return J{{"name", name},
             {"components", J::array({J{{"type", "Animator"}, {"controller", controller}}})},
             {"children", J::array({Skeleton(b), body, hit})}};
}

// ---- clips: rotations keyed per bone as [t, x, y, z] Euler degrees ------------------------

const char* kArmR = "Hips/Spine/Chest/ArmR";
// Each path joins the bone names given in Skeleton, from the root's child downwards. Renaming or
// moving a bone there means changing its path here, or the curve no longer points at it.
const char* kForeR = "Hips/Spine/Chest/ArmR/ForearmR";
const char* kArmL = "Hips/Spine/Chest/ArmL";
const char* kForeL = "Hips/Spine/Chest/ArmL/ForearmL";
const char* kChest = "Hips/Spine/Chest";
const char* kSpine = "Hips/Spine";
const char* kHead = "Hips/Spine/Chest/Head";
const char* kLegR = "Hips/LegR";
const char* kShinR = "Hips/LegR/ShinR";
const char* kLegL = "Hips/LegL";
const char* kShinL = "Hips/LegL/ShinL";

// One bone's keys within a clip. Either track may stay empty, in which case Clip leaves its key
// out. Keys are listed in rising time.
struct Curve {
    std::string path;
    J rotation = J::array();
    // Keys as [t, x, y, z], giving the bone's whole local position rather than an offset from its
    // rest position.
    J position = J::array();
};
// Turns the curves into the clip's JSON. A rotation given as {} in the lists below becomes a null
// value, which empty() also reports as empty, so such a curve carries a position track alone and
// leaves the rotation unmentioned.
J Clip(float length, bool loop, const std::vector<Curve>& curves) {
    J cs = J::array();
    for (const Curve& c : curves) {
        J o{{"path", c.path}};
        if (!c.rotation.empty()) o["rotation"] = c.rotation;
        if (!c.position.empty()) o["position"] = c.position;
        cs.push_back(o);
    }
    return J{{"length", length}, {"loop", loop}, {"curves", cs}};
}
J K(float t, float x, float y, float z) {
    return J::array({t, x, y, z});
}
// The guard: sword arm forward, sword up.
std::vector<Curve> Guard(float t) {
    // One key per bone, all at time t, so this is a pose and not a movement. The attack and flinch
    // clips repeat the sword arm's values in their first key, so they set out from the same stance
    // that Idle holds.
    return {{kArmR, J::array({K(t, -35, 0, 10)})},
            {kForeR, J::array({K(t, -55, 0, 0)})},
            {kArmL, J::array({K(t, -20, 0, -15)})},
            {kForeL, J::array({K(t, -40, 0, 0)})}};
}
// Joins two curve lists so that each path of the first list appears once. For a shared path the
// keys of b go behind those of a without sorting, so b's times must come later. Other paths are
// appended whole. Idle's two lists share no path, so there it simply adds the second to the first.
std::vector<Curve> Merge(std::vector<Curve> a, const std::vector<Curve>& b) {
    for (const Curve& c : b) {
        bool found = false;
        for (Curve& x : a)
            if (x.path == c.path) {
                for (auto& k : c.rotation) x.rotation.push_back(k);
                for (auto& k : c.position) x.position.push_back(k);
                found = true;
            }
        if (!found) a.push_back(c);
    }
    return a;
}

J Idle(float hipsY, float breathe) {
    return Clip(
        1.2f, true,
        Merge(Guard(0),
              {{kChest, J::array({K(0, 0, 0, 0), K(0.6f, breathe, 0, 0), K(1.2f, 0, 0, 0)})},
               {"Hips",
                {},
                J::array({J::array({0, 0, hipsY, 0}), J::array({0.6f, 0, hipsY - 0.03f, 0}),
                          J::array({1.2f, 0, hipsY, 0})})},
               {kLegR, J::array({K(0, -10, 0, 0)})},
               {kShinR, J::array({K(0, 15, 0, 0)})},
               {kLegL, J::array({K(0, 10, 0, 0)})}}));
}
// The blows are short: the first hit of a blow lands as it starts, so a blow opens with the
// sword already up and is all cut and recovery; a tap during it carries the combo on, and the
// cool-down only starts when it ends.
constexpr float kSingleCut = 0.36f;  // just over a third of a second: 3 taps a second chain it
constexpr float kDoubleCut = 0.28f;  // both cuts (the second hit lands 0.2 s in) and back
constexpr float kThrust = 0.3f;
constexpr float kFlinch = 0.3f;

// One overhead cut: up at once, down through the target, back to the guard.
J Slash(float length) {
    return Clip(
        length, false,
        {{kArmR, J::array({K(0, -160, 0, 15), K(length * 0.3f, -15, 0, -10),
                           K(length * 0.55f, -20, 0, -5), K(length, -35, 0, 10)})},
         {kForeR, J::array({K(0, -20, 0, 0), K(length * 0.3f, -30, 0, 0), K(length, -55, 0, 0)})},
         {kChest, J::array({K(0, -10, -25, 0), K(length * 0.3f, 20, 20, 0), K(length, 0, 0, 0)})},
         {kLegR, J::array({K(0, -10, 0, 0), K(length * 0.3f, -35, 0, 0), K(length, -10, 0, 0)})},
         {kLegL, J::array({K(0, 10, 0, 0), K(length * 0.3f, 25, 0, 0), K(length, 10, 0, 0)})}});
}
// Two cuts, one from each side, the second landing with the second hit.
J DoubleSlash() {
    const float L = kDoubleCut;
    return Clip(L, false,
                {{kArmR, J::array({K(0, -160, 0, 30), K(0.07f, -20, 0, -40), K(0.13f, -150, 0, -30),
                                   K(0.2f, -15, 0, 40), K(L, -35, 0, 10)})},
                 {kForeR, J::array({K(0, -20, 0, 0), K(0.07f, -35, 0, 0), K(0.13f, -20, 0, 0),
                                    K(0.2f, -35, 0, 0), K(L, -55, 0, 0)})},
                 {kChest, J::array({K(0, -5, -30, 0), K(0.07f, 15, 30, 0), K(0.13f, -5, 30, 0),
                                    K(0.2f, 15, -30, 0), K(L, 0, 0, 0)})}});
}
// A lunge: the sword drives straight forward at once, holds, and comes back.
J Thrust() {
    const float L = kThrust;
    return Clip(
        L, false,
        {{kArmR,
          J::array({K(0, -60, 0, 40), K(0.08f, -90, 0, 0), K(0.2f, -85, 0, 0), K(L, -35, 0, 10)})},
         {kForeR,
          J::array({K(0, -90, 0, 0), K(0.08f, 0, 0, 0), K(0.2f, -10, 0, 0), K(L, -55, 0, 0)})},
         {kChest,
          J::array({K(0, -5, 35, 0), K(0.08f, 15, -10, 0), K(0.2f, 10, 0, 0), K(L, 0, 0, 0)})},
         {kLegR, J::array({K(0, -10, 0, 0), K(0.08f, -50, 0, 0), K(L, -10, 0, 0)})},
         {kShinR, J::array({K(0, 15, 0, 0), K(0.08f, 40, 0, 0), K(L, 15, 0, 0)})},
         {kLegL, J::array({K(0, 10, 0, 0), K(0.08f, 35, 0, 0), K(L, 10, 0, 0)})}});
}
// A flinch: chest and head thrown back, arms open, and straight back to the guard.
J Flinch(float hipsY) {
    const float L = kFlinch;
    return Clip(L, false,
                {{kChest, J::array({K(0, 0, 0, 0), K(0.06f, 28, 0, 8), K(L, 0, 0, 0)})},
                 {kHead, J::array({K(0, 0, 0, 0), K(0.06f, 25, 0, 0), K(L, 0, 0, 0)})},
                 {kArmR, J::array({K(0, -35, 0, 10), K(0.06f, -10, 0, 45), K(L, -35, 0, 10)})},
                 {kArmL, J::array({K(0, -20, 0, -15), K(0.06f, 0, 0, -45), K(L, -20, 0, -15)})},
                 {"Hips",
                  {},
                  J::array({J::array({0, 0, hipsY, 0}), J::array({0.06f, 0, hipsY - 0.05f, -0.15f}),
                            J::array({L, 0, hipsY, 0})})}});
}
J Run(float hipsY) {
    const float L = 0.6f;
    return Clip(
        L, true,
        {{kLegR, J::array({K(0, -40, 0, 0), K(0.3f, 35, 0, 0), K(L, -40, 0, 0)})},
         {kShinR,
          J::array({K(0, 20, 0, 0), K(0.15f, 70, 0, 0), K(0.3f, 10, 0, 0), K(L, 20, 0, 0)})},
         {kLegL, J::array({K(0, 35, 0, 0), K(0.3f, -40, 0, 0), K(L, 35, 0, 0)})},
         {kShinL,
          J::array({K(0, 10, 0, 0), K(0.3f, 20, 0, 0), K(0.45f, 70, 0, 0), K(L, 10, 0, 0)})},
         {kArmR, J::array({K(0, 30, 0, 10), K(0.3f, -40, 0, 10), K(L, 30, 0, 10)})},
         {kForeR, J::array({K(0, -40, 0, 0)})},
         {kArmL, J::array({K(0, -40, 0, -10), K(0.3f, 30, 0, -10), K(L, -40, 0, -10)})},
         {kForeL, J::array({K(0, -40, 0, 0)})},
         {kSpine, J::array({K(0, -12, 0, 0)})},
         {"Hips",
          {},
          J::array({J::array({0, 0, hipsY, 0}), J::array({0.15f, 0, hipsY + 0.06f, 0}),
                    J::array({0.3f, 0, hipsY, 0}), J::array({0.45f, 0, hipsY + 0.06f, 0}),
                    J::array({L, 0, hipsY, 0})})}});
}
// Falling backwards to lie on the ground over `length`.
J FallBack(float length, float hipsY, float fromTilt, float toTilt, float toY) {
    return Clip(length, false,
                {{"Hips", J::array({K(0, fromTilt, 0, 0), K(length, toTilt, 0, 0)}),
                  J::array({J::array({0, 0, hipsY, 0}), J::array({length, 0, toY, -0.3f})})},
                 {kArmR, J::array({K(0, -35, 0, 10), K(length, -170, 0, 30)})},
                 {kArmL, J::array({K(0, -20, 0, -15), K(length, -170, 0, -30)})},
                 {kLegR, J::array({K(0, -10, 0, 0), K(length, -30, 0, 0)})},
                 {kLegL, J::array({K(0, 10, 0, 0), K(length, -15, 0, 0)})}});
}
J Stagger(float hipsY) {
    const float L = 0.7f;
    return Clip(L, false,
                {{kChest, J::array({K(0, 0, 0, 0), K(0.1f, 35, 0, 0), K(L, 20, 0, 10)})},
                 {kHead, J::array({K(0, 0, 0, 0), K(0.1f, 35, 0, 0), K(L, 20, 0, 0)})},
                 {kArmR, J::array({K(0, -35, 0, 10), K(0.1f, 0, 0, 60), K(L, 10, 0, 30)})},
                 {kArmL, J::array({K(0, -20, 0, -15), K(0.1f, 0, 0, -60), K(L, 10, 0, -30)})},
                 {"Hips",
                  {},
                  J::array({J::array({0, 0, hipsY, 0}), J::array({L, 0, hipsY - 0.12f, -0.3f})})}});
}

// Ties a state name to the path of a clip. Speed is written only when it differs from 1, so an
// ordinary state stays two keys long.
J State(const std::string& name, const std::string& clip, float speed = 1.0f) {
    J s{{"name", name}, {"clip", clip}};
    if (speed != 1.0f) s["speed"] = speed;
    return s;
}

// Derives a boss's proportions from the number in its name, so the same name gives the same body
// on every run. For 7: height 1 + 0.06 * 2 = 1.12, girth 1 + 0.25 * 3 = 1.75, shoulder 1.15 and
// head 0.95. The differing divisors keep neighbouring numbers from looking alike.
Build BossBuild(const std::string& name) {
    static const char* kColors[] = {"#7b2d26", "#3d5a3c", "#5b3a7a", "#8a6d1f", "#2f4f6f",
                                    "#6d2f4f", "#4f4f4f", "#8b4513", "#205050"};
    // Skips the first five characters and reads the digits after them, so a name needs a prefix of
    // exactly that length. atoi gives 0 when no digits follow.
    int n = std::atoi(name.c_str() + 5);
    Build b;
    b.height = 1.0f + 0.06f * float(n % 5);
    b.girth = 1.0f + 0.25f * float((n / 2) % 4);
    b.shoulder = 1.0f + 0.15f * float(n % 3);
    b.head = 0.85f + 0.1f * float((n * 7) % 4);
    b.limbMat = "Material/Man/" + name;
    b.headMat = "Material/Man/" + name + "_Head";
    (void)kColors;
    return b;
}

}  // namespace

void WriteFighters(const Writer& write) {
    std::set<std::string> bosses;
    for (auto& [id, r] : game::Level_Config::GetAll()) bosses.insert(r.BossPerfab);
    for (auto& [id, r] : game::Boss_Config::GetAll()) bosses.insert(r.BossPerfab);

    static const char* kColors[] = {"#7b2d26", "#3d5a3c", "#5b3a7a", "#8a6d1f", "#2f4f6f",
                                    "#6d2f4f", "#4f4f4f", "#8b4513", "#205050", "#6f3f1f"};
    for (const std::string& name : bosses) {
        int n = std::atoi(name.c_str() + 5);
        Build b = BossBuild(name);
        write("Material/Man/" + name, {{"shader", "Standard"}, {"color", kColors[n % 10]}});
        write("Material/Man/" + name + "_Head",
              {{"shader", "Standard"}, {"color", kColors[(n + 3) % 10]}});
        write("Prefabs/Man/" + name, Fighter(name, b, "Anim/Boss/" + name));
        const float hy = (0.9f + 0.02f) * b.height;
        write("Anim/Boss/" + name + "_idel", Idle(hy, 4));
        write("Anim/Boss/" + name + "_run", Run(hy));
        write("Anim/Boss/" + name + "_diestar", Stagger(hy));
        write("Anim/Boss/" + name + "_fall", FallBack(0.6f, hy, 0, -70, hy));
        write("Anim/Boss/" + name + "_down", FallBack(0.5f, hy, -70, -90, 0.25f * b.girth));
        write("Anim/Boss/" + name + "_stand", Idle(hy, 2));
        // Heavier bosses swing slower.
        float sw = 0.5f + 0.05f * float(n % 4);
        write("Anim/Boss/" + name + "_attack", Slash(sw));
        write("Anim/Boss/" + name + "_hit", Flinch(hy));
        const std::string p = "Anim/Boss/" + name;
        write(p, {{"defaultState", "idel"},
                  {"states",
                   J::array({State("idel", p + "_idel"), State("Attack_danji", p + "_attack"),
                             State("hit", p + "_hit"), State("Run_Uneqip", p + "_run"),
                             State("diestar", p + "_diestar"), State("Falling_Back", p + "_fall"),
                             State("Falling_Back_Down", p + "_down"),
                             State("Standing_Idle", p + "_stand")})}});
    }

    Build man;
    man.limbMat = "Material/Man/Player";
    man.headMat = "Material/Man/PlayerHead";
    write("Material/Man/PlayerHead", {{"shader", "Standard"}, {"color", "#f0c8a0"}});
    write("Prefabs/Man/man", Fighter("man", man, "Anim/Man/man"));
    const float hy = 0.92f;
    write("Anim/Man/idel", Idle(hy, 4));
    write("Anim/Man/Attack_danji", Slash(kSingleCut));
    write("Anim/Man/Attack_lianji", DoubleSlash());
    write("Anim/Man/Attack_zhici", Thrust());
    write("Anim/Man/hit", Flinch(hy));
    write("Anim/Man/Run_Uneqip", Run(hy));
    write("Anim/Man/Dead_02", FallBack(1.0f, hy, 0, -90, 0.22f));
    write(
        "Anim/Man/man",
        {{"defaultState", "idel"},
         {"states",
          J::array({State("idel", "Anim/Man/idel"), State("Attack_danji", "Anim/Man/Attack_danji"),
                    State("Attack_lianji", "Anim/Man/Attack_lianji"),
                    State("Attack_zhici", "Anim/Man/Attack_zhici"), State("hit", "Anim/Man/hit"),
                    State("Run_Uneqip", "Anim/Man/Run_Uneqip"),
                    State("Dead_02", "Anim/Man/Dead_02")})}});
}

void WriteFightAssets(const Writer& write) {
    write("Material/Stickman-diren", {{"shader", "Standard"}, {"color", "#2b2b33"}});
    // The track lights from a pale gold to a deep red as the boss flies further.
    for (int k = 0; k < 30; ++k) {
        float t = float(k) / 29.0f;
        int r = 255, g = int(std::lround(220 - 170 * t)), b = int(std::lround(90 - 60 * t));
        char c[8];
        std::snprintf(c, sizeof c, "#%02x%02x%02x", r, g, b);
        write("Material/Jiesuan/y" + std::to_string(k), {{"shader", "Standard"}, {"color", c}});
    }
    write("Material/Jiesuan/y", {{"shader", "Standard"}, {"color", "#ffdc5a"}});
    // The arena stands on grass: ground the eye never takes for the sky.
    write("Material/Fight/Ground", {{"shader", "Standard"}, {"color", "#6f9a4a"}});
    write("Material/Fight/Soil", {{"shader", "Standard"}, {"color", "#7a5a3a"}});
    write("Material/Fight/Kerb", {{"shader", "Standard"}, {"color", "#4a3a2e"}});
    J flash = Spark("#fff6c8", 40, 4.0f, 0.25f, 0.6f);
    flash["shape"] = "Sphere";
    write("Fx/hecheng", {{"name", "hecheng"}, {"components", J::array({flash})}});
}

namespace {

// The top of a gallery pedestal above its centre (a cylinder 0.6 high).
constexpr float kPedestalTop = 0.3f;

// The fighters' spots, the player's place during the staging, the sword parts' points and
// the gallery's line, in the arena's coordinates. The fighters stand close, the boss a step
// further off, so a tight frame holds both at once on the narrowest screen.
const float kIdel[3] = {-0.35f, 0, -0.5f};
const float kBoss[3] = {0.45f, 0, 1.1f};
const float kPeople[3] = {-2.2f, 0, -3.0f};
constexpr float kGalleryX = 6.5f;  // right of the track, out of every fight frame

// UI units (1080 x 1920 design) the HUD keeps: the home bar's balances and title at the top;
// in the fight also the boss's panel below them and the player's panel at the bottom.
constexpr float kTitleReserve = 300, kFightTop = 426, kFightBottom = 236;

// The fight cameras look down on the arena (so the ground and the track lie flat under the
// fighters), the sword view less steeply. Each frames a box (FightFraming): the sword view
// and the run's view a box of the world, the fight and flight views one round the boss.
constexpr float kFightTilt = 20.0f, kSwordTilt = 12.0f;

J Framing(J boxMin, J boxMax, float top, float bottom) {
    return J{{"type", "FightFraming"},
             {"boxMin", boxMin},
             {"boxMax", boxMax},
             {"reserveTop", top},
             {"reserveBottom", bottom}};
}

void FrameFightCameras(J& node, float x) {
    if (node.is_object()) {
        const std::string n = node.value("name", "");
        J framing;
        float tilt = kFightTilt;
        if (n == "CM1") {
            // The boxes moved aside, the two parts above them, both fighters below.
            framing =
                Framing(V(x - 3.7f, -0.1f, -3.2f), V(x + 3.7f, 6.8f, 7.6f), kTitleReserve, 40);
            // Far enough back that on a tall screen the bottom of the view still looks down
            // onto the ground, not from under it.
            framing["distance"] = 40;
            tilt = kSwordTilt;
        } else if (n == "CM3") {
            // The run from the staging place to the spot, and the boss.
            framing =
                Framing(V(x + kPeople[0] - 0.6f, 0, kPeople[2] - 0.4f),
                        V(x + kBoss[0] + 0.7f, 2.45f, kBoss[2] + 0.3f), kFightTop, kFightBottom);
        } else if (n == "CM5") {
            // Both fighters, round the boss it follows.
            // Half-widths: the player's open arm, the boss's broader shoulders and hand.
            framing = Framing(V(kIdel[0] - kBoss[0] - 0.6f, 0, kIdel[2] - kBoss[2] - 0.3f),
                              V(0.7f, 2.45f, 0.3f), kFightTop, kFightBottom);
        } else if (n == "CM6") {
            // The flying boss and the track round it, its whole width: the tiles it has lit
            // behind it and a few ahead.
            framing = Framing(V(-kBoss[0] - 1.45f, 0, -4.5f), V(-kBoss[0] + 1.45f, 2.4f, 2.0f),
                              kFightTop, kFightBottom);
        }
        if (n == "CM4") node["rotation"] = V(kFightTilt, 0, 0);
        if (!framing.is_null() && node.contains("components")) {
            node["rotation"] = V(tilt, 0, 0);
            J comps = J::array();
            for (J& c : node["components"]) {
                if (c.value("type", "") == "VirtualCamera") c.erase("followOffset");
                // The knock-back flight lasts a few tenths of a second: a long blend from the
                // fight view (frozen where it was) would lose the boss off the top.
                if (c.value("type", "") == "VirtualCamera" && n == "CM6") c["blendInTime"] = 0.1f;
                if (c.value("type", "") != "FightFraming") comps.push_back(c);
                if (c.value("type", "") == "VirtualCamera") comps.push_back(framing);
            }
            node["components"] = comps;
            return;
        }
        for (auto& [k, v] : node.items()) FrameFightCameras(v, x);
    } else if (node.is_array()) {
        for (J& v : node) FrameFightCameras(v, x);
    }
}
}  // namespace

void LayFightArena(J& objects, float x) {
    FrameFightCameras(objects, x);
    // The staging's places in the sword camera's view: the boxes go behind the fighters, the
    // blade and hilt stand above them on either side of where they merge.
    for (J& o : objects) {
        if (o.value("name", "") != "Position") continue;
        for (J& c : o["children"]) {
            const std::string n = c.value("name", "");
            if (n == "NPoint") c["position"] = V(0, 0.3f, 7.0f);
            if (n == "Js_Point") c["position"] = V(1.2f, 4.2f, -3.0f);
            if (n == "Jb_Point") c["position"] = V(-3.0f, 4.2f, -3.0f);
        }
    }
    for (J& o : objects) {
        // The gallery bosses are placed 5 up and 1 to the left of their pedestal's centre:
        // their parent makes up for it, so they stand on the pedestal's top.
        if (o.value("name", "") == "IdelBoss") o["position"] = V(1.0f, kPedestalTop - 5.0f, 0);
        if (o.value("name", "") != "Fight") continue;
        J kids = J::array();
        for (J& c : o["children"]) {
            const std::string n = c.value("name", "");
            if (n == "Floor") {
                // Grass under the fighters, the whole track and the gallery. The cameras stand
                // lower than half their view, so the bottom of the screen looks from under the
                // ground: those rays meet a wall of soil beyond the track's end.
                c["position"] = V(0, 0, 15.0f);
                c["components"] = J::array({Mesh("Plane", {{"size", J::array({60, 100})}}),
                                            Renderer("Material/Fight/Ground")});
                c["children"] =
                    J::array({J{{"name", "Soil"},
                                {"position", V(0, -40.0f, 50.5f)},
                                {"components", J::array({Mesh("Box", {{"size", V(60, 80, 1)}}),
                                                         Renderer("Material/Fight/Soil")})}}});
            }
            if (n == "Boss") c["position"] = V(kBoss[0], kBoss[1], kBoss[2]);
            if (n == "Dizuo") {
                // The boss gallery stands along the right of the track, facing it.
                for (size_t i = 0; i < c["children"].size(); ++i) {
                    c["children"][i]["position"] = V(kGalleryX, 0, 6.0f + 3.5f * float(i));
                    c["children"][i]["rotation"] = V(0, -90, 0);
                }
            }
            if (n == "People") c["position"] = V(kPeople[0], kPeople[1], kPeople[2]);
            if (n == "jiesuan") {
                // Along +z behind the boss, the tile of the furthest flight last.
                J tiles = J::array();
                for (int k = 0; k < 30; ++k) {
                    J tile = c["children"][size_t(k)];
                    tile["position"] = V(0, 0.01f, 5.0f + 1.2f * float(k));
                    tile["components"][0] = Mesh("Box", {{"size", V(2.4f, 0.1f, 1.1f)}});
                    J label = tile["children"][0];
                    label["position"] = V(0, 0.07f, 0);
                    label["rotation"] = V(90, 0, 0);
                    // Dark numbers: white ones vanished on the pale tiles.
                    label["components"][0]["color"] = "#4a3420";
                    tile["children"] = J::array(
                        {label,
                         J{{"name", "Fx"},
                           {"position", V(0, 0.3f, 0)},
                           {"components", J::array({Spark("#ffe070", 30, 3, 0.2f, 0.8f)})}}});
                    tiles.push_back(tile);
                }
                c["children"] = tiles;
            }
            kids.push_back(c);
        }
        // The track's bed and kerbs: the joints between the tiles show soil, not grass, and a
        // dark edge runs along both sides, so it reads as one track laid on the ground.
        const float trackFrom = 5.0f - 0.6f, trackTo = 5.0f + 1.2f * 29.0f + 0.6f;
        const float trackMid = (trackFrom + trackTo) * 0.5f, trackLen = trackTo - trackFrom;
        J bed =
            J::array({J{{"name", "Bed"},
                        {"components", J::array({Mesh("Box", {{"size", V(2.6f, 0.02f, trackLen)}}),
                                                 Renderer("Material/Fight/Soil")})}}});
        for (float side : {-1.0f, 1.0f})
            bed.push_back(
                J{{"name", "Kerb"},
                  {"position", V(side * 1.32f, 0.04f, 0)},
                  {"components", J::array({Mesh("Box", {{"size", V(0.16f, 0.1f, trackLen)}}),
                                           Renderer("Material/Fight/Kerb")})}});
        kids.push_back(J{{"name", "TrackBed"}, {"position", V(0, 0, trackMid)}, {"children", bed}});
        kids.push_back(J{{"name", "Idel"}, {"position", V(kIdel[0], kIdel[1], kIdel[2])}});
        o["children"] = kids;
    }
}

namespace {

// Every part name of one slot in the order of its richness: the part each grade shows, grade
// by grade, then the bosses' parts in the order the bosses come, then any number left of
// 1..27. A later part is longer, broader and richer.
std::vector<std::string> PartOrder(game::SwordSlot slot) {
    const auto& table = game::Update_Config::GetAll();
    std::vector<std::string> order;
    // Skips empty names and names already listed. The first mention decides a part's place, so a
    // part that both a grade and a boss use keeps the grade's.
    auto add = [&](const std::string& name) {
        if (!name.empty() && std::find(order.begin(), order.end(), name) == order.end())
            order.push_back(name);
    };
    for (int g = 1; g <= int(table.size()); ++g) add(game::SwordPartName(table, slot, g));
    const bool blade = slot == game::SwordSlot::Blade;
    for (int i = 1; i <= int(game::Boss_Config::GetAll().size()); ++i) {
        // Looks rows up by number instead of walking the table, so the order is numeric. The ids
        // have to run from "1" to the row count without a gap.
        const auto* row = game::Boss_Config::Get(std::to_string(i));
        add(blade ? row->SwordPerfab_1 : row->Perfab_2);
    }
    // Guarantees at least 27 names even when the tables add none, so WriteSwords can divide by the
    // count less one without meeting zero.
    for (int n = 1; n <= 27; ++n) add((blade ? "JS_" : "JB_") + std::to_string(n));
    return order;
}

// Takes channels from 0 to 1 and clamps them first, so each one fits in two digits: 0.5 becomes 80
// and anything above 1 becomes ff.
std::string Hex(float r, float g, float b) {
    char c[8];
    auto u = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    std::snprintf(c, sizeof c, "#%02x%02x%02x", u(r), u(g), u(b));
    return c;
}

// From plain steel through bright steel and gold to glowing crystal.
std::string BladeColor(float t) {
    // The bands meet in jumps, not blends, so a blade is clearly steel, gold or crystal. With 27
    // parts, indices 0 to 9 are steel, 10 to 18 gold and the rest crystal. Within a band the
    // colour drifts slightly, so neighbours still differ.
    if (t < 0.35f) return Hex(0.70f + 0.3f * t, 0.74f + 0.3f * t, 0.80f + 0.3f * t);
    if (t < 0.7f) return Hex(0.95f, 0.80f - 0.2f * (t - 0.35f), 0.35f);
    return Hex(0.55f - 0.4f * (t - 0.7f), 0.85f, 1.0f);
}

}  // namespace

void WriteSwords(const Writer& write) {
    const std::vector<std::string> blades = PartOrder(game::SwordSlot::Blade);
    const std::vector<std::string> hilts = PartOrder(game::SwordSlot::Hilt);
    for (size_t i = 0; i < blades.size(); ++i) {
        // t runs from 0 (plain) to 1 (the richest); r counts the same steps in 27ths, the
        // scale the looks were first drawn at.
        const float t = float(i) / float(blades.size() - 1), r = 26.0f * t;
        // More parts make finer steps over the same range: with 27 names r goes up by about 1 per
        // part, with 53 by about a half. The last part always has r = 26.
        const std::string& js = blades[i];
        const std::string bladeMat = "Material/Sword/" + js;
        const std::string trimMat = "Material/Sword/" + js + "_Trim";
        write(bladeMat, {{"shader", "Standard"}, {"color", BladeColor(t)}});
        // The same formula as the hilts' main colour, while the hilts' trim uses BladeColor. A
        // blade and a hilt at the same t therefore share their two colours, swapped.
        write(trimMat, {{"shader", "Standard"},
                        {"color", Hex(0.45f + 0.4f * t, 0.30f + 0.35f * t, 0.15f + 0.2f * t)}});
        // From the first blade to the last, the length grows from 1.1 to 2.4 and the width from
        // 0.1 to 0.23. The decorations below are sized from these, so they grow along.
        const float len = 1.1f + 0.05f * r, w = 0.1f + 0.005f * r;
        J kids = J::array();
        // The nine effects come before any decoration, so they are children 0 to 8 on every blade
        // however rich it is. All start inactive, and a blade shows none until one is switched on.
        for (int e = 1; e <= 9; ++e) {
            J fx = Spark("#80e0ff", 0, 0.2f, 0.15f + 0.005f * r, 0.6f);
            fx["loop"] = true;
            fx["playOnAwake"] = true;
            // A steady stream in place of a burst, from 12 up to 38 for the richest blade; this is
            // why the count is 0 and "bursts" is removed.
            fx["rateOverTime"] = 12 + int(r);
            fx.erase("bursts");
            kids.push_back(J{{"name", "Effect" + std::to_string(e)},
                             {"active", false},
                             {"components", J::array({fx})}});
        }
        // Richer blades: a fuller, then a glowing tip, then edge spikes.
        if (r >= 5)
            kids.push_back(
                J{{"name", "Fuller"},
                  {"position", V(0, 0, -0.025f)},
                  {"components", J::array({Mesh("Box", {{"size", V(w * 0.3f, len * 0.8f, 0.01f)}}),
                                           Renderer(trimMat)})}});
        // A square turned by 45 degrees, half of it above the blade's end, forms the point. Its
        // diagonal is 0.7w times 1.414, about 0.99w, so it is as wide as the blade.
        if (r >= 11)
            kids.push_back(
                J{{"name", "Tip"},
                  {"position", V(0, len * 0.5f, 0)},
                  {"rotation", V(0, 0, 45)},
                  {"components", J::array({Mesh("Box", {{"size", V(w * 0.7f, w * 0.7f, 0.05f)}}),
                                           Renderer(bladeMat)})}});
        // Pairs of spikes, one on each edge. The division is on whole numbers, so a pair is added
        // for every 3 steps: 2 pairs at r = 17, 3 at 20 and 5 at 26. They start 0.2 of the length
        // below the middle and follow every 0.18 of it.
        if (r >= 17)
            for (int k = 0; k < 2 + int(r - 17) / 3; ++k)
                for (float side : {-1.0f, 1.0f})
                    kids.push_back(
                        J{{"name", "Spike"},
                          {"position",
                           V(side * w * 0.6f, len * (0.1f + 0.18f * float(k)) - len * 0.3f, 0)},
                          {"rotation", V(0, 0, side * -35)},
                          {"components",
                           J::array({Mesh("Box", {{"size", V(w * 0.5f, w * 0.9f, 0.03f)}}),
                                     Renderer(bladeMat)})}});
        // The box is centred on its own origin, so lifting it by half its length plus 0.15 puts
        // the lower end at 0.15 for blades of every length. That leaves room for the hilt's guard
        // around 0.
        write("Prefabs/Sword/" + js,
              {{"name", js},
               {"components",
                J::array({Mesh("Box", {{"size", V(w, len, 0.04f)}}), Renderer(bladeMat)})},
               {"position", V(0, len * 0.5f + 0.15f, 0)},
               {"children", kids}});
    }
    for (size_t i = 0; i < hilts.size(); ++i) {
        const float t = float(i) / float(hilts.size() - 1), r = 26.0f * t;
        const std::string& jb = hilts[i];
        const std::string hiltMat = "Material/Sword/" + jb;
        const std::string trimMat = "Material/Sword/" + jb + "_Trim";
        write(hiltMat, {{"shader", "Standard"},
                        {"color", Hex(0.45f + 0.4f * t, 0.30f + 0.35f * t, 0.15f + 0.2f * t)}});
        write(trimMat, {{"shader", "Standard"}, {"color", BladeColor(t)}});
        const float guard = 0.36f + 0.015f * r;
        // The grip is centred at -0.2, so it grows both ways: its lower end is at -0.35 - 0.0025r.
        J hk =
            J::array({J{{"name", "Grip"},
                        {"position", V(0, -0.2f, 0)},
                        {"components", J::array({Mesh("Cylinder", {{"radius", 0.045f + 0.001f * r},
                                                                   {"height", 0.3f + 0.005f * r}}),
                                                 Renderer(hiltMat)})}}});
        // The centre stays 0.03 below the grip's lower end for every r, because both move down by
        // 0.0025r. Change the grip's height and this has to follow.
        if (r >= 4)
            hk.push_back(J{
                {"name", "Pommel"},
                {"position", V(0, -0.38f - 0.0025f * r, 0)},
                {"components",
                 J::array({Mesh("Sphere", {{"radius", 0.05f + 0.002f * r}}), Renderer(trimMat)})}});
        // Half the guard's width to each side, so the balls cap its ends at any size.
        if (r >= 9)
            for (float side : {-1.0f, 1.0f})
                hk.push_back(
                    J{{"name", "GuardEnd"},
                      {"position", V(side * guard * 0.5f, 0.03f, 0)},
                      {"components", J::array({Mesh("Sphere", {{"radius", 0.05f + 0.002f * r}}),
                                               Renderer(trimMat)})}});
        // Set forward on the negative z side, the side the blade's fuller is on, so it stands out
        // from the 0.1 deep guard. The remainder comes before the addition, so the material number
        // stays within 1 to 9: r = 15 gives 1 + 6 = 7.
        if (r >= 15)
            hk.push_back(
                J{{"name", "Gem"},
                  {"position", V(0, 0, -0.06f)},
                  {"components", J::array({Mesh("Sphere", {{"radius", 0.04f + 0.001f * r}}),
                                           Renderer("Material/EffectSword/Effect" +
                                                    std::to_string(1 + int(r) % 9))})}});
        // The root is the guard itself, centred at the origin, with grip, pommel and gem placed
        // relative to it.
        write("Prefabs/Sword/" + jb,
              {{"name", jb},
               {"components", J::array({Mesh("Box", {{"size", V(guard, 0.08f + 0.002f * r, 0.1f)}}),
                                        Renderer(hiltMat)})},
               {"children", hk}});
    }
}

}  // namespace fightgen
