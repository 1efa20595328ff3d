/*
 * Turns a package's JSON tree into the descriptors a UIPackage holds, checking it on the way.
 * Parse walks the images, then the components; a component leads to its controllers, children and
 * transitions, and a child to its gears, relations and kind fields. ParseComponent and ParseNode
 * call each other, since a child may carry a component's content inline. The parsers of single
 * pieces fill an out parameter and return false when the piece is unusable, so that the caller
 * leaves it out; lesser problems are logged and the piece is kept. One reader, r_, serves the
 * whole walk, and the Where passed down places each problem.
 */
#include "uikit/package_parser.h"

#include <set>
#include <vector>

#include "uikit/relation_parser.h"

namespace uikit {
namespace {

// Fields of every node.
constexpr std::string_view kNodeKeys[] = {
    "type",   "name",         "x",     "y",        "w",        "h",       "size",
    "pivot",  "anchor",       "scale", "rotation", "alpha",    "visible", "touchable",
    "grayed", "sortingOrder", "group", "gears",    "relations"};
// Fields of a node of a component kind, besides "src": inline content.
constexpr std::string_view kInlineKeys[] = {"children", "controllers", "transitions", "opaque",
                                            "clip",     "mask",        "reversedMask"};
// Fields of a component resource.
constexpr std::string_view kResourceKeys[] = {
    "size",         "w",     "h",      "extension",   "opaque",   "clip",       "mask",
    "reversedMask", "pivot", "anchor", "controllers", "children", "transitions"};

void Append(std::vector<std::string_view>& to, std::span<const std::string_view> keys) {
    to.insert(to.end(), keys.begin(), keys.end());
}

// The fields a node or resource of `kind` accepts besides its general ones.
void AppendKindKeys(std::vector<std::string_view>& to, const ObjectKind& kind) {
    Append(to, kind.keys);
    // The class of such a node is known only from the resource it shows, so at this point the
    // fields of every extension kind have to be accepted.
    if (!kind.classFromResource) return;
    for (const ObjectKind& k : ObjectKinds())
        if (k.extension && &k != &kind) Append(to, k.keys);
}

// Tests presence only: a key with an empty list or a null value counts as there. ParseNode relies
// on this to decide whether a node has inline content.
bool HasAnyOf(const Json& j, std::span<const std::string_view> keys) {
    for (std::string_view k : keys)
        if (j.contains(k)) return true;
    return false;
}

}  // namespace

std::unique_ptr<UIPackage> PackageParser::Parse(const Json& root) {
    Where top;
    if (!root.is_object()) {
        r_.Problem(top, "the file must hold a JSON object");
        return nullptr;
    }
    r_.CheckKeys(root, top, {"name", "images", "components"});
    auto pkg = std::make_unique<UIPackage>();
    pkg->name_ = r_.package();
    // The contains() test must come first here and in the other parsers: operator[] on a const
    // nlohmann object has undefined behaviour when the key is missing.
    if (root.contains("name") && root["name"].is_string() && root["name"] != r_.package())
        r_.Problem(top, "its \"name\" '" + root["name"].get<std::string>() +
                            "' differs from its file name; the file name counts");
    if (root.contains("images")) {
        if (!root["images"].is_object()) {
            r_.Problem(top, "\"images\" must be an object of image resources by name");
        } else {
            // A resource is stored only after it parsed, so one bad image costs just its own entry
            // in the map.
            for (auto it = root["images"].begin(); it != root["images"].end(); ++it) {
                ImageResDesc img;
                if (ParseImageRes(it.key(), it.value(), img))
                    pkg->images_[it.key()] = std::make_unique<ImageResDesc>(std::move(img));
            }
        }
    }
    if (root.contains("components")) {
        if (!root["components"].is_object()) {
            r_.Problem(top, "\"components\" must be an object of components by resource name");
        } else {
            for (auto it = root["components"].begin(); it != root["components"].end(); ++it) {
                ComponentDesc c;
                // The name has to be set here, because ParseComponent does not read one from the
                // JSON.
                c.name = it.key();
                // The child part of the place stays empty for a resource. ParseController and
                // ParseTransition see that and put their own name there instead.
                if (ParseComponent(it.value(), c, Where{it.key(), ""}, false))
                    pkg->components_[it.key()] = std::make_unique<ComponentDesc>(std::move(c));
            }
        }
    }
    return pkg;
}

// Fails only for a value that is not an object. A bad field, or a texture that gives null, still
// leaves an image under its name, so the outcome of the single reads is not tested.
bool PackageParser::ParseImageRes(const std::string& name, const Json& j, ImageResDesc& out) {
    Where w{"image " + name, ""};
    if (!j.is_object()) {
        r_.Problem(w, "an image resource must be an object");
        return false;
    }
    r_.CheckKeys(j, w, {"texture", "scale9", "color", "radius", "w", "h", "size"});
    out.name = name;
    r_.Str(j, "texture", out.texturePath, w);
    r_.Col(j, "color", out.color, w);
    r_.Num(j, "radius", out.radius, w);
    r_.Num(j, "w", out.size.x, w);
    r_.Num(j, "h", out.size.y, w);
    // Read after "w" and "h", so that "size" has the last word when a resource gives both forms.
    r_.V2(j, "size", out.size, w);
    r_.Scale9(j, out.scale9, w);
    if (!out.texturePath.empty()) {
        out.texture = r_.Texture(out.texturePath, w);
        // The texture's own size fills in only when both axes are zero. With "w" 40 and a height
        // of 0 the size stays 40 by 0.
        if (out.texture && out.size == Vec2(0)) out.size = Vec2(out.texture->size());
    }
    return true;
}

bool PackageParser::ParseController(const Json& j, ControllerDesc& out, const Where& w) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
        r_.Problem(w, "a controller must be an object with a \"name\"");
        return false;
    }
    out.name = j["name"].get<std::string>();
    // In inline content the place already names the node, and that name is kept; in a component
    // resource the controller's name takes the free spot.
    Where cw{w.component, w.child.empty() ? "controller " + out.name : w.child};
    r_.CheckKeys(j, cw, {"name", "pages", "selected"});
    if (j.contains("pages")) {
        const Json& p = j["pages"];
        int count = 0;
        // A count stands for pages named by their index: 3 gives "0", "1" and "2", and 0 gives no
        // pages. The upper limit keeps a mistyped number from filling the list with names.
        if (JsonReader::ToInt(p, count) && count >= 0 && count <= 1000) {
            for (int i = 0; i < count; ++i) out.pages.push_back(std::to_string(i));
        } else if (p.is_array()) {
            // An entry that is not a string is named by its position, so ["up", 5, "down"] gives
            // "up", "1" and "down". Positions in the list therefore stay the same as in the JSON.
            for (size_t i = 0; i < p.size(); ++i)
                out.pages.push_back(p[i].is_string() ? p[i].get<std::string>() : std::to_string(i));
        } else {
            r_.Problem(cw, "'pages' must be a list of names or a count up to 1000");
        }
    }
    if (j.contains("selected")) {
        // PageKey gives an empty string for a value it cannot use as a page. Whether the page
        // exists in the list above is not checked here.
        out.selected = JsonReader::PageKey(j["selected"]);
        if (out.selected.empty()) r_.Problem(cw, "'selected' must be a page name or index");
    }
    return true;
}

