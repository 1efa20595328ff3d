// Packages: adding once, creating components by resource name, and bad input giving null and
// one log line.
#include "ui_test_env.h"

namespace uitest {
namespace {

using namespace uikit;

using PackageTest = UiTest;

TEST_F(PackageTest, AddingTwiceIsANoOp) {
    UIPackage* first = UIPackage::GetByName("FixturePackage");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(UIPackage::AddPackage("FixturePackage"), first);
    EXPECT_EQ(UIPackage::AddPackage("UI/FixturePackage"), first);
    EXPECT_EQ(UIPackage::packageNames().size(), 1u);
}

TEST_F(PackageTest, CreatesAComponentWithItsChildrenInOrder) {
    GComponent* wnd = Create("TestWnd");
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(wnd->resourceName(), "TestWnd");
    EXPECT_EQ(wnd->packageName(), "FixturePackage");
    EXPECT_EQ(wnd->size(), Vec2(1080, 1920));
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
    EXPECT_EQ(wnd->GetChildByPath("AnimCom.n4.n46"), scale->GetChild("n46"));
}

TEST_F(PackageTest, AnExtensionMakesItsClass) {
    GObject* bar = UIPackage::CreateObject("FixturePackage", "Bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->asProgress(), nullptr);
    EXPECT_NE(UIPackage::CreateObjectFromURL("ui://FixturePackage/Btn")->asButton(), nullptr);
    // An image resource makes an image.
    GObject* pill = UIPackage::CreateObject("FixturePackage", "pill");
    ASSERT_NE(pill, nullptr);
    EXPECT_NE(pill->asImage(), nullptr);
    EXPECT_EQ(pill->size(), Vec2(200, 80));
}

TEST_F(PackageTest, MissingPackageGivesNullAndOneLine) {
    int before = Problems();
    EXPECT_EQ(UIPackage::AddPackage("NoSuchPackage"), nullptr);
    EXPECT_EQ(Problems() - before, 1);
    before = Problems();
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
    EXPECT_EQ(Problems() - before, 2);
    // A child of another kind is null too, with one line.
    before = Problems();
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
    EXPECT_EQ(UIPackage::GetByName("BrokenPackage"), nullptr);
}

TEST_F(PackageTest, BadChildrenAreLeftOutWithALineEach) {
    int before = Problems();
    ASSERT_NE(UIPackage::AddPackage("BadChildren"), nullptr);
    EXPECT_EQ(Problems() - before, 2);  // the unknown type and the bad font size
    before = Problems();
    GObject* o = UIPackage::CreateObject("BadChildren", "Mixed");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(Problems() - before, 1);  // the missing src
    GComponent* c = o->asCom();
    EXPECT_EQ(c->numChildren(), 2);
    EXPECT_NE(c->FindChild("ok"), nullptr);
    ASSERT_NE(c->FindChild("badSize"), nullptr);
    EXPECT_FLOAT_EQ(c->FindChild("badSize")->asTextField()->fontSize(), 24);
    EXPECT_EQ(c->FindChild("wrongType"), nullptr);
    EXPECT_EQ(c->FindChild("missingSrc"), nullptr);
}

TEST_F(PackageTest, PathsOutsideTheRootAreRefused) {
    int before = Problems();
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
    wnd->Dispose();
    EXPECT_FALSE(h);
    EXPECT_FALSE(child);
    EXPECT_FALSE(ctl);
    Frames(1);  // memory goes at the end of the frame
    EXPECT_FALSE(h);
}

TEST_F(PackageTest, ListItemsComeFromTheItemResource) {
    GComponent* hearts = Create("Hearts");
    GList* list = hearts->GetChildAs<GList>("n12");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->numItems(), 2);
    EXPECT_EQ(list->GetChildAt(1)->x(), 110);  // width 100 + column gap 10

    std::vector<int> rendered;
    list->itemRenderer = [&](int i, GObject* item) {
        rendered.push_back(i);
        item->asCom()->GetChild("label")->SetText(std::to_string(i));
    };
    list->SetNumItems(3);
    EXPECT_EQ(rendered, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list->GetChildAt(2)->x(), 220);
    EXPECT_EQ(list->GetChildAt(2)->asCom()->GetChild("label")->text(), "2");

    // Items go back to the pool and come back out of it.
    engine::Handle<GObject> third(list->GetChildAt(2));
    list->SetNumItems(1);
    EXPECT_EQ(list->numItems(), 1);
    EXPECT_TRUE(third);  // pooled, not destroyed
    list->SetNumItems(3);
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
    EXPECT_EQ(art->component(), nullptr);
    EXPECT_EQ(art->url(), "ui://FixturePackage/pill");

    GGroup* grp = frame->GetChildAs<GGroup>("grp");
    GObject* member = frame->GetChild("member");
    ASSERT_EQ(member->group(), grp);
    grp->SetXY(5, 7);
    EXPECT_EQ(member->xy(), Vec2(15, 17));
    grp->SetVisible(false);
    EXPECT_FALSE(member->internalVisible());
}

}  // namespace
}  // namespace uitest
