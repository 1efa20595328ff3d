// Packages: adding once, creating components by resource name, and bad input giving null and
// one log line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "ui_test_env.h"
#include "uikit/object_kind.h"

namespace uitest {
namespace {

using namespace uikit;

using PackageTest = UiTest;

// The fixture has to load FixturePackage during set-up, because this test looks it up before
// making any AddPackage call of its own.
TEST_F(PackageTest, AddingTwiceIsANoOp) {
    UIPackage* first = UIPackage::GetByName("FixturePackage");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(UIPackage::AddPackage("FixturePackage"), first);
    // The "UI/" prefix must lead to the same package object as the bare name, so both spellings
    // share one entry.
    EXPECT_EQ(UIPackage::AddPackage("UI/FixturePackage"), first);
    // Counting the names catches a second entry filed under the prefixed spelling, which the
    // pointer comparisons alone would not show.
    EXPECT_EQ(UIPackage::packageNames().size(), 1u);
}

TEST_F(PackageTest, CreatesAComponentWithItsChildrenInOrder) {
    GComponent* wnd = Create("TestWnd");
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(wnd->resourceName(), "TestWnd");
    EXPECT_EQ(wnd->packageName(), "FixturePackage");
    EXPECT_EQ(wnd->size(), Vec2(1080, 1920));
    // The count is asserted rather than expected so that the indexed lookups below never run on a
    // shorter child list.
    ASSERT_EQ(wnd->numChildren(), 4);
    EXPECT_EQ(wnd->GetChildAt(0)->name(), "bg");
    EXPECT_EQ(wnd->GetChildAt(1)->name(), "AnimCom");
    EXPECT_NE(wnd->GetChild("bg")->asGraph(), nullptr);

    GComponent* anim = wnd->GetChild("AnimCom")->asCom();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->xy(), Vec2(140, 560));
    GButton* btn = anim->GetChildAs<GButton>("Get_Btn");
    ASSERT_NE(btn, nullptr);
    EXPECT_EQ(btn->title(), "Claim");
    // The title is read once through the button and once from its child named "title"; both must
    // give the same text.
    EXPECT_EQ(btn->GetChild("title")->text(), "Claim");
    EXPECT_EQ(btn->size(), Vec2(200, 80));  // from its resource
    EXPECT_EQ(btn->resourceName(), "Btn");

