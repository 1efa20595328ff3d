#include "uikit/package_builder.h"

#include "engine/core/log.h"
#include "uikit/controller.h"
#include "uikit/gbutton.h"
#include "uikit/ggraph.h"
#include "uikit/ggroup.h"
#include "uikit/gimage.h"
#include "uikit/glist.h"
#include "uikit/gloader.h"
#include "uikit/gprogressbar.h"
#include "uikit/gtextfield.h"
#include "uikit/transition.h"
#include "uikit/ui_system.h"

namespace uikit {
namespace {

// Resources that include each other would build forever.
constexpr int kMaxDepth = 24;

struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};

bool DefaultOpaque(ObjectType t) {
    return t == ObjectType::Button || t == ObjectType::List || t == ObjectType::Loader;
}

// A page given by name or by index (as text) to the page's name; empty when unknown.
std::string PageName(const Controller& c, const std::string& key) {
    if (c.HasPage(key)) return key;
    if (!key.empty() && key.find_first_not_of("0123456789") == std::string::npos) {
        int i = std::stoi(key);
        if (i >= 0 && i < c.pageCount()) return c.GetPageName(i);
    }
    return {};
}

// A gear value from its JSON form, starting from the object's current value.
GearValue ToGearValue(GearType type, const Json& j, GearValue base) {
    switch (type) {
        case GearType::XY:
        case GearType::Size:
        case GearType::Scale:
            base.v.x = j[0].get<float>();
            base.v.y = j[1].get<float>();
            break;
        case GearType::Look:
            if (j.contains("alpha") && j["alpha"].is_number()) base.v.x = j["alpha"].get<float>();
            if (j.contains("rotation") && j["rotation"].is_number())
                base.v.y = j["rotation"].get<float>();
            if (j.contains("grayed") && j["grayed"].is_boolean())
                base.v.z = j["grayed"].get<bool>() ? 1 : 0;
            if (j.contains("touchable") && j["touchable"].is_boolean())
                base.v.w = j["touchable"].get<bool>() ? 1 : 0;
            break;
        case GearType::Color: {
            glm::vec4 c;
            if (engine::ReadColor(j, c)) base.v = c;
            break;
        }
        case GearType::Text:
        case GearType::Icon:
            base.s = j.get<std::string>();
            break;
        case GearType::Display:
            break;
    }
    return base;
}

}  // namespace

const ComponentDesc* PackageBuilder::Resolve(const UIPackage& from, const std::string& src,
                                             const UIPackage*& owner) const {
    std::string pkg, res;
    if (!UIPackage::ParseURL(src, pkg, res)) {
        pkg = from.name();
        res = src;
    }
    owner = pkg == from.name() ? &from : store_.Find(pkg);
    if (!owner) {
        engine::Log::Warn("ui: package '{}' is not added (needed for '{}' in package '{}')", pkg,
                          src, from.name());
        return nullptr;
    }
    const ComponentDesc* c = owner->FindComponent(res);
    if (!c)
        engine::Log::Warn("ui: package '{}' has no component '{}' (named in package '{}')", pkg,
                          res, from.name());
    return c;
}

const ImageResDesc* PackageBuilder::ResolveImage(const UIPackage& from,
                                                 const std::string& src) const {
    std::string pkg, res;
    if (!UIPackage::ParseURL(src, pkg, res)) {
        pkg = from.name();
        res = src;
    }
    const UIPackage* owner = pkg == from.name() ? &from : store_.Find(pkg);
    const ImageResDesc* img = owner ? owner->FindImage(res) : nullptr;
    if (!img)
        engine::Log::Warn("ui: package '{}' has no image '{}' (named in package '{}')", pkg, res,
                          from.name());
    return img;
}

GObject* PackageBuilder::NewOfType(ObjectType t) {
    switch (t) {
        case ObjectType::Image:
            return New<GImage>();
        case ObjectType::Text:
            return New<GTextField>();
        case ObjectType::Graph:
            return New<GGraph>();
        case ObjectType::Loader:
            return New<GLoader>();
        case ObjectType::Group:
            return New<GGroup>();
        case ObjectType::Button:
            return New<GButton>();
        case ObjectType::List:
            return New<GList>();
        case ObjectType::ProgressBar:
            return New<GProgressBar>();
        default:
            return New<GComponent>();
    }
}

