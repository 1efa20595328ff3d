#pragma once
// The parsed, checked form of a UI package (see package.h for the file format). Optional
// fields are the ones a node may override on top of its component resource; each kind's own
// fields are its row's business (object_kind.h).
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json_fields.h"
#include "engine/render/texture.h"
#include "uikit/gear.h"
#include "uikit/geometry.h"
#include "uikit/object_kind.h"
#include "uikit/relation.h"
#include "uikit/transition.h"

namespace uikit {

using engine::Json;

struct ImageResDesc {
    std::string name;
    std::string texturePath;
    engine::TexturePtr texture;  // loaded when the package is added; null for solid images
    std::optional<glm::vec4> scale9;
    Color color{1, 1, 1, 1};
    float radius = 0;
    Vec2 size{0, 0};  // natural size (the texture's unless given)
};

struct GearDesc {
    GearType type = GearType::Display;
    std::string controller;
    std::vector<std::string> pages;      // display: page names or indices as text
    std::map<std::string, Json> values;  // value gears: by page name or index as text
    std::optional<Json> defaultValue;
    GearTweenDesc tween;
};

struct ControllerDesc {
    std::string name;
    std::vector<std::string> pages;
    std::string selected;  // page name or index as text; empty: page 0
};

struct NodeDesc;

// A component resource, or the inline content of a node.
struct ComponentDesc {
    std::string name;
    std::optional<Vec2> size;
    const ObjectKind* extension = nullptr;  // the class it makes; null: a plain component
    std::optional<bool> opaque, clip;
    std::optional<std::string> mask;  // the name of the child whose shape masks the others
    bool reversedMask = false;
    std::optional<Vec2> pivot;
    std::optional<bool> anchor;
    std::vector<ControllerDesc> controllers;
    std::vector<NodeDesc> children;
    std::vector<TransitionDesc> transitions;
    // Fields of its extension kind (of every extension kind it gives fields of, when it names
    // none), the defaults of every node made from it.
    std::vector<FieldsOfKind> fields;
};

struct NodeDesc {
    const ObjectKind* kind = nullptr;
    std::string name;
    Vec2 pos{0, 0};
    std::optional<Vec2> size;
    std::optional<Vec2> pivot;
    std::optional<bool> anchor;
    Vec2 scale{1, 1};
    float rotation = 0;
    float alpha = 1;
    bool visible = true, touchable = true, grayed = false;
    int sortingOrder = 0;
    std::string group;
    std::vector<GearDesc> gears;
    Relation relation;

    // Component kinds: a resource to build from and / or inline content.
    std::string src;
    std::shared_ptr<ComponentDesc> content;
    // Its kind's own fields (a plain component: of each extension kind it gives fields of).
    std::vector<FieldsOfKind> fields;
};

}  // namespace uikit