    GImage* panel = anim->GetChildAs<GImage>("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->size(), Vec2(800, 800));  // the node's size over the image's
    EXPECT_FLOAT_EQ(panel->cornerRadius(), 20);

    GComponent* scale = anim->GetChild("n4")->asCom();
    ASSERT_NE(scale, nullptr);
    EXPECT_NE(scale->GetTransition("move"), nullptr);
    EXPECT_NE(scale->GetChildByPath("n46"), nullptr);
    // A dotted path goes down one child per segment: AnimCom, then n4, then n46. It has to end at
    // the very object that the step-by-step lookup finds.
    EXPECT_EQ(wnd->GetChildByPath("AnimCom.n4.n46"), scale->GetChild("n46"));
}

TEST_F(PackageTest, AnExtensionMakesItsClass) {
    // CreateObject returns the base type, so the as... casts are what tell which class was really
    // made: null means another kind.
    GObject* bar = UIPackage::CreateObject("FixturePackage", "Bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->asProgress(), nullptr);
    EXPECT_NE(UIPackage::CreateObjectFromURL("ui://FixturePackage/Btn")->asButton(), nullptr);
    // An image resource makes an image.
    GObject* pill = UIPackage::CreateObject("FixturePackage", "pill");
    ASSERT_NE(pill, nullptr);
    EXPECT_NE(pill->asImage(), nullptr);
    // No node gives a size here, so the image has its resource's own, unlike "panel" in the test
    // above, where the node's size wins.
    EXPECT_EQ(pill->size(), Vec2(200, 80));
}

TEST_F(PackageTest, MissingPackageGivesNullAndOneLine) {
    // Problems are compared as a difference, and `before` is read again ahead of each call, so
    // lines logged earlier do not count.
    int before = Problems();
    EXPECT_EQ(UIPackage::AddPackage("NoSuchPackage"), nullptr);
    EXPECT_EQ(Problems() - before, 1);
    before = Problems();
    // A create call that fails on the package must stop there: a second line about the component
    // would make the difference 2.
    EXPECT_EQ(UIPackage::CreateObject("NoSuchPackage", "Anything"), nullptr);
    EXPECT_EQ(Problems() - before, 1);
}

TEST_F(PackageTest, MissingComponentGivesNullAndOneLine) {
    int before = Problems();
    EXPECT_EQ(UIPackage::CreateObject("FixturePackage", "NoSuchComponent"), nullptr);
    EXPECT_EQ(Problems() - before, 1);
}

TEST_F(PackageTest, MissingChildGivesNullAndOneLine) {
    GComponent* wnd = Create("TestWnd");
    ASSERT_NE(wnd, nullptr);
    int before = Problems();
    EXPECT_EQ(wnd->GetChild("NoSuchChild"), nullptr);
    EXPECT_EQ(Problems() - before, 1);
    before = Problems();
    EXPECT_EQ(wnd->GetController("NoSuchController"), nullptr);
    EXPECT_EQ(wnd->GetTransition("NoSuchTransition"), nullptr);
    // One difference covers both lookups above, the controller and the transition, hence 2.
    EXPECT_EQ(Problems() - before, 2);
    // A child of another kind is null too, with one line.
    before = Problems();
    // "bg" does exist, as a graph, so this lookup fails on the kind and not on the name.
    EXPECT_EQ(wnd->GetChildAs<GButton>("bg"), nullptr);
    EXPECT_EQ(Problems() - before, 1);
    // The quiet lookup does not log.
    before = Problems();
    EXPECT_EQ(wnd->FindChild("NoSuchChild"), nullptr);
    EXPECT_EQ(Problems(), before);
}

TEST_F(PackageTest, MalformedJsonGivesNullAndOneLine) {
    int before = Problems();
    EXPECT_EQ(UIPackage::AddPackage("BrokenPackage"), nullptr);
    EXPECT_EQ(Problems() - before, 1);
    // A package that failed to parse must not stay registered, or later lookups by name would hand
    // out a half-loaded one.
    EXPECT_EQ(UIPackage::GetByName("BrokenPackage"), nullptr);
}

TEST_F(PackageTest, BadChildrenAreLeftOutWithALineEach) {
    int before = Problems();
    ASSERT_NE(UIPackage::AddPackage("BadChildren"), nullptr);
    // These two are found while the package is parsed. The missing src shows up only when the
    // component is built, so `before` is read again between the two steps.
    EXPECT_EQ(Problems() - before, 2);  // the unknown type and the bad font size
    before = Problems();
    GObject* o = UIPackage::CreateObject("BadChildren", "Mixed");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(Problems() - before, 1);  // the missing src
    GComponent* c = o->asCom();
    // Of the four children named below, "ok" and "badSize" remain. A bad field costs only that
    // field, while an unknown type or a missing src costs the whole child.
    EXPECT_EQ(c->numChildren(), 2);
    EXPECT_NE(c->FindChild("ok"), nullptr);
    ASSERT_NE(c->FindChild("badSize"), nullptr);
    EXPECT_FLOAT_EQ(c->FindChild("badSize")->asTextField()->fontSize(), 24);
    // FindChild is used for the absent names because it does not log, as the test of missing
    // children shows.
    EXPECT_EQ(c->FindChild("wrongType"), nullptr);
    EXPECT_EQ(c->FindChild("missingSrc"), nullptr);
}

// Each row is a package whose component "Com" holds one bad piece beside a good child "kept".
// The bad piece gives exactly `lines` log lines (adding the package and building "Com"
// together) and is left out; the rest loads, and no exception escapes.
TEST_F(PackageTest, BadPiecesTable) {
    namespace fs = std::filesystem;
    struct Row {
        const char* what;
        // The text holds bare members without the outer braces; the loop below adds them before
        // parsing.
        const char* com;  // members of "Com": its lists join the controller "c1" and child "kept"
        int lines;
        // The check runs after the log lines have been compared, so a lookup that logs inside it
        // cannot upset the row's count.
        std::function<void(GComponent&)> check;
        // The default lets a row leave this out. "PKG" in the text stands for the package's name,
        // which is not known until the loop makes it.
        const char* others = "";  // more components of the package
    };
    // The lambda returns a value, so it cannot use ASSERT_NE, which returns void. It records the
    // failure and may still return null, so a caller that uses the result must test it first.
    auto child = [](GComponent& c, const char* name) {
        GObject* o = c.FindChild(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    };
    const Row rows[] = {
        {"template switch that is not a boolean",
         R"("children": [{"type": "text", "name": "t", "text": "{n=1}", "templateVars": "yes"}])",
         1,
         [&](GComponent& c) {
             // Left out, as if not given: a text with a variable shows it.
             if (GObject* t = child(c, "t")) {
                 // "{n=1}" gives the variable n the value 1, so the text shows "1" and not the raw
                 // braces.
                 EXPECT_EQ(t->asTextField()->displayText(), "1");
             }
         }},
        {"gear value keyed by a page index past int",
         R"("children": [{"type": "graph", "name": "g", "gears": [{"type": "xy",
             "controller": "c1", "values": {"99999999999": [1, 2], "b": [3, 4]}}]}])",
         1,
         [&](GComponent& c) {
             GObject* g = child(c, "g");
             // ADD_FAILURE can be returned because the check returns void; leaving here keeps the
             // lines below from using a null gear.
             if (!g || !g->GetGear(GearType::XY)) return ADD_FAILURE() << "no gear";
             // Two values go in and one stays: only the entry with the bad key is dropped, and the
             // gear itself survives.
             EXPECT_EQ(g->GetGear(GearType::XY)->values.size(), 1u);
             EXPECT_EQ(g->GetGear(GearType::XY)->values.count("b"), 1u);
         }},
        {"gear page past int",
         R"("children": [{"type": "graph", "name": "g", "gears": [{"type": "display",
             "controller": "c1", "pages": [99999999999, "b"]}]}])",
         1,
         [&](GComponent& c) {
             GObject* g = child(c, "g");
             if (!g || !g->GetGear(GearType::Display)) return ADD_FAILURE() << "no gear";
             EXPECT_EQ(g->GetGear(GearType::Display)->pages, std::vector<std::string>{"b"});
         }},
        {"controller selecting a page index past int",
         R"("controllers": [{"name": "c2", "pages": 2, "selected": "99999999999"}])", 1,
         [](GComponent& c) {
             ASSERT_NE(c.FindController("c2"), nullptr);
             // The refused selection leaves the controller on its first page, and its two pages
             // are still made.
             EXPECT_EQ(c.FindController("c2")->selectedIndex(), 0);
         }},
        {"controller page count past int",
         R"("controllers": [{"name": "c2", "pages": 4294967298}])", 1,
         [](GComponent& c) {
             ASSERT_NE(c.FindController("c2"), nullptr);
             // 4294967298 is 2^32 + 2. Cut to 32 bits it would pass as 2 pages, so a count of 0
             // shows that the number was refused and not wrapped.
             EXPECT_EQ(c.FindController("c2")->pageCount(), 0);
         }},
        {"sorting order past int",
         R"("children": [{"type": "graph", "name": "g", "sortingOrder": 99999999999}])", 1,
         [&](GComponent& c) {
             if (GObject* g = child(c, "g")) {
                 // Cut to 32 bits, 99999999999 would be 1215752191; 0 shows that nothing of it got
                 // through.
                 EXPECT_EQ(g->sortingOrder(), 0);
             }
         }},
        {"position past float",
         R"("children": [{"type": "graph", "name": "g", "x": 1e39, "y": 5}])", 1,
         [&](GComponent& c) {
             if (GObject* g = child(c, "g")) {
                 // The largest float is about 3.4e38, so 1e39 does not fit. Only x is lost; the
                 // good y beside it still applies.
                 EXPECT_EQ(g->xy(), Vec2(0, 5));
             }
         }},
        {"item count past int",
         R"("children": [{"type": "list", "name": "l", "numItems": 4294967297}])", 1,
         [&](GComponent& c) {
             if (GObject* l = child(c, "l")) {
                 // 4294967297 is 2^32 + 1 and would wrap to one item, so 0 tells refusal from
                 // wrapping.
                 EXPECT_EQ(l->asList()->numItems(), 0);
             }
         }},
        {"transition key repeat past int",
         R"("transitions": [{"name": "t", "items": [
             {"type": "alpha", "time": 0, "value": 0.5, "repeat": 99999999999},
             {"type": "alpha", "time": 1, "value": 1}]}])",
         1,
         [](GComponent& c) {
             ASSERT_NE(c.FindTransition("t"), nullptr);
             // Here the bad field takes its whole key with it: of the two alpha items only the one
             // at time 1 is left.
             EXPECT_EQ(c.FindTransition("t")->desc().items.size(), 1u);
         }},
        {"gear value past float",
         R"("children": [{"type": "graph", "name": "g", "gears": [{"type": "xy",
             "controller": "c1", "values": {"a": [1e39, 0], "b": [3, 4]}}]}])",
         1,
         [&](GComponent& c) {
             GObject* g = child(c, "g");
             if (!g || !g->GetGear(GearType::XY)) return ADD_FAILURE() << "no gear";
             // One number out of range drops the pair for page "a" as a whole, so no half-read
             // position can be applied.
             EXPECT_EQ(g->GetGear(GearType::XY)->values.count("a"), 0u);
         }},
        {"a key of another kind on a list",
         R"("children": [{"type": "list", "name": "l", "mode": "check"}])", 1,
         [&](GComponent& c) { child(c, "l"); }},
        {"a key a gear tween does not have",
         R"("children": [{"type": "graph", "name": "g", "gears": [{"type": "xy",
             "controller": "c1", "values": {"a": [1, 2]}, "tween": {"duraton": 1}}]}])",
         1, [&](GComponent& c) { child(c, "g"); }},
        {"a list whose item is the component it sits in",
         R"("children": [{"type": "list", "name": "l", "item": "Com", "numItems": 3}])", 1,
         [&](GComponent& c) {
             if (GObject* l = child(c, "l")) {
                 // Making an item would build "Com" again, and with it this list, without end. The
                 // list stays but is empty, and the refusal logs one line even though three items
                 // were asked for.
                 EXPECT_EQ(l->asList()->numItems(), 0);
             }
         }},
        {"a mask naming no child", R"("mask": "nothing")", 1,
         [&](GComponent& c) {
             EXPECT_EQ(c.mask(), nullptr);
             child(c, "kept");
         }},
        {"a mask child that cannot mask",
         R"("mask": "t", "children": [{"type": "text", "name": "t", "text": "x"}])", 1,
         [&](GComponent& c) {
             // The name is found but a text cannot serve as a mask, so the component goes unmasked
             // and the text stays an ordinary child.
             EXPECT_EQ(c.mask(), nullptr);
             child(c, "t");
         }},
        {"a mask that is not a name", R"("mask": 3)", 1,
         [](GComponent& c) { EXPECT_EQ(c.mask(), nullptr); }},
        {"a reversed mask switch that is not a boolean", R"("mask": "kept", "reversedMask": "yes")",
         1,
         [](GComponent& c) {
             // The mask stands, not reversed.
             EXPECT_EQ(c.mask(), c.FindChild("kept"));
             EXPECT_FALSE(c.reversedMask());
         }},
        {"an inline mask naming a child of another component",
         R"("children": [{"type": "component", "name": "x", "mask": "kept",
             "children": [{"type": "graph", "name": "g"}]}])",
         1,
         [&](GComponent& c) {
             if (GObject* x = child(c, "x")) {
                 // "kept" belongs to "Com" and not to "x", whose one child is "g". A mask name
                 // must not reach out to the enclosing component.
                 EXPECT_EQ(x->asCom()->mask(), nullptr);
             }
         }},
        {"resources that include each other",
         R"("children": [{"type": "component", "name": "x", "src": "X"}])", 3,
         [&](GComponent& c) {
             GObject* x = child(c, "x");
             if (!x) return;
             // "X" lists four children, three of which lead back to "Com" while it is being built.
             // Each logs a line and only "ok" remains; b3 uses the URL form, so both spellings of
             // src have to be caught.
             EXPECT_EQ(x->asCom()->numChildren(), 1);  // the three ways back are left out
         },
         R"("X": {"children": [{"type": "graph", "name": "ok"},
             {"type": "component", "name": "b1", "src": "Com"},
             {"type": "component", "name": "b2", "src": "Com"},
             {"type": "component", "name": "b3", "src": "ui://PKG/Com"}]})"},
    };

    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path dir =
        fs::temp_directory_path() / ("linesword_uikit_bad_" + std::to_string(::getpid()));
    fs::create_directories(dir / "UI");
    // The root has to move before the loop, because AddPackage must find the files written under
    // this folder.
    UIPackage::SetRoot(dir);
    int n = 0;
    for (const Row& r : rows) {
        // The trace puts the row's description into every failure below, including those raised
        // inside its check.
        SCOPED_TRACE(r.what);
        // The row's lists join the good ones; its other members are added.
        engine::Json com = engine::Json::parse(R"({"size": [100, 100],
            "controllers": [{"name": "c1", "pages": ["a", "b"]}],
            "children": [{"type": "graph", "name": "kept"}]})");
        const engine::Json more = engine::Json::parse("{" + std::string(r.com) + "}");
        // A key the base already has must hold a list in the row too, and its entries go after the
        // good ones: "children" with "g" becomes kept, g. Other keys, such as "mask", are set as
        // they are.
        for (auto& [key, value] : more.items()) {
            if (com.contains(key))
                com[key].insert(com[key].end(), value.begin(), value.end());
            else
                com[key] = value;
        }
        // Each row needs a name of its own, since adding a known name again returns the package
        // already loaded.
        std::string name = "Bad" + std::to_string(n++);
        std::string others = r.others;
        // The loop ends because the name put in, such as "Bad3", does not itself contain "PKG";
        // for an empty text it does not run at all.
        for (size_t at; (at = others.find("PKG")) != std::string::npos;)
            others.replace(at, 3, name);
        engine::Json pkg;
        pkg["components"] = engine::Json::parse("{" + others + "}");
        pkg["components"]["Com"] = com;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before AddPackage reads the file.
        std::ofstream(dir / "UI" / (name + ".json")) << pkg.dump();
        int before = Problems();
        ASSERT_NE(UIPackage::AddPackage(name), nullptr);
        GObject* o = UIPackage::CreateObject(name, "Com");
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(Problems() - before, r.lines);
        r.check(*o->asCom());
    }
    std::error_code ec;
    // With an error code passed in, a failed clean-up does not throw and so does not fail the
    // test.
    fs::remove_all(dir, ec);
}