GObject* PackageBuilder::Create(const UIPackage& pkg, std::string_view res) {
    if (store_.buildDepth >= kMaxDepth) {
        engine::Log::Warn("ui: package '{}', component '{}': resources include each other too deep",
                          pkg.name(), res);
        return nullptr;
    }
    DepthGuard guard(store_.buildDepth);
    if (const ComponentDesc* c = pkg.FindComponent(res)) {
        ObjectType t = c->extension.value_or(ObjectType::Component);
        GObject* o = NewOfType(t);
        o->SetResource(pkg.name(), std::string(res));
        o->SetName(std::string(res));
        auto* com = static_cast<GComponent*>(o);
        com->SetOpaque(DefaultOpaque(t));
        BuildContent(com, pkg, *c);
        if (c->pivot) o->SetPivot(c->pivot->x, c->pivot->y, c->anchor.value_or(false));
        ApplyExtension(o, pkg, c->button, c->list, c->progress);
        SetupExtension(o, c->list, {});
        return o;
    }
    if (const ImageResDesc* img = pkg.FindImage(res)) {
        auto* im = New<GImage>();
        im->SetResource(pkg.name(), std::string(res));
        im->SetName(std::string(res));
        im->SetTexture(img->texture);
        im->SetScale9(img->scale9);
        im->SetCornerRadius(img->radius);
        im->SetColor(img->color);
        im->SetSize(img->size);
        return im;
    }
    engine::Log::Warn("ui: package '{}' has no component '{}'", pkg.name(), res);
    return nullptr;
}

void PackageBuilder::BuildContent(GComponent* com, const UIPackage& pkg, const ComponentDesc& c) {
    if (c.size) com->SetSize(*c.size);
    if (c.opaque) com->SetOpaque(*c.opaque);
    if (c.clip) com->SetClipChildren(*c.clip);
    for (auto& cd : c.controllers) {
        Controller* ctl = com->AddController(cd.name, cd.pages);
        if (!cd.selected.empty()) {
            std::string page = PageName(*ctl, cd.selected);
            if (page.empty())
                engine::Log::Warn(
                    "ui: package '{}', component '{}': controller '{}' has no page '{}'",
                    pkg.name(), c.name, cd.name, cd.selected);
            else
                ctl->selected_ = ctl->GetPageIndex(page);
        }
    }
    size_t first = size_t(com->numChildren());
    for (auto& n : c.children) BuildNode(pkg, n, com);
    FinishChildren(com, pkg, c, first);
    for (auto& td : c.transitions) com->AddTransition(std::make_unique<Transition>(com, td));
}

void PackageBuilder::FinishChildren(GComponent* com, const UIPackage& pkg, const ComponentDesc& c,
                                    size_t firstChild) {
    // Groups and gears refer to siblings and to the parent's controllers, so they are set up
    // once every child exists.
    size_t i = firstChild;
    for (auto& n : c.children) {
        if (i >= size_t(com->numChildren())) break;
        GObject* o = com->GetChildAt(int(i));
        if (!o || o->name() != n.name) continue;  // a child that could not be built
        ++i;
        if (!n.group.empty()) {
            GObject* g = com->FindChild(n.group);
            if (g && g->asGroup())
                o->SetGroup(g->asGroup());
            else
                engine::Log::Warn("ui: package '{}', component '{}', child '{}': no group '{}'",
                                  pkg.name(), c.name, n.name, n.group);
        }
        AddGears(o, com, n.gears, pkg);
    }
    for (int k = 0; k < com->numControllers(); ++k)
        for (GObject* child : std::vector<GObject*>(com->children()))
            child->ApplyControllerGears(*com->GetControllerAt(k));
}