bool PackageParser::ParseGear(const Json& j, GearDesc& out, const Where& w) {
    if (!j.is_object()) {
        r_.Problem(w, "a gear must be an object");
        return false;
    }
    r_.CheckKeys(j, w, {"type", "controller", "pages", "values", "default", "tween"});
    if (!r_.Enum(j, "type", out.type, w,
                 {{"display", GearType::Display},
                  {"xy", GearType::XY},
                  {"size", GearType::Size},
                  {"scale", GearType::Scale},
                  {"look", GearType::Look},
                  {"color", GearType::Color},
                  {"text", GearType::Text},
                  {"icon", GearType::Icon}}))
        return false;
    // Without this test a gear that names no type would go on with whatever type the descriptor
    // starts with, and its values would be checked against that.
    if (!j.contains("type")) {
        r_.Problem(w, "a gear needs a \"type\"");
        return false;
    }
    if (!r_.Str(j, "controller", out.controller, w) || out.controller.empty()) {
        r_.Problem(w, "a gear needs a \"controller\"");
        return false;
    }
    if (j.contains("pages")) {
        if (!j["pages"].is_array()) {
            r_.Problem(w, "gear 'pages' must be a list of page names or indices");
        } else {
            // A bad entry is logged and skipped while the others stay, so the stored list can be
            // shorter than the one in the JSON.
            for (auto& p : j["pages"]) {
                std::string k = JsonReader::PageKey(p);
                if (k.empty())
                    r_.Problem(w, "gear 'pages' must be a list of page names or indices");
                else
                    out.pages.push_back(k);
            }
        }
    }
    // Values are first copied as raw JSON under their page key; their shape is checked further
    // down, once the whole gear has been read.
    if (j.contains("values")) {
        if (!j["values"].is_object())
            r_.Problem(w, "gear 'values' must be an object by page");
        else
            for (auto it = j["values"].begin(); it != j["values"].end(); ++it)
                out.values[it.key()] = it.value();
    }
    if (j.contains("default")) out.defaultValue = j["default"];
    if (j.contains("tween")) {
        const Json& t = j["tween"];
        if (!t.is_object()) {
            r_.Problem(w, "gear 'tween' must be an object");
        } else {
            r_.CheckKeys(t, w, {"duration", "delay", "ease"});
            // The object's presence switches the tween on, so an empty "tween": {} is enough and
            // runs with the descriptor's default duration, delay and ease.
            out.tween.enabled = true;
            r_.Num(t, "duration", out.tween.duration, w);
            r_.Num(t, "delay", out.tween.delay, w);
            r_.Ease(t, out.tween.ease, w,
                    "gear tween 'ease' is not an ease name (\"OutQuad\", ...)");
        }
    }
    // Value shapes are checked against the gear type, so the builder can take them as they
    // are.
    auto check = [&](const Json& v) {
        Vec2 xy;
        Color c;
        switch (out.type) {
            case GearType::XY:
            case GearType::Size:
            case GearType::Scale:
                return JsonReader::ToVec2(v, xy);
            case GearType::Look:
                return v.is_object();
            case GearType::Color:
                return JsonReader::ToColor(v, c);
            case GearType::Text:
            case GearType::Icon:
                return v.is_string();
            // A display gear accepts a value of any shape, so the checks below never remove one
            // from it.
            case GearType::Display:
                return true;
        }
        return false;
    };
    // The loop header does not advance the iterator: erase() returns the next entry, and stepping
    // on from an erased one would be invalid.
    for (auto it = out.values.begin(); it != out.values.end();) {
        if (!check(it->second)) {
            r_.Problem(w, "gear value for page '" + it->first + "' has the wrong shape");
            it = out.values.erase(it);
        } else {
            ++it;
        }
    }
    // A default of the wrong shape is reset to none, so a default that is still set has passed the
    // same check as the page values.
    if (out.defaultValue && !check(*out.defaultValue)) {
        r_.Problem(w, "gear 'default' has the wrong shape");
        out.defaultValue.reset();
    }
    // The gear is kept even when the checks above removed all its values.
    return true;
}

