// The kinds of UI object a package node can be (see object_kind.h), one row each, with the
// fields each accepts and how it reads and builds them. The fields every node has and
// component content ("src", "children", ...) are described in package.h.
#include <array>

#include "uikit/gbutton.h"
#include "uikit/ggraph.h"
#include "uikit/ggroup.h"
#include "uikit/gimage.h"
#include "uikit/glist.h"
#include "uikit/gloader.h"
#include "uikit/gprogressbar.h"
#include "uikit/gtextfield.h"
#include "uikit/package_builder.h"
#include "uikit/ui_system.h"

namespace uikit {
namespace {

template <class T>
GObject* Create() {
    return New<T>();
}

// The fields a kind's parse step made; a kind's steps only ever see their own kind's.
template <class F>
const F* As(const KindFields* f) {
    return static_cast<const F*>(f);
}

// ---- image ---------------------------------------------------------------------------------
// "src": package image name or "ui://Pkg/image"; "texture": resource path; "color" (tint, or
// the fill of a solid image), "radius", "scale9": [l, t, r, b], "fillMethod": none |
// horizontal | vertical, "fillOrigin": left | right | top | bottom, "fillAmount": 0..1

constexpr std::string_view kImageKeys[] = {"src",    "texture",    "color",      "radius",
                                           "scale9", "fillMethod", "fillOrigin", "fillAmount"};

struct ImageFields : KindFields {
    std::string src;
    std::string texturePath;
    engine::TexturePtr texture;
    std::optional<Color> color;
    std::optional<float> radius;
    std::optional<glm::vec4> scale9;
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1;
};

std::shared_ptr<const KindFields> ParseImage(JsonReader& r, const Json& j, const JsonWhere& w) {
    auto f = std::make_shared<ImageFields>();
    r.Str(j, "src", f->src, w);
    r.Str(j, "texture", f->texturePath, w);
    r.Opt(j, "color", f->color, w);
    r.Opt(j, "radius", f->radius, w);
    r.Scale9(j, f->scale9, w);
    r.Fill(j, f->fillMethod, f->fillOrigin, f->fillAmount, w);
    if (!f->texturePath.empty()) f->texture = r.Texture(f->texturePath, w);
    return f;
}

void BuildImage(const KindBuild& b, GObject& o, const KindFields* fields) {
    auto& im = static_cast<GImage&>(o);
    const ImageFields& f = *As<ImageFields>(fields);
    const ImageResDesc* res = f.src.empty() ? nullptr : b.builder.ResolveImage(b.pkg, f.src);
    if (res) PackageBuilder::ShowImage(im, *res);
    if (f.texture) {
        im.SetTexture(f.texture);
        if (!res) im.SetSize(Vec2(f.texture->size()));
    }
    if (f.scale9) im.SetScale9(f.scale9);
    if (f.radius) im.SetCornerRadius(*f.radius);
    if (f.color) im.SetColor(*f.color);
    im.SetFillMethod(f.fillMethod);
    im.SetFillOrigin(f.fillOrigin);
    im.SetFillAmount(f.fillAmount);
}

// ---- text ----------------------------------------------------------------------------------
// "text" (may hold "{var=default}"), "templateVars" (default: on when the text holds a
// variable), "font" (a font file; default DejaVu Sans), "fontSize", "color", "align": left |
// center | right, "valign": top | middle | bottom, "bold", "lineSpacing" (times the line
// height), "letterSpacing", "outline" (width), "outlineColor", "autoSize": none | both |
// height | shrink (default: none when the node gives a size, else both), "singleLine"

constexpr std::string_view kTextKeys[] = {
    "text", "templateVars", "font",          "fontSize", "color",        "align",    "valign",
    "bold", "lineSpacing",  "letterSpacing", "outline",  "outlineColor", "autoSize", "singleLine"};

struct TextFields : KindFields {
    std::string text;
    TextFormat format;
    std::optional<AutoSizeType> autoSize;
    bool singleLine = false;
    bool templateVars = false;
};

std::shared_ptr<const KindFields> ParseText(JsonReader& r, const Json& j, const JsonWhere& w) {
    auto f = std::make_shared<TextFields>();
    r.Str(j, "text", f->text, w);
    std::optional<bool> vars;
    r.Opt(j, "templateVars", vars, w);
    r.Str(j, "font", f->format.font, w);
    r.Num(j, "fontSize", f->format.size, w);
    if (f->format.size <= 0) {
        r.Problem(w, "'fontSize' must be positive; using 24");
        f->format.size = 24;
    }
    r.Col(j, "color", f->format.color, w);
    r.Aligns(j, f->format.align, f->format.valign, w);
    r.Bool(j, "bold", f->format.bold, w);
    r.Num(j, "lineSpacing", f->format.lineSpacing, w);
    r.Num(j, "letterSpacing", f->format.letterSpacing, w);
    r.Num(j, "outline", f->format.outline, w);
    r.Col(j, "outlineColor", f->format.outlineColor, w);
    r.OptEnum(j, "autoSize", f->autoSize, w,
              {{"none", AutoSizeType::None},
               {"both", AutoSizeType::Both},
               {"height", AutoSizeType::Height},
               {"shrink", AutoSizeType::Shrink}});
    r.Bool(j, "singleLine", f->singleLine, w);
    // A text with variables shows them from the start.
    bool hasVars = f->text.find('{') != std::string::npos && f->text.find('=') != std::string::npos;
    f->templateVars = vars.value_or(hasVars);
    return f;
}

void BuildText(const KindBuild& b, GObject& o, const KindFields* fields) {
    auto& tf = static_cast<GTextField&>(o);
    const TextFields& f = *As<TextFields>(fields);
    const std::optional<Vec2>& size = b.node.size;
    tf.SetTextFormat(f.format);
    tf.SetSingleLine(f.singleLine);
    // A text with a given box keeps it unless the package says otherwise.
    tf.SetAutoSize(f.autoSize ? *f.autoSize : size ? AutoSizeType::None : AutoSizeType::Both);
    if (size) tf.SetSize(*size);
    tf.SetTemplateVars(f.templateVars);
    tf.SetText(f.text);
}

// ---- graph ---------------------------------------------------------------------------------
// "shape": rect | ellipse | empty, "color" (fill), "lineSize", "lineColor", "radius" (rounded
// corners)

constexpr std::string_view kGraphKeys[] = {"shape", "color", "lineColor", "lineSize", "radius"};

struct GraphFields : KindFields {
    GraphShape shape = GraphShape::Rect;
    Color fill{1, 1, 1, 1};
    Color line{0, 0, 0, 1};
    float lineSize = 0;
    float radius = 0;
};

std::shared_ptr<const KindFields> ParseGraph(JsonReader& r, const Json& j, const JsonWhere& w) {
    auto f = std::make_shared<GraphFields>();
    r.Enum(j, "shape", f->shape, w,
           {{"rect", GraphShape::Rect},
            {"ellipse", GraphShape::Ellipse},
            {"empty", GraphShape::Empty}});
    r.Col(j, "color", f->fill, w);
    r.Col(j, "lineColor", f->line, w);
    r.Num(j, "lineSize", f->lineSize, w);
    r.Num(j, "radius", f->radius, w);
    return f;
}

void BuildGraph(const KindBuild&, GObject& o, const KindFields* fields) {
    auto& gr = static_cast<GGraph&>(o);
    const GraphFields& f = *As<GraphFields>(fields);
    if (f.shape == GraphShape::Rect)
        gr.DrawRect(f.lineSize, f.line, f.fill, f.radius);
    else if (f.shape == GraphShape::Ellipse)
        gr.DrawEllipse(f.lineSize, f.line, f.fill);
}

// ---- loader --------------------------------------------------------------------------------
// "url" ("ui://Pkg/Res", a resource of this package, or a texture path), "fill": none | scale
// | scaleMatchHeight | scaleMatchWidth | scaleFree | scaleNoBorder, "align", "valign",
// "autoSize", "color", "fillMethod", "fillOrigin", "fillAmount"

constexpr std::string_view kLoaderKeys[] = {"url",        "fill",       "align",
                                            "valign",     "autoSize",   "color",
                                            "fillMethod", "fillOrigin", "fillAmount"};

struct LoaderFields : KindFields {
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

std::shared_ptr<const KindFields> ParseLoader(JsonReader& r, const Json& j, const JsonWhere& w) {
    auto f = std::make_shared<LoaderFields>();
    r.Str(j, "url", f->url, w);
    r.Enum(j, "fill", f->fill, w,
           {{"none", LoaderFill::None},
            {"scale", LoaderFill::Scale},
            {"scaleMatchHeight", LoaderFill::ScaleMatchHeight},
            {"scaleMatchWidth", LoaderFill::ScaleMatchWidth},
            {"scaleFree", LoaderFill::ScaleFree},
            {"scaleNoBorder", LoaderFill::ScaleNoBorder}});
    r.Aligns(j, f->align, f->valign, w);
    r.Bool(j, "autoSize", f->autoSize, w);
    r.Col(j, "color", f->color, w);
    r.Fill(j, f->fillMethod, f->fillOrigin, f->fillAmount, w);
    return f;
}

void BuildLoader(const KindBuild& b, GObject& o, const KindFields* fields) {
    auto& ld = static_cast<GLoader&>(o);
    const LoaderFields& f = *As<LoaderFields>(fields);
    ld.SetResource(b.pkg.name(), b.node.name);
    if (b.node.size) ld.SetSize(*b.node.size);
    ld.SetFill(f.fill);
    ld.SetAlign(f.align);
    ld.SetVerticalAlign(f.valign);
    ld.SetAutoSize(f.autoSize);
    ld.SetColor(f.color);
    ld.SetFillMethod(f.fillMethod);
    ld.SetFillOrigin(f.fillOrigin);
    ld.SetFillAmount(f.fillAmount);
    if (!f.url.empty()) {
        std::string url = f.url;
        // A bare package resource name means this package.
        if (url.rfind("ui://", 0) != 0 && (b.pkg.FindComponent(url) || b.pkg.FindImage(url)))
            url = UIPackage::GetItemURL(b.pkg.name(), url);
        ld.SetURL(url);
    }
}

// ---- group ---------------------------------------------------------------------------------
// No fields of its own; siblings join it with "group" (see GGroup).

// ---- component -----------------------------------------------------------------------------
// "src" and / or inline content (package.h); becomes the class its resource's "extension"
// names, so it also takes the fields of button, list and progress.

// ---- button --------------------------------------------------------------------------------
// "mode": common | check | radio, "title", "icon", "selected", "relatedController" +
// "relatedPage" (radio group on the parent), "downScale". Its children "title" / "icon" show
// the title / icon; its controller "button" the state: up | down | disabled |
// selectedDisabled.

constexpr std::string_view kButtonKeys[] = {
    "mode", "title", "icon", "selected", "relatedController", "relatedPage", "downScale"};

struct ButtonFields : KindFields {
    std::optional<ButtonMode> mode;
    std::optional<std::string> title, icon;
    std::optional<bool> selected;
    std::optional<std::string> relatedController, relatedPage;
    std::optional<float> downScale;
};

std::shared_ptr<const KindFields> ParseButton(JsonReader& r, const Json& j, const JsonWhere& w) {
    auto f = std::make_shared<ButtonFields>();
    r.OptEnum(j, "mode", f->mode, w,
              {{"common", ButtonMode::Common},
               {"check", ButtonMode::Check},
               {"radio", ButtonMode::Radio}});
    r.Opt(j, "title", f->title, w);
    r.Opt(j, "icon", f->icon, w);
    r.Opt(j, "selected", f->selected, w);
    r.Opt(j, "relatedController", f->relatedController, w);
    r.Opt(j, "relatedPage", f->relatedPage, w);
    r.Opt(j, "downScale", f->downScale, w);
    return f;
}

void FinishButton(GObject& o, KindSource resource, KindSource node) {
    auto& btn = static_cast<GButton&>(o);
    for (const KindSource& s : {resource, node}) {
        const ButtonFields* f = As<ButtonFields>(s.fields);
        if (!f) continue;
        if (f->mode) btn.SetMode(*f->mode);
        if (f->title) btn.SetTitle(*f->title);
        if (f->icon) btn.SetIcon(*f->icon);
        if (f->downScale) btn.SetDownScale(*f->downScale);
        if (f->relatedController || f->relatedPage)
            btn.SetRelatedController(f->relatedController.value_or(btn.relatedController()),
                                     f->relatedPage.value_or(btn.relatedPage()));
        if (f->selected) btn.SetSelected(*f->selected);
    }
    btn.SetupFromChildren();
}

// ---- list ----------------------------------------------------------------------------------
// "item" (default item resource), "layout": column | row | flowHorizontal | flowVertical,
// "lineGap", "columnGap", "lineItemCount", "numItems" (0..10000)

constexpr std::string_view kListKeys[] = {"item",      "layout",        "lineGap",
                                          "columnGap", "lineItemCount", "numItems"};

struct ListFields : KindFields {
    std::optional<std::string> item;
    std::optional<ListLayout> layout;
    std::optional<float> lineGap, columnGap;
    std::optional<int> lineItemCount, numItems;
};

std::shared_ptr<const KindFields> ParseList(JsonReader& r, const Json& j, const JsonWhere& w) {
    auto f = std::make_shared<ListFields>();
    r.Opt(j, "item", f->item, w);
    r.OptEnum(j, "layout", f->layout, w,
              {{"column", ListLayout::SingleColumn},
               {"row", ListLayout::SingleRow},
               {"flowHorizontal", ListLayout::FlowHorizontal},
               {"flowVertical", ListLayout::FlowVertical}});
    r.Opt(j, "lineGap", f->lineGap, w);
    r.Opt(j, "columnGap", f->columnGap, w);
    r.Opt(j, "lineItemCount", f->lineItemCount, w);
    r.Opt(j, "numItems", f->numItems, w);
    if (f->numItems && (*f->numItems < 0 || *f->numItems > 10000)) {
        r.Problem(w, "'numItems' must be between 0 and 10000");
        f->numItems.reset();
    }
    return f;
}

void FinishList(GObject& o, KindSource resource, KindSource node) {
    auto& list = static_cast<GList&>(o);
    for (const KindSource& s : {resource, node}) {
        const ListFields* f = As<ListFields>(s.fields);
        if (!f) continue;
        if (f->item) {
            std::string url = *f->item;
            std::string pk, rs;
            if (!UIPackage::ParseURL(url, pk, rs)) url = UIPackage::GetItemURL(s.pkg->name(), url);
            list.SetDefaultItem(url);
        }
        if (f->layout) list.SetLayout(*f->layout);
        if (f->lineGap) list.SetLineGap(*f->lineGap);
        if (f->columnGap) list.SetColumnGap(*f->columnGap);
        if (f->lineItemCount) list.SetLineItemCount(*f->lineItemCount);
    }
    // Items are made once, for the node's count or else the resource's.
    const ListFields* own = As<ListFields>(node.fields);
    const ListFields* def = As<ListFields>(resource.fields);
    std::optional<int> n = own && own->numItems ? own->numItems
                           : def                ? def->numItems
                                                : std::nullopt;
    if (n) list.SetNumItems(*n);
}

// ---- progress ------------------------------------------------------------------------------
// "min", "max", "value", "titleType": percent | valueAndMax | value | max | none. Its children
// "bar" / "bar_v" stretch, "title" shows the value.

constexpr std::string_view kProgressKeys[] = {"min", "max", "value", "titleType"};

struct ProgressFields : KindFields {
    std::optional<float> min, max, value;
    std::optional<ProgressTitleType> titleType;
};

std::shared_ptr<const KindFields> ParseProgress(JsonReader& r, const Json& j, const JsonWhere& w) {
    auto f = std::make_shared<ProgressFields>();
    r.Opt(j, "min", f->min, w);
    r.Opt(j, "max", f->max, w);
    r.Opt(j, "value", f->value, w);
    r.OptEnum(j, "titleType", f->titleType, w,
              {{"percent", ProgressTitleType::Percent},
               {"valueAndMax", ProgressTitleType::ValueAndMax},
               {"value", ProgressTitleType::Value},
               {"max", ProgressTitleType::Max},
               {"none", ProgressTitleType::None}});
    return f;
}

void FinishProgress(GObject& o, KindSource resource, KindSource node) {
    auto& bar = static_cast<GProgressBar&>(o);
    for (const KindSource& s : {resource, node}) {
        const ProgressFields* f = As<ProgressFields>(s.fields);
        if (!f) continue;
        if (f->min) bar.SetMin(*f->min);
        if (f->max) bar.SetMax(*f->max);
        if (f->titleType) bar.SetTitleType(*f->titleType);
        if (f->value) bar.SetValue(*f->value);
    }
    bar.SetupFromChildren();
}

// ---- the table -----------------------------------------------------------------------------

constexpr std::array kKinds = {
    ObjectKind{.name = "image",
               .keys = kImageKeys,
               .parse = ParseImage,
               .create = Create<GImage>,
               .build = BuildImage},
    ObjectKind{.name = "text",
               .ownSize = true,
               .keys = kTextKeys,
               .parse = ParseText,
               .create = Create<GTextField>,
               .build = BuildText},
    ObjectKind{.name = "graph",
               .keys = kGraphKeys,
               .parse = ParseGraph,
               .create = Create<GGraph>,
               .build = BuildGraph},
    ObjectKind{.name = "loader",
               .keys = kLoaderKeys,
               .parse = ParseLoader,
               .create = Create<GLoader>,
               .build = BuildLoader},
    ObjectKind{.name = "group", .create = Create<GGroup>},
    ObjectKind{.name = "component",
               .component = true,
               .extension = true,
               .classFromResource = true,
               .create = Create<GComponent>},
    ObjectKind{.name = "button",
               .component = true,
               .extension = true,
               .opaque = true,
               .keys = kButtonKeys,
               .parse = ParseButton,
               .create = Create<GButton>,
               .finish = FinishButton},
    ObjectKind{.name = "list",
               .component = true,
               .extension = true,
               .opaque = true,
               .keys = kListKeys,
               .parse = ParseList,
               .create = Create<GList>,
               .finish = FinishList},
    ObjectKind{.name = "progress",
               .component = true,
               .extension = true,
               .keys = kProgressKeys,
               .parse = ParseProgress,
               .create = Create<GProgressBar>,
               .finish = FinishProgress},
};

}  // namespace

std::span<const ObjectKind> ObjectKinds() {
    return kKinds;
}

const ObjectKind* FindKind(std::string_view name) {
    for (const ObjectKind& k : kKinds)
        if (k.name == name) return &k;
    return nullptr;
}

const ObjectKind& ComponentKind() {
    return *FindKind("component");
}

std::string KindNames(bool extensionsOnly) {
    std::string out;
    for (const ObjectKind& k : kKinds) {
        if (extensionsOnly && !k.extension) continue;
        if (!out.empty()) out += " | ";
        out += k.name;
    }
    return out;
}

const KindFields* FieldsFor(const std::vector<FieldsOfKind>& all, const ObjectKind& kind) {
    for (const FieldsOfKind& f : all)
        if (f.kind == &kind) return f.fields.get();
    return nullptr;
}

}  // namespace uikit
