#pragma once
// Reads a package's JSON into its checked form (package_desc.h). Every problem is one log line
// naming the package, the component and the child; the faulty piece is left out and the rest
// of the package still loads. Each kind's own fields are read by its row (object_kind.h).
#include <memory>
#include <string>

#include "uikit/json_reader.h"
#include "uikit/package.h"
#include "uikit/package_desc.h"

namespace uikit {

class PackageParser {
  public:
    explicit PackageParser(std::string packageName) : r_(std::move(packageName)) {}

    // Null when the root is not a JSON object.
    std::unique_ptr<UIPackage> Parse(const Json& root);
    int problems() const { return r_.problems(); }

  private:
    using Where = JsonWhere;

    bool ParseImageRes(const std::string& name, const Json& j, ImageResDesc& out);
    bool ParseComponent(const Json& j, ComponentDesc& out, const Where& w, bool inlineContent);
    bool ParseNode(const Json& j, NodeDesc& out, const Where& w);
    // The fields of `kind` (a kind whose class comes from its resource: of every extension
    // kind whose fields appear).
    void ParseKindFields(const Json& j, const ObjectKind& kind, std::vector<FieldsOfKind>& out,
                         const Where& w);
    bool ParseController(const Json& j, ControllerDesc& out, const Where& w);
    bool ParseTransition(const Json& j, TransitionDesc& out, const Where& w);
    bool ParseTransitionItem(const Json& k, TransitionItemDesc& out, const Where& w);
    bool ParseGear(const Json& j, GearDesc& out, const Where& w);

    JsonReader r_;
};

}  // namespace uikit