bool PackageParser::ParseTransition(const Json& j, TransitionDesc& out, const Where& w) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
        r_.Problem(w, "a transition must be an object with a \"name\"");
        return false;
    }
    out.name = j["name"].get<std::string>();
    Where tw{w.component, w.child.empty() ? "transition " + out.name : w.child};
    r_.CheckKeys(j, tw, {"name", "items", "autoPlay", "autoPlayTimes", "autoPlayDelay"});
    r_.Bool(j, "autoPlay", out.autoPlay, tw);
    r_.Int(j, "autoPlayTimes", out.autoPlayTimes, tw);
    r_.Num(j, "autoPlayDelay", out.autoPlayDelay, tw);
    // A transition without items, or with items that are not a list, is still kept with an empty
    // list, so its name remains in the component.
    if (!j.contains("items")) return true;
    if (!j["items"].is_array()) {
        r_.Problem(tw, "'items' must be a list of keys");
        return true;
    }
    for (const Json& k : j["items"]) {
        TransitionItemDesc it;
        if (ParseTransitionItem(k, it, tw)) out.items.push_back(std::move(it));
    }
    return true;
}

// Reads one key in three steps: the fields common to all types, then the nested transition's name
// for a key of that type, or else the values, whose shape depends on the property. A false return
// drops this key alone; ParseTransition goes on with the next.
bool PackageParser::ParseTransitionItem(const Json& k, TransitionItemDesc& it, const Where& tw) {
    if (!k.is_object()) {
        r_.Problem(tw, "a transition key must be an object");
        return false;
    }
    r_.CheckKeys(k, tw,
                 {"time", "target", "type", "from", "to", "value", "duration", "ease", "relative",
                  "repeat", "yoyo", "transition", "times"});
    if (!k.contains("type")) {
        r_.Problem(tw, "a transition key needs a \"type\"");
        return false;
    }
    if (!r_.Enum(k, "type", it.prop, tw,
                 {{"xy", TransitionProp::XY},
                  {"size", TransitionProp::Size},
                  {"scale", TransitionProp::Scale},
                  {"pivot", TransitionProp::Pivot},
                  {"alpha", TransitionProp::Alpha},
                  {"rotation", TransitionProp::Rotation},
                  {"visible", TransitionProp::Visible},
                  {"color", TransitionProp::Color},
                  {"transition", TransitionProp::Transition}}))
        return false;
    // The chain stops at the first field that cannot be read, and the key is then dropped as a
    // whole, since running it with a wrong time or target would be worse than leaving it out.
    bool ok = r_.Num(k, "time", it.time, tw) && r_.Str(k, "target", it.target, tw) &&
              r_.Num(k, "duration", it.duration, tw) && r_.Bool(k, "relative", it.relative, tw) &&
              r_.Int(k, "repeat", it.repeat, tw) && r_.Bool(k, "yoyo", it.yoyo, tw);
    if (!ok) return false;
    // Zero is allowed for both: a key may start at once, and one without a duration sets its value
    // in a single step.
    if (it.time < 0 || it.duration < 0) {
        r_.Problem(tw, "transition key times must not be negative");
        return false;
    }
    // A bad ease does not cost the key, unlike the fields above: the key goes on with its default.
    r_.Ease(k, it.ease, tw, "'ease' is not an ease name (\"OutQuad\", ...); using OutQuad");
    // Such a key has no values of its own, so it returns before the search for "value", "from" and
    // "to" below.
    if (it.prop == TransitionProp::Transition) {
        if (!r_.Str(k, "transition", it.transitionName, tw) || it.transitionName.empty()) {
            r_.Problem(tw, "a transition key of type transition needs \"transition\"");
            return false;
        }
        r_.Int(k, "times", it.transitionTimes, tw);
        return true;
    }
    // Reads one value of this key's property into a vec4.
    auto value = [&](const char* key, glm::vec4& v) {
        // Nothing is logged for a missing key, because each call below is made only after
        // contains() has found it.
        if (!k.contains(key)) return false;
        const Json& x = k[key];
        float f;
        Vec2 xy;
        switch (it.prop) {
            case TransitionProp::XY:
            case TransitionProp::Size:
            case TransitionProp::Scale:
            case TransitionProp::Pivot:
                // Scale also takes a single number for both axes: 0.5 becomes (0.5, 0.5). Other
                // values fall through to the pair test below.
                if (it.prop == TransitionProp::Scale && JsonReader::ToFloat(x, f)) {
                    v = glm::vec4(f, f, 0, 0);
                    return true;
                }
                if (JsonReader::ToVec2(x, xy)) {
                    v = glm::vec4(xy, 0, 0);
                    return true;
                }
                break;
            case TransitionProp::Alpha:
            case TransitionProp::Rotation:
                if (JsonReader::ToFloat(x, f)) {
                    v = glm::vec4(f, 0, 0, 0);
                    return true;
                }
                break;
            case TransitionProp::Visible:
                if (x.is_boolean()) {
                    // Visibility is carried as a number like the other properties: true is 1 and
                    // false is 0 in the first component.
                    v = glm::vec4(x.get<bool>() ? 1.0f : 0.0f, 0, 0, 0);
                    return true;
                }
                break;
            case TransitionProp::Color:
                // A colour is written straight into v and uses all four components, where the
                // other properties fill the rest with 0.
                if (JsonReader::ToColor(x, v)) return true;
                break;
            // Not reached, as keys of this type have returned above; the case keeps the switch
            // complete over the enum.
            case TransitionProp::Transition:
                break;
        }
        r_.Problem(tw, std::string("transition key '") + key + "' has the wrong shape");
        return false;
    };
    // The first form that fits wins: "value", then a tween with "from", "to" and a duration above
    // 0, then "to" alone. With "from" 0, "to" 1 and duration 0 the key just sets 1 and "from" is
    // ignored; with "to" and a duration but no "from" it also sets the value without a tween. In
    // the forms without a tween the value is held in it.to.
    if (k.contains("value")) {
        if (!value("value", it.to)) return false;
        it.tween = false;
    } else if (it.duration > 0 && k.contains("from") && k.contains("to")) {
        if (!value("from", it.from) || !value("to", it.to)) return false;
        it.tween = true;
    } else if (k.contains("to")) {
        if (!value("to", it.to)) return false;
        it.tween = false;
    } else {
        r_.Problem(tw, "a transition key needs \"value\", or \"from\", \"to\" and \"duration\"");
        return false;
    }
    return true;
}

