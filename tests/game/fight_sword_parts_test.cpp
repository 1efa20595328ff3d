// The sword parts grade by grade: every grade of the upgrade table shows its own blade and hilt,
// never smaller or plainer than a lower grade's, with the glow children every blade carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/material.h"
#include "engine/core/resources.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/content/update_config.h"
#include "game/fight/sword_parts.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace {

// What the eye compares: the part's main size, how many pieces it has, and its exact make-up.
struct Look {
    float size = 0;
    int pieces = 0;
    std::string makeUp;
};

Look LookOf(engine::GameObject* g) {
    Look l;
    if (auto* mf = g->GetComponent<engine::MeshFilter>(); mf && mf->mesh()) {
        auto e = mf->mesh()->bounds().extents;
        l.size = 2 * std::max({e.x, e.y, e.z});
    }
    std::vector<engine::Transform*> stack{g->transform()};
    while (!stack.empty()) {
        engine::Transform* c = stack.back();
        stack.pop_back();
        if (auto* r = c->gameObject()->GetComponent<engine::Renderer>()) {
            ++l.pieces;
            if (r->sharedMaterial()) l.makeUp += r->sharedMaterial()->name;
        }
        if (auto* mf = c->gameObject()->GetComponent<engine::MeshFilter>(); mf && mf->mesh()) {
            auto e = mf->mesh()->bounds().extents;
            l.makeUp += ":" + std::to_string(e.x) + "," + std::to_string(e.y) + ";";
        }
        for (int i = 0; i < c->childCount(); ++i) stack.push_back(c->GetChild(i));
    }
    return l;
}

class SwordParts : public test::GameFixture {};

TEST_F(SwordParts, EveryGradeShowsItsOwnPartNeverSmallerOrPlainerThanALowerGrades) {
    const auto& table = Update_Config::GetAll();
    ASSERT_EQ(table.size(), 50u);
    for (SwordSlot slot : {SwordSlot::Blade, SwordSlot::Hilt}) {
        const bool blade = slot == SwordSlot::Blade;
        const char* kind = blade ? "blade" : "hilt";
        std::map<std::string, int> seen;  // make-up -> grade
        Look last;
        for (int g = 1; g <= 50; ++g) {
            const std::string name = SwordPartName(table, slot, g);
            SCOPED_TRACE(std::string(kind) + " of grade " + std::to_string(g) + ": " + name);
            EXPECT_EQ(name.rfind(blade ? "JS_" : "JB_", 0), 0u);
            engine::GameObject* t = engine::Resources::LoadTemplate("Prefabs/Sword/" + name);
            ASSERT_TRUE(t);
            if (blade)
                for (int e = 1; e <= 9; ++e) {
                    engine::Transform* fx = t->transform()->Find("Effect" + std::to_string(e));
                    EXPECT_TRUE(fx && fx->gameObject()->GetComponent<engine::ParticleSystem>())
                        << "Effect" << e;
                }
            Look l = LookOf(t);
            EXPECT_GT(l.size, last.size);
            EXPECT_GE(l.pieces, last.pieces);
            auto [at, fresh] = seen.emplace(l.makeUp, g);
            EXPECT_TRUE(fresh) << "looks like grade " << at->second;
            last = l;
        }
    }
}

// The first rows show the table's own parts; a grade that repeats an earlier grade's part
// shows that part's variant for the grade, and the hilt slot shows a hilt throughout.
TEST_F(SwordParts, TheTablesNamesWithAVariantWhereAGradeRepeatsAPart) {
    const auto& table = Update_Config::GetAll();
    struct Row {
        int grade;
        const char* blade;
        const char* hilt;
    } rows[] = {
        {1, "JS_21", "JB_21"},        {2, "JS_14", "JB_14"},      {14, "JS_19", "JB_19"},
        {19, "JS_19_19", "JB_19_19"}, {23, "JS_1", "JB_1"},       {24, "JS_21_24", "JB_21_24"},
        {50, "JS_1_50", "JB_1_50"},   {51, "JS_1_50", "JB_1_50"}, {0, "JS_21", "JB_21"}};
    for (const Row& r : rows) {
        EXPECT_EQ(SwordPartName(table, SwordSlot::Blade, r.grade), r.blade) << r.grade;
        EXPECT_EQ(SwordPartName(table, SwordSlot::Hilt, r.grade), r.hilt) << r.grade;
    }
    EXPECT_EQ(SwordPartName({}, SwordSlot::Blade, 1), "");
}

}  // namespace
