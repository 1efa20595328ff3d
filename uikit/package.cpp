/*
 * Keeps UI packages by name and turns them into objects on request. The static UIPackage calls
 * work on the one PackageStore held by the UI system, which owns the packages and the root folder.
 * AddPackage resolves a path, reads and parses the JSON and stores the result; CreateObject then
 * finds that package and hands it to a PackageBuilder. A package must therefore be added before
 * objects are created from it, and SetRoot affects only packages loaded afterwards.
 */
#include "uikit/package.h"

#include <filesystem>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "uikit/package_builder.h"
#include "uikit/package_desc.h"
#include "uikit/package_parser.h"
#include "uikit/ui_system.h"

namespace uikit {
namespace {

PackageStore& Store() {
    return UiSystem::Get().packages();
}

// "GamePackage" -> "UI/GamePackage"; "UI/GamePackage" stays.
std::string PackagePath(const std::string& nameOrPath) {
    if (nameOrPath.find('/') == std::string::npos) return "UI/" + nameOrPath;
    return nameOrPath;
}

}  // namespace

UIPackage* PackageStore::Find(std::string_view name) const {
    auto it = packages_.find(name);
    return it == packages_.end() ? nullptr : it->second.get();
}

UIPackage* PackageStore::Add(std::unique_ptr<UIPackage> pkg) {
    std::string name = pkg->name();
    // A package already under this name is destroyed and replaced, leaving pointers to it
    // dangling; AddPackage avoids this by calling Find first.
    auto& slot = packages_[name];
    slot = std::move(pkg);
    return slot.get();
}

void PackageStore::Remove(std::string_view name) {
    // Erasing destroys the package with its descriptions, so pointers from Find, FindComponent or
    // FindImage end here. An unknown name does nothing.
    auto it = packages_.find(name);
    if (it != packages_.end()) packages_.erase(it);
}

std::vector<std::string> PackageStore::names() const {
    std::vector<std::string> out;
    for (auto& [n, p] : packages_) out.push_back(n);
    return out;
}

void UIPackage::SetRoot(std::string dir) {
    Store().root = std::move(dir);
}

std::string UIPackage::Root() {
    const auto& r = Store().root;
    if (!r.empty()) return r;
    return engine::Resources::RootParent();
}

UIPackage* UIPackage::AddPackage(const std::string& nameOrPath) {
    std::string path = PackagePath(nameOrPath);
    // The resource path rule, under the package root.
    std::filesystem::path file = engine::Resources::FileUnder(Root(), path, ".json");
    // The key is the last path part only: "UI/A/Shop" and "UI/B/Shop" both become "Shop", so the
    // second call returns the first package. An empty argument becomes "UI/", whose file name is
    // empty, and is refused below.
    std::string name = std::filesystem::path(path).filename().string();
    if (file.empty() || name.empty()) {
        engine::Log::Warn("ui: package '{}': refused package path", nameOrPath);
        return nullptr;
    }
    PackageStore& store = Store();
    // Checked before the file is read, so a changed file or root has no effect until the package
    // is removed.
    if (UIPackage* p = store.Find(name)) return p;  // added once

    // A missing or malformed file is the resource reader's one line.
    std::optional<Json> root = engine::Resources::ReadJsonFile(file);
    if (!root) return nullptr;
    PackageParser parser(name);
    auto pkg = parser.Parse(*root);
    if (!pkg) return nullptr;
    return store.Add(std::move(pkg));
}

UIPackage* UIPackage::GetByName(std::string_view name) {
    return Store().Find(name);
}

void UIPackage::RemovePackage(std::string_view name) {
    Store().Remove(name);
}

void UIPackage::RemoveAllPackages() {
    Store().Clear();
}

std::vector<std::string> UIPackage::packageNames() {
    return Store().names();
}

GObject* UIPackage::CreateObject(std::string_view pkgName, std::string_view resName) {
    PackageStore& store = Store();
    UIPackage* pkg = store.Find(pkgName);
    if (!pkg) {
        engine::Log::Warn("ui: package '{}' is not added (creating component '{}')", pkgName,
                          resName);
        return nullptr;
    }
    // The builder lives for this call only, while the nesting state stays in the store it refers
    // to.
    PackageBuilder builder(store);
    return builder.Create(*pkg, resName);
}

GObject* UIPackage::CreateObjectFromURL(std::string_view url) {
    std::string pkg, res;
    if (!ParseURL(url, pkg, res)) {
        engine::Log::Warn("ui: '{}' is not a package url (ui://Package/Resource)", url);
        return nullptr;
    }
    return CreateObject(pkg, res);
}

std::string UIPackage::GetItemURL(std::string_view pkgName, std::string_view resName) {
    return "ui://" + std::string(pkgName) + "/" + std::string(resName);
}

bool UIPackage::ParseURL(std::string_view url, std::string& pkg, std::string& res) {
    if (url.rfind("ui://", 0) == 0) url.remove_prefix(5);
    size_t slash = url.find('/');
    // "Pkg/Res" has its slash at 3 and passes; "/Res" (slash at 0) and "Pkg/" (3 + 1 reaches the
    // length 4) lack one half and fail.
    if (slash == std::string_view::npos || slash == 0 || slash + 1 >= url.size()) return false;
    // A second slash, as in "A/B/C", is refused. The outputs are written only after every check,
    // so they keep their old values on failure.
    if (url.find('/', slash + 1) != std::string_view::npos) return false;
    pkg = std::string(url.substr(0, slash));
    res = std::string(url.substr(slash + 1));
    return true;
}

// Defined here, where package_desc.h completes the description types, because the unique_ptr maps
// cannot destroy types that package.h only declares.
UIPackage::UIPackage() = default;
UIPackage::~UIPackage() = default;

const ComponentDesc* UIPackage::FindComponent(std::string_view res) const {
    auto it = components_.find(res);
    return it == components_.end() ? nullptr : it->second.get();
}

const ImageResDesc* UIPackage::FindImage(std::string_view res) const {
    auto it = images_.find(res);
    return it == images_.end() ? nullptr : it->second.get();
}

std::vector<std::string> UIPackage::componentNames() const {
    // The map is ordered, so names come out sorted, not in file order.
    std::vector<std::string> out;
    for (auto& [n, c] : components_) out.push_back(n);
    return out;
}

}  // namespace uikit