// A kind's row lists exactly the fields its parse step reads: none is accepted and then
// ignored, none is read and yet reported as unknown.
TEST(ObjectKinds, EachReadsExactlyTheFieldsItLists) {
    // The row is taken by reference because the next line compares addresses; a copy would never
    // match.
    for (const ObjectKind& k : ObjectKinds()) {
        EXPECT_EQ(FindKind(k.name), &k) << k.name;  // names are unique
        JsonReader r("Kinds");
        // Noting has to be on before the parse step runs, or the keys it asks for would not be
        // recorded.
        r.NoteKeys();
        // The object is empty, so a parse step must ask for every field even when it is absent;
        // one that it asks for only after finding another would be missing from the noted keys. A
        // kind without a parse step must list no keys.
        if (k.parse) k.parse(r, engine::Json::object(), {});
        // Sets are compared, so the order in which a row lists its keys does not matter.
        std::set<std::string> listed(k.keys.begin(), k.keys.end());
        EXPECT_EQ(r.notedKeys(), listed) << k.name;
        // Absent fields are no problem in themselves, so parsing an empty object must log nothing.
        EXPECT_EQ(r.problems(), 0) << k.name;
    }
}

TEST_F(PackageTest, PathsOutsideTheRootAreRefused) {
    int before = Problems();
    // One name climbs out of the root with "..", the other is an absolute path; each gives null
    // and a line of its own.
    EXPECT_EQ(UIPackage::AddPackage("../secrets"), nullptr);
    EXPECT_EQ(UIPackage::AddPackage("/etc/passwd"), nullptr);
    EXPECT_EQ(Problems() - before, 2);
}