void PackageParser::ParseKindFields(const Json& j, const ObjectKind& kind,
                                    std::vector<FieldsOfKind>& out, const Where& w) {
    // A kind with a class of its own has one row to read with, and its parser runs even when none
    // of its fields appear, so an entry is there whenever the kind has a parser.
    if (!kind.classFromResource) {
        if (kind.parse) out.push_back({&kind, kind.parse(r_, j, w)});
        return;
    }
    // Here an extension's parser runs only if one of its fields is present. The rows are told
    // apart by address and the entries keep pointers to them, so ObjectKinds() must hand out the
    // same long-lived rows each time.
    for (const ObjectKind& k : ObjectKinds())
        if (k.extension && k.parse && &k != &kind && HasAnyOf(j, k.keys))
            out.push_back({&k, k.parse(r_, j, w)});
}

bool PackageParser::ParseComponent(const Json& j, ComponentDesc& out, const Where& w,
                                   bool inlineContent) {
    if (!j.is_object()) {
        r_.Problem(w, "a component must be a JSON object");
        return false;
    }
    // Inline content skips this part: its JSON is the node's own object, whose keys, size, pivot,
    // anchor and kind fields ParseNode handles itself. Checking it against the resource keys would
    // report node fields such as "x" or "type".
    if (!inlineContent) {
        std::string ext;
        // The extension has to be read first, since it decides which keys are accepted and which
        // fields are parsed below. A wrong one is logged, and the component goes on as a plain
        // one.
        if (r_.Str(j, "extension", ext, w) && !ext.empty()) {
            const ObjectKind* k = FindKind(ext);
            if (k && k->extension)
                out.extension = k;
            else
                r_.Problem(w, "'extension' must be one of " + KindNames(true));
        }
        const ObjectKind& kind = out.extension ? *out.extension : ComponentKind();
        std::vector<std::string_view> keys;
        Append(keys, kResourceKeys);
        AppendKindKeys(keys, kind);
        r_.CheckKeys(j, w, keys);
        r_.Size(j, out.size, w);
        r_.Opt(j, "pivot", out.pivot, w);
        r_.Opt(j, "anchor", out.anchor, w);
        ParseKindFields(j, kind, out.fields, w);
    }
    r_.Opt(j, "opaque", out.opaque, w);
    r_.Opt(j, "clip", out.clip, w);
    r_.Opt(j, "mask", out.mask, w);
    r_.Bool(j, "reversedMask", out.reversedMask, w);

    r_.EachOf(j, "controllers", w, [&](const Json& c) {
        ControllerDesc cd;
        if (ParseController(c, cd, w)) out.controllers.push_back(std::move(cd));
    });
    // One set for each component, so a name may appear again inside a child's inline content
    // without a report.
    std::set<std::string> names;
    r_.EachOf(j, "children", w, [&](const Json& c) {
        NodeDesc n;
        // The name is taken from the raw JSON before the node is parsed, so that problems found
        // inside ParseNode can already name the child.
        Where cw{w.component, c.is_object() && c.contains("name") && c["name"].is_string()
                                  ? c["name"].get<std::string>()
                                  : std::string("(unnamed)")};
        if (!ParseNode(c, n, cw)) return;
        // Unnamed children are not compared. A child with a repeated name is reported but kept, as
        // it still has to be shown; one that ParseNode rejected does not take up its name.
        if (!n.name.empty() && !names.insert(n.name).second)
            r_.Problem(cw, "the name is used twice; GetChild finds the first");
        out.children.push_back(std::move(n));
    });
    r_.EachOf(j, "transitions", w, [&](const Json& t) {
        TransitionDesc td;
        if (ParseTransition(t, td, w)) out.transitions.push_back(std::move(td));
    });
    return true;
}

