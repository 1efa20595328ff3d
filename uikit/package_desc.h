#pragma once
// The parsed, checked form of a UI package (see package.h for the file format). Optional
// fields are the ones a node may override on top of its component resource.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json_fields.h"
#include "engine/render/texture.h"
#include "uikit/gbutton.h"
#include "uikit/gear.h"
#include "uikit/ggraph.h"
#include "uikit/gimage.h"
#include "uikit/glist.h"
#include "uikit/gloader.h"
#include "uikit/gprogressbar.h"
#include "uikit/gtextfield.h"
#include "uikit/object_type.h"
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

struct ButtonProps {
    std::optional<ButtonMode> mode;
    std::optional<std::string> title, icon;
    std::optional<bool> selected;
    std::optional<std::string> relatedController, relatedPage;
    std::optional<float> downScale;
};

struct ListProps {
    std::optional<std::string> item;
    std::optional<ListLayout> layout;
    std::optional<float> lineGap, columnGap;
    std::optional<int> lineItemCount, numItems;
};

struct ProgressProps {
    std::optional<float> min, max, value;
    std::optional<ProgressTitleType> titleType;
};

struct NodeDesc;

// A component resource, or the inline content of a node.
struct ComponentDesc {
    std::string name;
    std::optional<Vec2> size;
    std::optional<ObjectType> extension;  // Button, List or ProgressBar
    std::optional<bool> opaque, clip;
    std::optional<Vec2> pivot;
    std::optional<bool> anchor;
    std::vector<ControllerDesc> controllers;
    std::vector<NodeDesc> children;
    std::vector<TransitionDesc> transitions;
    ButtonProps button;
    ListProps list;
    ProgressProps progress;
};

struct TextProps {
    std::string text;
    TextFormat format;
    AutoSizeType autoSize = AutoSizeType::Both;
    bool autoSizeGiven = false;
    bool singleLine = false;
    bool templateVars = false;
};

struct ImageProps {
    std::string src;  // package image (name or ui:// url)
    std::string texturePath;
    engine::TexturePtr texture;
    std::optional<Color> color;
    std::optional<float> radius;
    std::optional<glm::vec4> scale9;
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1;
};

struct GraphProps {
    GraphShape shape = GraphShape::Rect;
    Color fill{1, 1, 1, 1};
    Color line{0, 0, 0, 1};
    float lineSize = 0;
    float radius = 0;
};

struct LoaderProps {
    std::string url;
    LoaderFill fill = LoaderFill::None;
    AlignType align = AlignType::Left;
    VertAlignType valign = VertAlignType::Top;
    bool autoSize = false;
    Color color{1, 1, 1, 1};
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1;
};

struct NodeDesc {
    ObjectType type = ObjectType::Component;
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

    TextProps text;
    ImageProps image;
    GraphProps graph;
    LoaderProps loader;
    // Component-like nodes: a resource to build from and / or inline content.
    std::string src;
    std::shared_ptr<ComponentDesc> content;
    ButtonProps button;
    ListProps list;
    ProgressProps progress;
};

}  // namespace uikit