TEST_F(PackageTest, DisposedObjectsReadNullThroughHandles) {
    GComponent* wnd = Create("TestWnd");
    engine::Handle<GObject> h(wnd);
    engine::Handle<GObject> child(wnd->GetChild("AnimCom"));
    engine::Handle<Controller> ctl(wnd->GetController("c1"));
    ASSERT_TRUE(h);
    // Disposing the window must clear the handles to its child and its controller as well, at once
    // and not at the end of the frame.
    wnd->Dispose();
    EXPECT_FALSE(h);
    EXPECT_FALSE(child);
    EXPECT_FALSE(ctl);
    Frames(1);  // memory goes at the end of the frame
    // The handle is asked again once the memory is gone, so its answer must not depend on reading
    // the object.
    EXPECT_FALSE(h);
}

TEST_F(PackageTest, ListItemsComeFromTheItemResource) {
    GComponent* hearts = Create("Hearts");
    GList* list = hearts->GetChildAs<GList>("n12");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->numItems(), 2);
    EXPECT_EQ(list->GetChildAt(1)->x(), 110);  // width 100 + column gap 10

    std::vector<int> rendered;
    // The renderer must be set before SetNumItems, which calls it for each item with the item's
    // index.
    list->itemRenderer = [&](int i, GObject* item) {
        rendered.push_back(i);
        item->asCom()->GetChild("label")->SetText(std::to_string(i));
    };
    list->SetNumItems(3);
    // All three indexes are rendered, the two items that were already there included, not just the
    // new one.
    EXPECT_EQ(rendered, (std::vector<int>{0, 1, 2}));
    // Each column takes 100 + 10, so the third item starts at 2 * 110 = 220.
    EXPECT_EQ(list->GetChildAt(2)->x(), 220);
    EXPECT_EQ(list->GetChildAt(2)->asCom()->GetChild("label")->text(), "2");

    // Items go back to the pool and come back out of it.
    engine::Handle<GObject> third(list->GetChildAt(2));
    // The handle above was taken while the third item was still in the list; after this call index
    // 2 no longer exists.
    list->SetNumItems(1);
    EXPECT_EQ(list->numItems(), 1);
    EXPECT_TRUE(third);  // pooled, not destroyed
    list->SetNumItems(3);
    // The check asks only that the same object is back, not where, so the pool may hand its items
    // out in any order.
    EXPECT_TRUE(list->GetChildIndex(third.Get()) >= 0);
}

