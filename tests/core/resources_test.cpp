/*
 * Checks how JSON files under a resource root become templates and scenes, and what the loader
 * does with bad input. Tests on the ResourcesTest fixture start from the fixture folder's files,
 * while the malformed cases write their own files through ScratchRoot. Components are built by
 * type name, so Counter must be registered before a file that uses it is loaded. The resource root
 * outlives a single test, so both helpers set it back to the asset folder when they finish.
 * Log::ProblemCount is a running total, so tests compare it before and after a call.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/core.h"

using namespace engine;

namespace {

// The component that the JSON files name. It covers a number, a string, one reference and a list
// of references, the kinds of field the loader has to fill in.
class Counter : public Script {
  public:
    ENGINE_COMPONENT(Counter)
    int count = 0;
    std::string label;
    Handle<Transform> target;
    std::vector<Handle<Transform>> targets;
};

// The Engine member is built before SetUp and destroyed after TearDown, so it exists during both
// calls.
class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Resources::SetRoot(std::filesystem::path(LINESWORD_FIXTURE_DIR) / "core/Resources");
        // The strings are the type and field names looked up in the JSON, so they must match the
        // fixture files even if the C++ members are renamed.
        ComponentRegistry::Get()
            .Register<Counter>("Counter")
            .Field("count", &Counter::count)
            .Field("label", &Counter::label)
            .Field("target", &Counter::target)
            .Field("targets", &Counter::targets);
    }
    void TearDown() override {
        Resources::SetRoot(std::filesystem::path(LINESWORD_ASSET_DIR) / "Resources");
    }
    Engine engine;
};

TEST_F(ResourcesTest, TemplateLoadsOutsideSceneAndInstantiates) {
    // The values expected below, such as count 3 and layer 10, come from this prefab's JSON file
    // and have to change with it.
    GameObject* tmpl = Resources::LoadTemplate("Prefabs/Gate");
    ASSERT_TRUE(tmpl);
    EXPECT_TRUE(tmpl->isTemplate());
    EXPECT_FALSE(tmpl->activeInHierarchy());
    EXPECT_EQ(GameObject::Find("Gate"), nullptr);              // not in the scene
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Gate"), tmpl);  // cached

    GameObject* g = Instantiate(tmpl);
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->isTemplate());
    EXPECT_EQ(g->tag(), "NoLine");
    EXPECT_EQ(g->layer(), 10);
    EXPECT_EQ(g->transform()->localPosition(), Vec3(0, 1, 0));
    auto* c = g->GetComponent<Counter>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->count, 3);
    EXPECT_EQ(c->label, "gate");
    Transform* hinge = g->transform()->Find("Door/Hinge");
    ASSERT_TRUE(hinge);
    EXPECT_EQ(c->target.Get(), hinge);  // reference remapped into the copy
    // A list of references resolves each element to its own object.
    ASSERT_EQ(c->targets.size(), 2u);
    // The first entry is Door and the second is Hinge below it, which shows that entries are
    // resolved one by one and stay in order. Door is inactive, and references still reach it and
    // its child.
    EXPECT_EQ(c->targets[0].Get(), hinge->parent());
    EXPECT_EQ(c->targets[1].Get(), hinge);
    EXPECT_FALSE(hinge->parent()->gameObject()->activeSelf());
    EXPECT_NEAR(hinge->localEulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(ResourcesTest, BadFilesGiveNullAndALogLine) {
    struct Row {
        const char* path;
    } rows[] = {{"Prefabs/Broken"}, {"Prefabs/Missing"}, {"../../etc/passwd"}, {"/etc/passwd"}};
    // Each path has to raise the problem count, but by how much is left open, so a loader that
    // logs more than one line per failure still passes.
    for (auto& r : rows) {
        int before = Log::ProblemCount();
        EXPECT_EQ(Resources::LoadTemplate(r.path), nullptr) << r.path;
        EXPECT_GT(Log::ProblemCount(), before) << r.path;
    }
}

// A resource root of its own in the temp dir, with the files a test writes.
class ScratchRoot {
  public:
    ScratchRoot() {
        // The process id keeps test processes running side by side apart, and the counter keeps
        // roots within one process apart. The first folder name ends in the process id and _1.
        static int n = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("linesword_scratch_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
        std::filesystem::create_directories(dir_);
        Resources::SetRoot(dir_);
    }
    // Puts back the asset folder, not whichever root was set before, and does so before the files
    // are deleted.
    ~ScratchRoot() {
        Resources::SetRoot(std::filesystem::path(LINESWORD_ASSET_DIR) / "Resources");
        std::filesystem::remove_all(dir_);
    }
    // Takes the path as the loader does, without its extension: "Prefabs/Bad" is written to
    // Prefabs/Bad.json below the root. The temporary stream closes at the end of its statement, so
    // the text is on disk when the loader reads it.
    void Write(const std::string& path, const std::string& text) const {
        auto file = dir_ / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

  private:
    std::filesystem::path dir_;
};

// Malformed pieces of a template or scene: no exception leaves the loader, the bad piece gets
// one log line and is left out, and the rest loads.
TEST(ResourcesMalformed, PiecesAreLoggedAndLeftOut) {
    // This test does not use the fixture, so it registers Counter itself, with the one field its
    // rows need.
    ComponentRegistry::Get().Register<Counter>("Counter").Field("count", &Counter::count);
    // A value of the wrong type costs only that value: a bad name falls back to "GameObject" and a
    // bad enabled flag stays true. A number beyond the range of a double, such as 1e999, spoils
    // the whole file, so the template is null or the scene stays empty. The template that includes
    // itself loses only that child, which leaves B at index 0. The integer 4294967296 is 2^32 and
    // would become 0 if cut to 32 bits, yet it must read as active and log nothing.
    struct Row {
        const char* name;
        const char* json;  // written as Prefabs/Bad (or Scenes/Bad for a scene)
        bool scene;
        int problems;                            // log lines at warn level or above
        std::function<void(GameObject*)> check;  // the template root, or null for a scene
    } rows[] = {
        {"NameNotAString", R"({"name": 5, "components": [{"type": "Counter", "count": 2}]})", false,
         1,
         [](GameObject* g) {
             ASSERT_TRUE(g);
             EXPECT_EQ(g->name(), "GameObject");
             ASSERT_TRUE(g->GetComponent<Counter>());
             EXPECT_EQ(g->GetComponent<Counter>()->count, 2);
         }},
        {"ChildNameNotAString", R"({"name": "P", "children": [{"name": [1]}, {"name": "B"}]})",
         false, 1,
         [](GameObject* g) {
             ASSERT_TRUE(g);
             ASSERT_EQ(g->transform()->childCount(), 2);
             EXPECT_EQ(g->transform()->GetChild(0)->gameObject()->name(), "GameObject");
             EXPECT_EQ(g->transform()->GetChild(1)->gameObject()->name(), "B");
         }},
        {"NumberTooLargeForJson", R"({"name": "P", "position": [1e999, 0, 0]})", false, 1,
         [](GameObject* g) { EXPECT_EQ(g, nullptr); }},
        {"TemplateThatIncludesItself",
         R"({"name": "P", "children": [{"template": "Prefabs/Bad"}, {"name": "B"}]})", false, 1,
         [](GameObject* g) {
             ASSERT_TRUE(g);
             ASSERT_EQ(g->transform()->childCount(), 1);
             EXPECT_EQ(g->transform()->GetChild(0)->gameObject()->name(), "B");
         }},
        {"EnabledNotABool",
         R"({"name": "P", "components": [{"type": "Counter", "enabled": "no", "count": 1}]})",
         false, 1,
         [](GameObject* g) {
             ASSERT_TRUE(g && g->GetComponent<Counter>());
             EXPECT_TRUE(g->GetComponent<Counter>()->enabled());
             EXPECT_EQ(g->GetComponent<Counter>()->count, 1);
         }},
        {"ActiveFromAnIntegerPastInt", R"({"name": "P", "active": 4294967296})", false, 0,
         [](GameObject* g) {
             ASSERT_TRUE(g);
             EXPECT_TRUE(g->activeSelf());
         }},
        {"SceneObjectNameNotAString", R"({"objects": [{"name": 5}, {"name": "Fine"}]})", true, 1,
         [](GameObject*) {
             EXPECT_TRUE(GameObject::Find("Fine"));
             EXPECT_TRUE(GameObject::Find("GameObject"));
         }},
        {"SceneNumberTooLargeForJson", R"({"objects": [{"name": "A", "scale": [1, -1e400, 1]}]})",
         true, 1, [](GameObject*) { EXPECT_FALSE(GameObject::Find("A")); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Declared before the Engine so that it is destroyed after it, and the files last as long
        // as the engine that loaded them.
        ScratchRoot root;
        Engine e;  // a fresh cache and scene for each row
        root.Write(r.scene ? "Scenes/Bad" : "Prefabs/Bad", r.json);
        // Counted after the setup, so only lines logged by the load itself are compared with the
        // row's exact number.
        int before = Log::ProblemCount();
        GameObject* g = nullptr;
        try {
            if (r.scene)
                Resources::BuildScene("Scenes/Bad");
            else
                g = Resources::LoadTemplate("Prefabs/Bad");
        } catch (const std::exception& ex) {
            ADD_FAILURE() << "exception left the loader: " << ex.what();
            // A row that throws is recorded as a failure and skipped, and the remaining rows still
            // run.
            continue;
        }
        EXPECT_EQ(Log::ProblemCount() - before, r.problems);
        // An ASSERT inside a check only leaves that lambda, so a failed row does not stop the
        // loop.
        r.check(g);
    }
}

TEST_F(ResourcesTest, ExistsIsQuietAndRefusesPathsLeavingTheRoot) {
    namespace fs = std::filesystem;
    // The root is a subfolder of dir, which leaves room for a real file just outside it. A refused
    // path is then refused for where it points and not because nothing is there. Only EXPECT is
    // used in this test, since an ASSERT could return before the folder is removed at the end.
    fs::path dir = fs::temp_directory_path() / ("linesword_exists_" + std::to_string(::getpid()));
    fs::path root = dir / "Resources";
    fs::create_directories(root / "Material/EffectSword");
    fs::create_directories(root / "Material/Folder.json");  // a directory, not a file
    std::ofstream(root / "Material/EffectSword/Ef_Material.json") << "{}";
    std::ofstream(root / "Material/Ice.png") << "png";
    std::ofstream(dir / "Outside.json") << "{}";
    Resources::SetRoot(root);

    struct Row {
        std::string path, ext;
        bool exists;
    } rows[] = {
        {"Material/EffectSword/Ef_Material", ".json", true},
        {"Material/EffectSword/Fire", ".json", false},
        {"Material/Ice", ".png", true},
        {"Material/Ice", ".json", false},
        {"Material/Folder", ".json", false},
        {"Material/EffectSword", "", false},
        {"", ".json", false},
        // Each of these names a real file, but from outside the root or by a refused form.
        {"../Outside", ".json", false},
        {"Material/../../Outside", ".json", false},
        {(dir / "Outside").string(), ".json", false},
        {"Material\\EffectSword\\Ef_Material", ".json", false},
    };
    // Exists is a question and not a load, so even missing files and refused paths must leave the
    // problem count unchanged.
    int before = Log::ProblemCount();
    for (auto& r : rows) EXPECT_EQ(Resources::Exists(r.path, r.ext), r.exists) << r.path << r.ext;
    EXPECT_TRUE(Resources::Exists("Material/EffectSword/Ef_Material"));  // ".json" by default
    EXPECT_EQ(Log::ProblemCount(), before);

    // It looks at the disk each time, not at what was loaded.
    EXPECT_FALSE(Resources::Exists("Material/EffectSword/Fire"));
    // Created after Exists has said no for this path, so a remembered answer would fail the next
    // check.
    std::ofstream(root / "Material/EffectSword/Fire.json") << "{}";
    EXPECT_TRUE(Resources::Exists("Material/EffectSword/Fire"));
    fs::remove_all(dir);
}

TEST_F(ResourcesTest, UnknownTypesAndFieldsAreLoggedButTheRestLoads) {
    int before = Log::ProblemCount();
    GameObject* tmpl = Resources::LoadTemplate("Prefabs/Odd");
    ASSERT_TRUE(tmpl);
    // A lower bound, as further log lines would do no harm; what matters is that the known field
    // count is still read as 4.
    EXPECT_GE(Log::ProblemCount(), before + 2);
    auto* c = tmpl->GetComponent<Counter>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->count, 4);
    Transform* inner = tmpl->transform()->Find("InnerGate");
    ASSERT_TRUE(inner);
    // An object nested inside a template counts as a template too, not just the root.
    EXPECT_TRUE(inner->gameObject()->isTemplate());
    EXPECT_TRUE(inner->Find("Door/Hinge"));
}

TEST_F(ResourcesTest, JsonSceneBuildsAndResolvesReferencesToInactiveObjects) {
    SceneManager::Get().RegisterJson(3, "Small", "Scenes/Small");
    ASSERT_TRUE(SceneManager::Get().LoadScene(3));
    GameObject* other = GameObject::Find("Other");
    ASSERT_TRUE(other);
    auto* c = other->GetComponent<Counter>();
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->target);
    // The target is reached through the handle because GameObject::Find skips inactive objects and
    // could not confirm it.
    EXPECT_EQ(c->target->gameObject()->name(), "Hidden");
}

}  // namespace