bool PackageParser::ParseNode(const Json& j, NodeDesc& out, const Where& w) {
    if (!j.is_object()) {
        r_.Problem(w, "a child must be a JSON object");
        return false;
    }
    if (!j.contains("type")) {
        r_.Problem(w, "a child needs a \"type\"");
        return false;
    }
    std::string type;
    if (!r_.Str(j, "type", type, w)) return false;
    // The pointer is stored in the descriptor and refers to a shared row, which the node does not
    // own. Everything after this depends on the kind, so an unknown type ends the node here.
    out.kind = FindKind(type);
    if (!out.kind) {
        r_.Problem(w, "'type' must be one of " + KindNames(false));
        return false;
    }
    const ObjectKind& kind = *out.kind;
    r_.Str(j, "name", out.name, w);

    std::vector<std::string_view> keys;
    Append(keys, kNodeKeys);
    // Only component kinds may name a resource or hold inline content; on other kinds these keys
    // are left off the accepted list.
    if (kind.component) {
        keys.push_back("src");
        Append(keys, kInlineKeys);
    }
    AppendKindKeys(keys, kind);
    r_.CheckKeys(j, w, keys);

    r_.Num(j, "x", out.pos.x, w);
    r_.Num(j, "y", out.pos.y, w);
    r_.Size(j, out.size, w);
    r_.Opt(j, "pivot", out.pivot, w);
    r_.Opt(j, "anchor", out.anchor, w);
    r_.V2(j, "scale", out.scale, w, true);
    r_.Num(j, "rotation", out.rotation, w);
    r_.Num(j, "alpha", out.alpha, w);
    r_.Bool(j, "visible", out.visible, w);
    r_.Bool(j, "touchable", out.touchable, w);
    r_.Bool(j, "grayed", out.grayed, w);
    r_.Int(j, "sortingOrder", out.sortingOrder, w);
    r_.Str(j, "group", out.group, w);
    r_.EachOf(j, "gears", w, [&](const Json& g) {
        GearDesc gd;
        if (ParseGear(g, gd, w)) out.gears.push_back(std::move(gd));
    });
    // A bad axis is reported but does not cost the node: the other axis is still read into
    // out.relation.
    if (j.contains("relations"))
        for (const std::string& p : ParseRelation(j["relations"], out.relation)) r_.Problem(w, p);

    if (kind.component) {
        r_.Str(j, "src", out.src, w);
        // Content is created only when one of the inline keys is present, so a node with just
        // "src" keeps a null content. An empty "children": [] is enough to create it.
        if (HasAnyOf(j, kInlineKeys)) {
            out.content = std::make_shared<ComponentDesc>();
            out.content->name = out.name;
            out.content->size = out.size;  // inline children are placed in the node's box
            // The result can be ignored: ParseComponent fails only for a value that is not an
            // object, and j was checked at the top.
            ParseComponent(j, *out.content, w, true);
        }
    }
    ParseKindFields(j, kind, out.fields, w);
    return true;
}

}  // namespace uikit