TEST_F(PackageTest, LoaderHoldsAComponentAndGroupsMoveMembers) {
    GComponent* frame = Create("Frame");
    GLoader* art = frame->GetChildAs<GLoader>("art");
    ASSERT_NE(art, nullptr);
    ASSERT_NE(art->component(), nullptr);
    EXPECT_EQ(art->component()->resourceName(), "Heart");
    // Scaled to fit 300 x 300 and centred.
    EXPECT_FLOAT_EQ(art->component()->scaleX(), 3.0f);
    art->SetURL("");
    EXPECT_EQ(art->component(), nullptr);
    art->SetURL("ui://FixturePackage/pill");
    // "pill" is an image resource, so the loader has no component to hold, yet it still keeps the
    // URL.
    EXPECT_EQ(art->component(), nullptr);
    EXPECT_EQ(art->url(), "ui://FixturePackage/pill");

    GGroup* grp = frame->GetChildAs<GGroup>("grp");
    GObject* member = frame->GetChild("member");
    // The group and its member are both children of the frame; what ties them is the member's
    // group pointer, not parentage.
    ASSERT_EQ(member->group(), grp);
    grp->SetXY(5, 7);
    // The member keeps its distance of 10 on each axis from the group: 5 + 10 and 7 + 10.
    EXPECT_EQ(member->xy(), Vec2(15, 17));
    grp->SetVisible(false);
    // Hiding the group hides the member through internalVisible, without any call on the member
    // itself.
    EXPECT_FALSE(member->internalVisible());
}

}  // namespace
}  // namespace uitest
