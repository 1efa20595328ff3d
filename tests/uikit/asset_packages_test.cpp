// The game's UI packages under assets/UI load without a problem line, and every component in
// them builds.
#include <gtest/gtest.h>

#include <filesystem>

#include "ui_test_env.h"

namespace uitest {
namespace {

using namespace uikit;

using AssetPackagesTest = UiTest;

TEST_F(AssetPackagesTest, EveryPackageLoadsCleanlyAndBuilds) {
    UIPackage::SetRoot(LINESWORD_ASSET_DIR);
    std::filesystem::path dir = std::filesystem::path(LINESWORD_ASSET_DIR) / "UI";
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no assets/UI folder yet";
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    // Packages may name each other's resources, so all are added before anything is built.
    for (auto& n : names) {
        int before = Problems();
        EXPECT_NE(UIPackage::AddPackage(n), nullptr) << n;
        EXPECT_EQ(Problems(), before) << "problems while adding " << n;
    }
    for (auto& n : names) {
        UIPackage* p = UIPackage::GetByName(n);
        if (!p) continue;
        for (auto& res : p->componentNames()) {
            int before = Problems();
            GObject* o = UIPackage::CreateObject(n, res);
            EXPECT_NE(o, nullptr) << n << "/" << res;
            EXPECT_EQ(Problems(), before) << "problems while building " << n << "/" << res;
            if (o) o->Dispose();
        }
    }
}

}  // namespace
}  // namespace uitest
