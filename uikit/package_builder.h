#pragma once
// Builds UI objects from a package's checked descriptions (package_desc.h). It logs only what
// the descriptions cannot know: a resource named by "src" or a url that does not exist, and
// resources that include themselves.
#include <string_view>

#include "uikit/package.h"
#include "uikit/package_desc.h"

namespace uikit {

class GComponent;
class GImage;

class PackageBuilder {
  public:
    explicit PackageBuilder(PackageStore& store) : store_(store) {}

    // A component or image resource of `pkg`; null plus a log line when there is none.
    GObject* Create(const UIPackage& pkg, std::string_view res);

    // "Name", "Pkg/Name" or "ui://Pkg/Name" to an image resource; null plus a log line when
    // there is none.
    const ImageResDesc* ResolveImage(const UIPackage& from, const std::string& src) const;
    // Shows an image resource in `im` at its natural size.
    static void ShowImage(GImage& im, const ImageResDesc& res);

  private:
    void BuildContent(GComponent* com, const UIPackage& pkg, const ComponentDesc& c);
    GObject* BuildNode(const UIPackage& pkg, const NodeDesc& n, GComponent* parent);
    void FinishChildren(GComponent* com, const UIPackage& pkg, const ComponentDesc& c,
                        size_t firstChild);
    void AddGears(GObject* o, GComponent* parent, const std::vector<GearDesc>& gears,
                  const UIPackage& pkg);
    // "Res", "Pkg/Res" or "ui://Pkg/Res" to a component description and its package.
    const ComponentDesc* Resolve(const UIPackage& from, const std::string& src,
                                 const UIPackage*& owner) const;

    PackageStore& store_;
};

}  // namespace uikit