void PackageBuilder::AddGears(GObject* o, GComponent* parent, const std::vector<GearDesc>& gears,
                              const UIPackage& pkg) {
    for (auto& gd : gears) {
        Controller* c = parent->FindController(gd.controller);
        if (!c) {
            engine::Log::Warn(
                "ui: package '{}', component '{}', child '{}': gear names no controller '{}'",
                pkg.name(), parent->resourceName(), o->name(), gd.controller);
            continue;
        }
        Gear& g = o->AddGear(gd.type, gd.controller);
        g.tween = gd.tween;
        for (auto& p : gd.pages) {
            std::string name = PageName(*c, p);
            if (name.empty())
                engine::Log::Warn(
                    "ui: package '{}', child '{}': gear page '{}' is not a page of '{}'",
                    pkg.name(), o->name(), p, gd.controller);
            else
                g.pages.push_back(name);
        }
        if (gd.defaultValue)
            g.defaultValue = ToGearValue(gd.type, *gd.defaultValue, g.defaultValue);
        for (auto& [key, v] : gd.values) {
            std::string name = PageName(*c, key);
            if (name.empty()) {
                engine::Log::Warn(
                    "ui: package '{}', child '{}': gear page '{}' is not a page of '{}'",
                    pkg.name(), o->name(), key, gd.controller);
                continue;
            }
            g.values[name] = ToGearValue(gd.type, v, g.defaultValue);
        }
    }
}

GObject* PackageBuilder::BuildNode(const UIPackage& pkg, const NodeDesc& n, GComponent* parent) {
    bool componentLike = n.type == ObjectType::Component || n.type == ObjectType::Button ||
                         n.type == ObjectType::List || n.type == ObjectType::ProgressBar;
    const ComponentDesc* srcDesc = nullptr;
    const UIPackage* srcPkg = &pkg;
    if (componentLike && !n.src.empty()) {
        if (store_.buildDepth >= kMaxDepth) {
            engine::Log::Warn("ui: package '{}', child '{}': resources include each other too deep",
                              pkg.name(), n.name);
            return nullptr;
        }
        srcDesc = Resolve(pkg, n.src, srcPkg);
        if (!srcDesc) return nullptr;
    }
    DepthGuard guard(store_.buildDepth);

    ObjectType t = n.type;
    if (t == ObjectType::Component && srcDesc && srcDesc->extension) t = *srcDesc->extension;
    GObject* o = NewOfType(t);
    o->SetName(n.name);

    if (componentLike) {
        auto* com = static_cast<GComponent*>(o);
        com->SetOpaque(DefaultOpaque(t));
        if (srcDesc) {
            com->SetResource(srcPkg->name(), srcDesc->name);
            BuildContent(com, *srcPkg, *srcDesc);
            if (srcDesc->pivot)
                o->SetPivot(srcDesc->pivot->x, srcDesc->pivot->y, srcDesc->anchor.value_or(false));
        } else {
            com->SetResource(pkg.name(), n.name);
        }
        if (n.content) BuildContent(com, pkg, *n.content);
    }

    // Kind-specific content.
    switch (t) {
        case ObjectType::Image: {
            auto* im = static_cast<GImage*>(o);
            const ImageResDesc* res =
                n.image.src.empty() ? nullptr : ResolveImage(pkg, n.image.src);
            if (res) {
                im->SetTexture(res->texture);
                im->SetScale9(res->scale9);
                im->SetCornerRadius(res->radius);
                im->SetColor(res->color);
                im->SetSize(res->size);
            }
            if (n.image.texture) {
                im->SetTexture(n.image.texture);
                if (!res) im->SetSize(Vec2(n.image.texture->size()));
            }
            if (n.image.scale9) im->SetScale9(n.image.scale9);
            if (n.image.radius) im->SetCornerRadius(*n.image.radius);
            if (n.image.color) im->SetColor(*n.image.color);
            im->SetFillMethod(n.image.fillMethod);
            im->SetFillOrigin(n.image.fillOrigin);
            im->SetFillAmount(n.image.fillAmount);
            break;
        }
        case ObjectType::Text: {
            auto* tf = static_cast<GTextField*>(o);
            tf->SetTextFormat(n.text.format);
            tf->SetSingleLine(n.text.singleLine);
            // A text with a given box keeps it unless the package says otherwise.
            tf->SetAutoSize(n.text.autoSizeGiven ? n.text.autoSize
                            : n.size             ? AutoSizeType::None
                                                 : AutoSizeType::Both);
            if (n.size) tf->SetSize(*n.size);
            tf->SetTemplateVars(n.text.templateVars);
            tf->SetText(n.text.text);
            break;
        }
        case ObjectType::Graph: {
            auto* gr = static_cast<GGraph*>(o);
            if (n.graph.shape == GraphShape::Rect)
                gr->DrawRect(n.graph.lineSize, n.graph.line, n.graph.fill, n.graph.radius);
            else if (n.graph.shape == GraphShape::Ellipse)
                gr->DrawEllipse(n.graph.lineSize, n.graph.line, n.graph.fill);
            break;
        }
        case ObjectType::Loader: {
            auto* ld = static_cast<GLoader*>(o);
            ld->SetResource(pkg.name(), n.name);
            if (n.size) ld->SetSize(*n.size);
            ld->SetFill(n.loader.fill);
            ld->SetAlign(n.loader.align);
            ld->SetVerticalAlign(n.loader.valign);
            ld->SetAutoSize(n.loader.autoSize);
            ld->SetColor(n.loader.color);
            ld->SetFillMethod(n.loader.fillMethod);
            ld->SetFillOrigin(n.loader.fillOrigin);
            ld->SetFillAmount(n.loader.fillAmount);
            if (!n.loader.url.empty()) {
                std::string url = n.loader.url;
                // A bare package resource name means this package.
                if (url.rfind("ui://", 0) != 0 && (pkg.FindComponent(url) || pkg.FindImage(url)))
                    url = UIPackage::GetItemURL(pkg.name(), url);
                ld->SetURL(url);
            }
            break;
        }
        default:
            break;
    }

    // Common properties; a node's size overrides its resource's.
    o->SetXY(n.pos.x, n.pos.y);
    if (n.size && t != ObjectType::Text) o->SetSize(*n.size);
    if (n.pivot)
        o->SetPivot(n.pivot->x, n.pivot->y, n.anchor.value_or(o->pivotAsAnchor()));
    else if (n.anchor)
        o->SetPivot(o->pivotX(), o->pivotY(), *n.anchor);
    o->SetScale(n.scale);
    o->SetRotation(n.rotation);
    o->SetAlpha(n.alpha);
    o->SetVisible(n.visible);
    o->SetTouchable(n.touchable);
    o->SetGrayed(n.grayed);
    o->SetSortingOrder(n.sortingOrder);
    o->SetRelation(n.relation);

    if (componentLike) {
        if (srcDesc) ApplyExtension(o, *srcPkg, srcDesc->button, srcDesc->list, srcDesc->progress);
        ApplyExtension(o, pkg, n.button, n.list, n.progress);
        SetupExtension(o, srcDesc ? srcDesc->list : ListProps{}, n.list);
    }
    parent->AddChild(o);
    return o;
}

