#pragma once
// UI object kinds: what a package node's "type" makes. Each kind is one row of the table in
// object_kinds.cpp: its name, the fields it accepts beside the fields every node has, how it
// reads them from a node (once, when the package is added) and how it builds its object from
// them. A new widget is its class and one row.
//
// A node field that its kind does not accept is one log line and is ignored.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "uikit/json_reader.h"

namespace uikit {

class GObject;
class PackageBuilder;
class UIPackage;
struct NodeDesc;

// A kind's own fields, as its parse step read them from one node or component resource.
// Each kind derives its own struct; only that kind's steps look inside.
struct KindFields {
    virtual ~KindFields() = default;
};

// What a kind's build step works from (valid during the build only).
struct KindBuild {
    PackageBuilder& builder;
    const UIPackage& pkg;  // the node's package
    const NodeDesc& node;
};

// Fields of a component kind from one source (a component resource, or the node itself), and
// the package they come from, in which bare resource names resolve.
struct KindSource {
    const KindFields* fields = nullptr;  // null: that source gives none
    const UIPackage* pkg = nullptr;
};

struct ObjectKind {
    std::string_view name;  // a node's "type" (and, for extensions, a resource's "extension")
    // Has children: built from a component resource ("src") and / or inline content.
    bool component = false;
    // A component resource may name it as its "extension": the class the resource makes.
    bool extension = false;
    // Makes the class its resource names (a plain "component" node); it accepts the fields of
    // every extension kind, since the package it reads from may not know that class.
    bool classFromResource = false;
    // Component kinds: catches touches on its empty area unless the package says otherwise.
    bool opaque = false;
    // Its build step sizes the object itself; the node's "w" / "h" are left to it.
    bool ownSize = false;
    // Its own fields, besides the fields of every node (and of component content).
    std::span<const std::string_view> keys = {};

    // Reads its fields from a node or resource object; every problem is a line through `r`.
    std::shared_ptr<const KindFields> (*parse)(JsonReader& r, const Json& j,
                                               const JsonWhere& w) = nullptr;
    GObject* (*create)() = nullptr;
    // Before the node's common fields (position, size, ...) apply, so those win over what the
    // kind's content brings. `fields` is what parse made of the node.
    void (*build)(const KindBuild& b, GObject& o, const KindFields* fields) = nullptr;
    // After the common fields, once the children exist: applies the resource's fields (the
    // defaults of every use), then the node's own.
    void (*finish)(GObject& o, KindSource resource, KindSource node) = nullptr;
};

// A kind's fields as read from one node or resource.
struct FieldsOfKind {
    const ObjectKind* kind = nullptr;
    std::shared_ptr<const KindFields> fields;
};
const KindFields* FieldsFor(const std::vector<FieldsOfKind>& all, const ObjectKind& kind);

// The table, in the order the package format lists the kinds.
std::span<const ObjectKind> ObjectKinds();
// Null when no kind has that name.
const ObjectKind* FindKind(std::string_view name);
// The plain component (what a resource without "extension" makes).
const ObjectKind& ComponentKind();
// "image | text | ..." (extensions only: "button | list | ..."), for log lines.
std::string KindNames(bool extensionsOnly);

}  // namespace uikit
