/*
 * Turns a package's parsed descriptions into UI objects. Create starts from a resource name; below
 * it BuildContent and BuildNode call each other down the tree, and a node made from another
 * component gets that component's content first and its own inline content on top. When the nodes
 * of one content have been added, FinishChildren links them to groups and controllers, which needs
 * all siblings present. The nesting depth and the list of resources under construction live in the
 * PackageStore, not in the builder, so nested builds on the same store see them, and scope guards
 * undo both on each return path.
 */
#include "uikit/package_builder.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "engine/core/log.h"
#include "uikit/controller.h"
#include "uikit/gcomponent.h"
#include "uikit/ggroup.h"
#include "uikit/gimage.h"
#include "uikit/json_reader.h"
#include "uikit/transition.h"
#include "uikit/ui_system.h"

namespace uikit {
namespace {

// Resources that include each other would build forever.
constexpr int kMaxDepth = 24;

struct DepthGuard {
    // Held by reference, so the store's own counter goes up for the guard's lifetime and the early
    // returns need no matching decrement.
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};

// A resource stays marked while it is built (list items it makes included), so one that
// includes itself is cut where it comes round again. The depth limit alone would let every
// level multiply the objects: three children a level is half a million objects by then.
struct BuildingGuard {
    std::vector<const ComponentDesc*>& building;
    BuildingGuard(std::vector<const ComponentDesc*>& b, const ComponentDesc* c) : building(b) {
        building.push_back(c);
    }
    // Removes the last entry, not a particular one, so guards must end in the reverse order of
    // their creation, as scoped locals do.
    ~BuildingGuard() { building.pop_back(); }
};

// Compares addresses, not names, so two packages may each have a resource of the same name without
// one blocking the other.
bool IsBuilding(const PackageStore& store, const ComponentDesc* c) {
    return std::find(store.building.begin(), store.building.end(), c) != store.building.end();
}

// A page given by name or by index (as text) to the page's name; empty when unknown.
std::string PageName(const Controller& c, const std::string& key) {
    // A name wins over an index: with pages "1" and "0", the key "1" gives the page called "1",
    // which is at index 0.
    if (c.HasPage(key)) return key;
    int i = -1;
    const char* end = key.data() + key.size();
    auto [at, err] = std::from_chars(key.data(), end, i);
    // The whole text must be a number in range. "2x" parses as 2 but stops before the end, and
    // "-1" fails the lower bound, so both count as unknown.
    if (err == std::errc() && at == end && i >= 0 && i < c.pageCount()) return c.GetPageName(i);
    return {};
}

// A gear value from its JSON form (its shape checked by the parser), starting from the
// object's current value.
GearValue ToGearValue(GearType type, const Json& j, GearValue base) {
    Vec2 xy;
    Color c;
    switch (type) {
        case GearType::XY:
        case GearType::Size:
        case GearType::Scale:
            // On a failed conversion the base value stays as it was; on success only x and y
            // change.
            if (JsonReader::ToVec2(j, xy)) {
                base.v.x = xy.x;
                base.v.y = xy.y;
            }
            break;
        case GearType::Look:
            if (!j.is_object()) break;
            // A look value packs four properties into one vector: alpha in x, rotation in y,
            // grayed in z and touchable in w. A key that is absent keeps the base's component, so
            // a page may state just what differs.
            if (j.contains("alpha")) JsonReader::ToFloat(j["alpha"], base.v.x);
            if (j.contains("rotation")) JsonReader::ToFloat(j["rotation"], base.v.y);
            if (j.contains("grayed") && j["grayed"].is_boolean())
                base.v.z = j["grayed"].get<bool>() ? 1 : 0;
            if (j.contains("touchable") && j["touchable"].is_boolean())
                base.v.w = j["touchable"].get<bool>() ? 1 : 0;
            break;
        case GearType::Color:
            if (JsonReader::ToColor(j, c)) base.v = c;
            break;
        case GearType::Text:
        case GearType::Icon:
            if (j.is_string()) base.s = j.get<std::string>();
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
    // Text that does not parse as a url is taken as a resource name in the package that mentions
    // it.
    if (!UIPackage::ParseURL(src, pkg, res)) {
        pkg = from.name();
        res = src;
    }
    // The owner is handed back because the component's own nodes must later resolve their names
    // against that package, not against the one that referred to it.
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
    // A missing package and a missing image both end as a null image and share one log line.
    const UIPackage* owner = pkg == from.name() ? &from : store_.Find(pkg);
    const ImageResDesc* img = owner ? owner->FindImage(res) : nullptr;
    if (!img)
        engine::Log::Warn("ui: package '{}' has no image '{}' (named in package '{}')", pkg, res,
                          from.name());
    return img;
}

// All five properties are written even when they hold defaults, so an image that showed another
// resource before keeps none of that one's corner radius, tint or scale9.
void PackageBuilder::ShowImage(GImage& im, const ImageResDesc& res) {
    im.SetTexture(res.texture);
    im.SetScale9(res.scale9);
    im.SetCornerRadius(res.radius);
    im.SetColor(res.color);
    im.SetSize(res.size);
}

GObject* PackageBuilder::Create(const UIPackage& pkg, std::string_view res) {
    // Tested before the guard raises the count: a call at depth 23 still builds, one at depth 24
    // is refused.
    if (store_.buildDepth >= kMaxDepth) {
        engine::Log::Warn("ui: package '{}', component '{}': resources include each other too deep",
                          pkg.name(), res);
        return nullptr;
    }
    DepthGuard guard(store_.buildDepth);
    // Components are looked up before images, so a name used by both gives the component.
    if (const ComponentDesc* c = pkg.FindComponent(res)) {
        if (IsBuilding(store_, c)) {
            engine::Log::Warn("ui: package '{}', component '{}': it includes itself; left out",
                              pkg.name(), res);
            return nullptr;
        }
        BuildingGuard building(store_.building, c);
        const ObjectKind& kind = c->extension ? *c->extension : ComponentKind();
        GObject* o = kind.create();
        o->SetResource(pkg.name(), std::string(res));
        o->SetName(std::string(res));
        auto* com = static_cast<GComponent*>(o);
        // The kind's default goes in first, because BuildContent may replace it with the
        // description's own setting.
        com->SetOpaque(kind.opaque);
        BuildContent(com, pkg, *c);
        if (c->pivot) o->SetPivot(c->pivot->x, c->pivot->y, c->anchor.value_or(false));
        // There is no node here, so the node's side of the fields stays empty; BuildNode fills
        // both sides.
        if (kind.finish) kind.finish(*o, {FieldsFor(c->fields, kind), &pkg}, {});
        return o;
    }
    if (const ImageResDesc* img = pkg.FindImage(res)) {
        auto* im = New<GImage>();
        im->SetResource(pkg.name(), std::string(res));
        im->SetName(std::string(res));
        ShowImage(*im, *img);
        return im;
    }
    engine::Log::Warn("ui: package '{}' has no component '{}'", pkg.name(), res);
    return nullptr;
}

// Can run twice on one object, for the source resource and then for the node's inline content.
// Optional fields that are unset leave alone what the first run set.
void PackageBuilder::BuildContent(GComponent* com, const UIPackage& pkg, const ComponentDesc& c) {
    if (c.size) com->SetSize(*c.size);
    if (c.opaque) com->SetOpaque(*c.opaque);
    if (c.clip) com->SetClipChildren(*c.clip);
    for (auto& cd : c.controllers) {
        Controller* ctl = com->AddController(cd.name, cd.pages);
        // The start page is written straight to the field, before this content's nodes are built;
        // FinishChildren applies it to their gears at the end.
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
    // Children from an earlier run stay in front: if the source resource made 3, the inline nodes
    // are matched from index 3 on.
    size_t first = size_t(com->numChildren());
    for (auto& n : c.children) BuildNode(pkg, n, com);
    FinishChildren(com, pkg, c, first);
    // The name is looked up among all children of the component, so inline content can use a child
    // of the source resource as its mask.
    if (c.mask) {
        // SetMask logs a child that cannot mask.
        if (GObject* m = com->FindChild(*c.mask))
            com->SetMask(m, c.reversedMask);
        else
            engine::Log::Warn("ui: package '{}', component '{}': mask '{}' names no child; no mask",
                              pkg.name(), c.name, *c.mask);
    }
    for (auto& td : c.transitions) com->AddTransition(std::make_unique<Transition>(com, td));
}

void PackageBuilder::FinishChildren(GComponent* com, const UIPackage& pkg, const ComponentDesc& c,
                                    size_t firstChild) {
    // Groups and gears refer to siblings and to the parent's controllers, so they are set up
    // once every child exists.
    size_t i = firstChild;
    // Walks descriptions and children side by side, and i moves on only at a match. If b of a, b,
    // c was left out, the children are a and c: b fails against c, i stays, and c then matches.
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
    // Runs after all gears are added, so each child starts in the state of the selected pages. The
    // child list is copied first, so a change to it while gears apply cannot upset the loop.
    for (int k = 0; k < com->numControllers(); ++k)
        for (GObject* child : std::vector<GObject*>(com->children()))
            child->ApplyControllerGears(*com->GetControllerAt(k));
}

void PackageBuilder::AddGears(GObject* o, GComponent* parent, const std::vector<GearDesc>& gears,
                              const UIPackage& pkg) {
    for (auto& gd : gears) {
        Controller* c = parent->FindController(gd.controller);
        // Only this gear is dropped; the object keeps its others.
        if (!c) {
            engine::Log::Warn(
                "ui: package '{}', component '{}', child '{}': gear names no controller '{}'",
                pkg.name(), parent->resourceName(), o->name(), gd.controller);
            continue;
        }
        Gear& g = o->AddGear(gd.type, gd.controller);
        g.tween = gd.tween;
        for (auto& p : gd.pages) {
            // Indices become page names here, so the gear stores names only.
            std::string name = PageName(*c, p);
            if (name.empty())
                engine::Log::Warn(
                    "ui: package '{}', child '{}': gear page '{}' is not a page of '{}'",
                    pkg.name(), o->name(), p, gd.controller);
            else
                g.pages.push_back(name);
        }
        // The default must be settled before the page values, which start from it. With a look
        // default of alpha 0.5, a page that gives only rotation 90 ends up with alpha 0.5 and
        // rotation 90.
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
            // Two keys can mean the same page, by index and by name. The map runs in text order,
            // so for page 0 called "idle" the entry "0" is stored first and "idle" replaces it.
            g.values[name] = ToGearValue(gd.type, v, g.defaultValue);
        }
    }
}

GObject* PackageBuilder::BuildNode(const UIPackage& pkg, const NodeDesc& n, GComponent* parent) {
    const ObjectKind& kind = *n.kind;
    const ComponentDesc* srcDesc = nullptr;
    const UIPackage* srcPkg = &pkg;
    // Only a node with a source can recurse without end; inline content is no deeper than the
    // file. These checks come before the object is created, so a null return leaves nothing half
    // built.
    if (kind.component && !n.src.empty()) {
        if (store_.buildDepth >= kMaxDepth) {
            engine::Log::Warn("ui: package '{}', child '{}': resources include each other too deep",
                              pkg.name(), n.name);
            return nullptr;
        }
        srcDesc = Resolve(pkg, n.src, srcPkg);
        if (!srcDesc) return nullptr;
        if (IsBuilding(store_, srcDesc)) {
            engine::Log::Warn(
                "ui: package '{}', child '{}': resource '{}' includes itself; left out", pkg.name(),
                n.name, n.src);
            return nullptr;
        }
    }
    DepthGuard guard(store_.buildDepth);
    // Optional because a node without a source marks nothing. Declared at function scope so that
    // the mark also covers the kind's build and finish steps, not just BuildContent.
    std::optional<BuildingGuard> building;
    if (srcDesc) building.emplace(store_.building, srcDesc);

    // A kind with classFromResource takes its class from the source's extension, if that has one.
    // From here on cls decides defaults and hooks, while kind still says what the node was written
    // as.
    const ObjectKind& cls =
        kind.classFromResource && srcDesc && srcDesc->extension ? *srcDesc->extension : kind;
    GObject* o = cls.create();
    o->SetName(n.name);

    if (kind.component) {
        auto* com = static_cast<GComponent*>(o);
        com->SetOpaque(cls.opaque);
        if (srcDesc) {
            com->SetResource(srcPkg->name(), srcDesc->name);
            BuildContent(com, *srcPkg, *srcDesc);
            if (srcDesc->pivot)
                o->SetPivot(srcDesc->pivot->x, srcDesc->pivot->y, srcDesc->anchor.value_or(false));
        } else {
            com->SetResource(pkg.name(), n.name);
        }
        // Inline content resolves its names in the node's package, while the source content above
        // used the source's package.
        if (n.content) BuildContent(com, pkg, *n.content);
    }
    if (cls.build) cls.build(KindBuild{*this, pkg, n}, *o, FieldsFor(n.fields, cls));

    // Common properties; a node's size overrides its resource's.
    o->SetXY(n.pos.x, n.pos.y);
    if (n.size && !cls.ownSize) o->SetSize(*n.size);
    // Each half can be overridden alone: a new pivot keeps the resource's anchor flag unless the
    // node gives one, and a lone anchor keeps the resource's pivot point.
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

    // Resource fields and node fields each travel with the package they were written in, since
    // that is where their names belong. Without a source the first set is null.
    if (cls.finish)
        cls.finish(*o, {srcDesc ? FieldsFor(srcDesc->fields, cls) : nullptr, srcPkg},
                   {FieldsFor(n.fields, cls), &pkg});
    parent->AddChild(o);
    return o;
}

}  // namespace uikit
