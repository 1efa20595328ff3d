/*
 * Follows a script's field table from ScriptFields() through game::RegisterScript into the
 * ComponentRegistry, where the tests read it back. TableScript declares a table and BareScript has
 * none; FieldNames turns a registered type's fields into a list of names to compare. The registry
 * finds a type only after its registration, so each test registers its script or calls InstallGame
 * first.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/core/script_registration.h"
#include "game/install.h"

using namespace engine;

namespace {

class TableScript : public Script {
  public:
    ENGINE_COMPONENT(TableScript)
    float speed = 1;
    int count = 2;
    std::string label;
    static auto ScriptFields() {
        using Self = TableScript;
        // The tuple's order is the order in which the registry lists the fields, so moving an
        // entry changes the expected name list.
        return std::tuple{GAME_FIELD(speed), GAME_FIELD(count), GAME_FIELD(label)};
    }
};

class BareScript : public Script {
  public:
    ENGINE_COMPONENT(BareScript)
    int hidden = 5;
};

std::vector<std::string> FieldNames(const char* type) {
    std::vector<std::string> names;
    // An unknown type gives the same empty list as a type without fields, so a test that expects
    // no fields also checks that Find returns non-null.
    if (const ComponentType* t = ComponentRegistry::Get().Find(type))
        for (const FieldInfo& f : t->fields) names.push_back(f.name);
    return names;
}

// A table names each field once, by the member's own name, and a template sets it through it.
TEST(ScriptFields, TheTableNamesAndSetsEveryField) {
    game::RegisterScript<TableScript>("TableScript");
    EXPECT_EQ(FieldNames("TableScript"), (std::vector<std::string>{"speed", "count", "label"}));
    Engine e;
    auto* g = GameObject::Create("Holder");
    const ComponentType* type = ComponentRegistry::Get().Find("TableScript");
    ASSERT_NE(type, nullptr);
    // The cast relies on this name being registered for TableScript above; with another class
    // under it, the member access below would be undefined behaviour.
    auto* s = static_cast<TableScript*>(type->add(*g));
    FieldContext ctx;
    Json j = {{"type", "TableScript"}, {"speed", 2.5}, {"count", 7}, {"label", "door"}};
    EXPECT_TRUE(ComponentRegistry::Get().ReadFields(*type, *s, j, ctx));
    EXPECT_EQ(s->speed, 2.5f);
    EXPECT_EQ(s->count, 7);
    EXPECT_EQ(s->label, "door");
}

TEST(ScriptFields, AScriptWithoutATableHasNoFields) {
    game::RegisterScript<BareScript>("BareScript");
    ASSERT_NE(ComponentRegistry::Get().Find("BareScript"), nullptr);
    EXPECT_TRUE(FieldNames("BareScript").empty());
}

// The game's own scripts come with their tables (a sample of each folder's).
TEST(ScriptFields, TheGameRegistersItsScriptsWithTheirTables) {
    game::InstallGame();
    EXPECT_EQ(FieldNames("Sponge"),
              (std::vector<std::string>{"MaxScale", "AddScale", "TargetCount"}));
    EXPECT_EQ(FieldNames("BoxEntity"),
              (std::vector<std::string>{"BoxType", "power", "targetNum2"}));
    EXPECT_EQ(FieldNames("UmengSDK"), (std::vector<std::string>{"nativeClass"}));
    EXPECT_EQ(FieldNames("DrawLine").size(), 9u);
    EXPECT_TRUE(FieldNames("PlayerEntity").empty());
    EXPECT_NE(ComponentRegistry::Get().Find("PlayerEntity"), nullptr);
}

}  // namespace