void PackageBuilder::ApplyExtension(GObject* o, const UIPackage& pkg, const ButtonProps& b,
                                    const ListProps& l, const ProgressProps& p) {
    if (auto* btn = o->asButton()) {
        if (b.mode) btn->SetMode(*b.mode);
        if (b.title) btn->SetTitle(*b.title);
        if (b.icon) btn->SetIcon(*b.icon);
        if (b.downScale) btn->SetDownScale(*b.downScale);
        if (b.relatedController || b.relatedPage)
            btn->SetRelatedController(b.relatedController.value_or(btn->relatedController()),
                                      b.relatedPage.value_or(btn->relatedPage()));
        if (b.selected) btn->SetSelected(*b.selected);
    }
    if (auto* list = o->asList()) {
        if (l.item) {
            std::string url = *l.item;
            std::string pk, rs;
            if (!UIPackage::ParseURL(url, pk, rs)) url = UIPackage::GetItemURL(pkg.name(), url);
            list->SetDefaultItem(url);
        }
        if (l.layout) list->SetLayout(*l.layout);
        if (l.lineGap) list->SetLineGap(*l.lineGap);
        if (l.columnGap) list->SetColumnGap(*l.columnGap);
        if (l.lineItemCount) list->SetLineItemCount(*l.lineItemCount);
    }
    if (auto* bar = o->asProgress()) {
        if (p.min) bar->SetMin(*p.min);
        if (p.max) bar->SetMax(*p.max);
        if (p.titleType) bar->SetTitleType(*p.titleType);
        if (p.value) bar->SetValue(*p.value);
    }
}

void PackageBuilder::SetupExtension(GObject* o, const ListProps& l1, const ListProps& l2) {
    if (auto* btn = o->asButton()) btn->SetupFromChildren();
    if (auto* bar = o->asProgress()) bar->SetupFromChildren();
    if (auto* list = o->asList()) {
        std::optional<int> n = l2.numItems ? l2.numItems : l1.numItems;
        if (n) list->SetNumItems(*n);
    }
}

}  // namespace uikit
