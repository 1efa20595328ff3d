#pragma once
// Builds UI objects from a package's checked descriptions (package_desc.h). It logs only what
// the descriptions cannot know: a resource named by "src" or a url that does not exist, and
// resources that include themselves.
#include <string_view>

#include "uikit/package.h"

namespace uikit {

class GComponent;

class PackageBuilder {
  public:
    explicit PackageBuilder(PackageStore& store) : store_(store) {}

    // A component or image resource of `pkg`; null plus a log line when there is none.
    GObject* Create(const UIPackage& pkg, std::string_view res);

  private:
    GObject* NewOfType(ObjectType t);
    void BuildContent(GComponent* com, const UIPackage& pkg, const ComponentDesc& c);
    GObject* BuildNode(const UIPackage& pkg, const NodeDesc& n, GComponent* parent);
    void FinishChildren(GComponent* com, const UIPackage& pkg, const ComponentDesc& c,
                        size_t firstChild);
    void AddGears(GObject* o, GComponent* parent, const std::vector<GearDesc>& gears,
                  const UIPackage& pkg);
    void ApplyExtension(GObject* o, const UIPackage& pkg, const ButtonProps& b, const ListProps& l,
                        const ProgressProps& p);
    void SetupExtension(GObject* o, const ListProps& l1, const ListProps& l2);
    // "Res", "Pkg/Res" or "ui://Pkg/Res" to a component description and its package.
    const ComponentDesc* Resolve(const UIPackage& from, const std::string& src,
                                 const UIPackage*& owner) const;
    const ImageResDesc* ResolveImage(const UIPackage& from, const std::string& src) const;

    PackageStore& store_;
    int depth_ = 0;
};

}  // namespace uikit
