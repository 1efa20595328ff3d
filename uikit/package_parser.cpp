#include "uikit/package_parser.h"

#include <cmath>
#include <set>
#include <span>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/tween/ease.h"
#include "uikit/relation_parser.h"

namespace uikit {
namespace {

std::string Or(const std::string& s, const char* fallback) {
    return s.empty() ? fallback : s;
}

std::string PageKey(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<int>());
    return {};
}

}  // namespace

void PackageParser::Problem(const Where& w, const std::string& what) {
    ++problems_;
    engine::Log::Warn("ui: package '{}', component '{}', child '{}': {}", pkg_,
                      Or(w.component, "-"), Or(w.child, "-"), what);
}

void PackageParser::CheckKeys(const Json& j, const Where& w,
                              std::initializer_list<const char*> allowed) {
    CheckKeys(j, w, std::span<const char* const>(allowed.begin(), allowed.size()));
}

void PackageParser::CheckKeys(const Json& j, const Where& w, std::span<const char* const> allowed) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* a : allowed)
            if (it.key() == a) known = true;
        if (!known) Problem(w, "unknown field '" + it.key() + "' (ignored)");
    }
}

bool PackageParser::Num(const Json& j, const char* key, float& out, const Where& w) {
    if (!j.contains(key)) return true;
    const Json& v = j[key];
    if (!v.is_number() || !std::isfinite(v.get<double>())) {
        Problem(w, std::string("'") + key + "' must be a number");
        return false;
    }
    out = v.get<float>();
    return true;
}

bool PackageParser::Int(const Json& j, const char* key, int& out, const Where& w) {
    if (!j.contains(key)) return true;
    const Json& v = j[key];
    if (!v.is_number_integer()) {
        Problem(w, std::string("'") + key + "' must be a whole number");
        return false;
    }
    out = v.get<int>();
    return true;
}

bool PackageParser::Bool(const Json& j, const char* key, bool& out, const Where& w) {
    if (!j.contains(key)) return true;
    if (!j[key].is_boolean()) {
        Problem(w, std::string("'") + key + "' must be true or false");
        return false;
    }
    out = j[key].get<bool>();
    return true;
}

bool PackageParser::Str(const Json& j, const char* key, std::string& out, const Where& w) {
    if (!j.contains(key)) return true;
    if (!j[key].is_string()) {
        Problem(w, std::string("'") + key + "' must be a string");
        return false;
    }
    out = j[key].get<std::string>();
    return true;
}

bool PackageParser::V2(const Json& j, const char* key, Vec2& out, const Where& w,
                       bool allowScalar) {
    if (!j.contains(key)) return true;
    const Json& v = j[key];
    if (allowScalar && v.is_number()) {
        out = Vec2(v.get<float>());
        return true;
    }
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        Problem(w, std::string("'") + key + "' must be [x, y]");
        return false;
    }
    out = Vec2(v[0].get<float>(), v[1].get<float>());
    return true;
}

bool PackageParser::Col(const Json& j, const char* key, Color& out, const Where& w) {
    if (!j.contains(key)) return true;
    glm::vec4 c;
    if (!engine::ReadColor(j[key], c)) {
        Problem(w, std::string("'") + key + "' must be a colour (\"#rrggbb[aa]\" or [r, g, b, a])");
        return false;
    }
    out = c;
    return true;
}

template <class E>
bool PackageParser::Enum(const Json& j, const char* key, E& out, const Where& w,
                         std::initializer_list<std::pair<const char*, E>> names) {
    if (!j.contains(key)) return true;
    if (j[key].is_string()) {
        std::string s = j[key].get<std::string>();
        for (auto& [n, v] : names)
            if (s == n) {
                out = v;
                return true;
            }
    }
    std::string list;
    for (auto& [n, v] : names) list += std::string(list.empty() ? "" : " | ") + n;
    Problem(w, std::string("'") + key + "' must be one of " + list);
    return false;
}

template <class T>
bool PackageParser::Opt(const Json& j, const char* key, std::optional<T>& out, const Where& w) {
    if (!j.contains(key)) return true;
    T v{};
    bool ok;
    if constexpr (std::is_same_v<T, float>)
        ok = Num(j, key, v, w);
    else if constexpr (std::is_same_v<T, int>)
        ok = Int(j, key, v, w);
    else if constexpr (std::is_same_v<T, bool>)
        ok = Bool(j, key, v, w);
    else if constexpr (std::is_same_v<T, std::string>)
        ok = Str(j, key, v, w);
    else if constexpr (std::is_same_v<T, Vec2>)
        ok = V2(j, key, v, w);
    else if constexpr (std::is_same_v<T, Color>)
        ok = Col(j, key, v, w);
    else
        static_assert(sizeof(T) == 0, "no reader for this type");
    if (ok) out = v;
    return ok;
}

template <class E>
bool PackageParser::OptEnum(const Json& j, const char* key, std::optional<E>& out, const Where& w,
                            std::initializer_list<std::pair<const char*, E>> names) {
    if (!j.contains(key)) return true;
    E v{};
    if (!Enum(j, key, v, w, names)) return false;
    out = v;
    return true;
}

void PackageParser::Scale9(const Json& j, std::optional<glm::vec4>& out, const Where& w) {
    if (!j.contains("scale9")) return;
    const Json& s = j["scale9"];
    if (s.is_array() && s.size() == 4 && s[0].is_number() && s[1].is_number() && s[2].is_number() &&
        s[3].is_number())
        out = glm::vec4(s[0].get<float>(), s[1].get<float>(), s[2].get<float>(), s[3].get<float>());
    else
        Problem(w, "'scale9' must be [left, top, right, bottom]");
}

engine::TexturePtr PackageParser::Texture(const std::string& path, const Where& w) {
    auto tex = engine::Resources::Load<engine::Texture>(path);
    if (!tex) Problem(w, "texture '" + path + "' cannot be loaded; drawn as a solid");
    return tex;
}

void PackageParser::Size(const Json& j, std::optional<Vec2>& out, const Where& w) {
    if (!j.contains("w") && !j.contains("h") && !j.contains("size")) return;
    Vec2 s(0);
    Num(j, "w", s.x, w);
    Num(j, "h", s.y, w);
    V2(j, "size", s, w);
    out = glm::max(s, Vec2(0));
}

void PackageParser::Ease(const Json& j, engine::Ease& out, const Where& w, const char* problem) {
    if (!j.contains("ease")) return;
    auto e =
        j["ease"].is_string() ? engine::EaseFromName(j["ease"].get<std::string>()) : std::nullopt;
    if (e)
        out = *e;
    else
        Problem(w, problem);
}

template <class F>
void PackageParser::EachOf(const Json& j, const char* key, const Where& w, F&& each) {
    if (!j.contains(key)) return;
    if (!j[key].is_array()) {
        Problem(w, std::string("'") + key + "' must be a list");
        return;
    }
    for (const Json& item : j[key]) each(item);
}

void PackageParser::Aligns(const Json& j, AlignType& align, VertAlignType& valign, const Where& w) {
    Enum(j, "align", align, w,
         {{"left", AlignType::Left}, {"center", AlignType::Center}, {"right", AlignType::Right}});
    Enum(j, "valign", valign, w,
         {{"top", VertAlignType::Top},
          {"middle", VertAlignType::Middle},
          {"bottom", VertAlignType::Bottom}});
}

void PackageParser::Fill(const Json& j, FillMethod& method, FillOrigin& origin, float& amount,
                         const Where& w) {
    Enum(j, "fillMethod", method, w,
         {{"none", FillMethod::None},
          {"horizontal", FillMethod::Horizontal},
          {"vertical", FillMethod::Vertical}});
    Enum(j, "fillOrigin", origin, w,
         {{"left", FillOrigin::Left},
          {"right", FillOrigin::Right},
          {"top", FillOrigin::Top},
          {"bottom", FillOrigin::Bottom}});
    Num(j, "fillAmount", amount, w);
}

std::unique_ptr<UIPackage> PackageParser::Parse(const Json& root) {
    Where top;
    if (!root.is_object()) {
        Problem(top, "the file must hold a JSON object");
        return nullptr;
    }
    CheckKeys(root, top, {"name", "images", "components"});
    auto pkg = std::make_unique<UIPackage>();
    pkg->name_ = pkg_;
    if (root.contains("name") && root["name"].is_string() && root["name"] != pkg_)
        Problem(top, "its \"name\" '" + root["name"].get<std::string>() +
                         "' differs from its file name; the file name counts");
    if (root.contains("images")) {
        if (!root["images"].is_object()) {
            Problem(top, "\"images\" must be an object of image resources by name");
        } else {
            for (auto it = root["images"].begin(); it != root["images"].end(); ++it) {
                ImageResDesc img;
                if (ParseImageRes(it.key(), it.value(), img))
                    pkg->images_[it.key()] = std::move(img);
            }
        }
    }
    if (root.contains("components")) {
        if (!root["components"].is_object()) {
            Problem(top, "\"components\" must be an object of components by resource name");
        } else {
            for (auto it = root["components"].begin(); it != root["components"].end(); ++it) {
                ComponentDesc c;
                c.name = it.key();
                if (ParseComponent(it.value(), c, Where{it.key(), ""}, false))
                    pkg->components_[it.key()] = std::move(c);
            }
        }
    }
    return pkg;
}

bool PackageParser::ParseImageRes(const std::string& name, const Json& j, ImageResDesc& out) {
    Where w{"image " + name, ""};
    if (!j.is_object()) {
        Problem(w, "an image resource must be an object");
        return false;
    }
    CheckKeys(j, w, {"texture", "scale9", "color", "radius", "w", "h", "size"});
    out.name = name;
    Str(j, "texture", out.texturePath, w);
    Col(j, "color", out.color, w);
    Num(j, "radius", out.radius, w);
    Num(j, "w", out.size.x, w);
    Num(j, "h", out.size.y, w);
    V2(j, "size", out.size, w);
    Scale9(j, out.scale9, w);
    if (!out.texturePath.empty()) {
        out.texture = Texture(out.texturePath, w);
        if (out.texture && out.size == Vec2(0)) out.size = Vec2(out.texture->size());
    }
    return true;
}

bool PackageParser::ParseController(const Json& j, ControllerDesc& out, const Where& w) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
        Problem(w, "a controller must be an object with a \"name\"");
        return false;
    }
    Where cw{w.component, w.child.empty() ? "controller " + j["name"].get<std::string>() : w.child};
    CheckKeys(j, cw, {"name", "pages", "selected"});
    out.name = j["name"];
    if (j.contains("pages")) {
        const Json& p = j["pages"];
        if (p.is_number_integer() && p.get<int>() >= 0 && p.get<int>() <= 1000) {
            for (int i = 0; i < p.get<int>(); ++i) out.pages.push_back(std::to_string(i));
        } else if (p.is_array()) {
            for (size_t i = 0; i < p.size(); ++i)
                out.pages.push_back(p[i].is_string() ? p[i].get<std::string>() : std::to_string(i));
        } else {
            Problem(cw, "'pages' must be a list of names or a count");
        }
    }
    if (j.contains("selected")) {
        out.selected = PageKey(j["selected"]);
        if (out.selected.empty()) Problem(cw, "'selected' must be a page name or index");
    }
    return true;
}

bool PackageParser::ParseGear(const Json& j, GearDesc& out, const Where& w) {
    if (!j.is_object()) {
        Problem(w, "a gear must be an object");
        return false;
    }
    CheckKeys(j, w, {"type", "controller", "pages", "values", "default", "tween"});
    if (!Enum(j, "type", out.type, w,
              {{"display", GearType::Display},
               {"xy", GearType::XY},
               {"size", GearType::Size},
               {"scale", GearType::Scale},
               {"look", GearType::Look},
               {"color", GearType::Color},
               {"text", GearType::Text},
               {"icon", GearType::Icon}}))
        return false;
    if (!j.contains("type")) {
        Problem(w, "a gear needs a \"type\"");
        return false;
    }
    if (!Str(j, "controller", out.controller, w) || out.controller.empty()) {
        Problem(w, "a gear needs a \"controller\"");
        return false;
    }
    if (j.contains("pages")) {
        if (!j["pages"].is_array()) {
            Problem(w, "gear 'pages' must be a list of page names or indices");
        } else {
            for (auto& p : j["pages"]) {
                std::string k = PageKey(p);
                if (k.empty())
                    Problem(w, "gear 'pages' must be a list of page names or indices");
                else
                    out.pages.push_back(k);
            }
        }
    }
    if (j.contains("values")) {
        if (!j["values"].is_object())
            Problem(w, "gear 'values' must be an object by page");
        else
            for (auto it = j["values"].begin(); it != j["values"].end(); ++it)
                out.values[it.key()] = it.value();
    }
    if (j.contains("default")) out.defaultValue = j["default"];
    if (j.contains("tween")) {
        const Json& t = j["tween"];
        if (!t.is_object()) {
            Problem(w, "gear 'tween' must be an object");
        } else {
            out.tween.enabled = true;
            Num(t, "duration", out.tween.duration, w);
            Num(t, "delay", out.tween.delay, w);
            Ease(t, out.tween.ease, w, "gear tween 'ease' is not an ease name (\"OutQuad\", ...)");
        }
    }
    // Value shapes are checked against the gear type.
    auto check = [&](const Json& v) {
        switch (out.type) {
            case GearType::XY:
            case GearType::Size:
            case GearType::Scale:
                return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number();
            case GearType::Look:
                return v.is_object();
            case GearType::Color: {
                glm::vec4 c;
                return engine::ReadColor(v, c);
            }
            case GearType::Text:
            case GearType::Icon:
                return v.is_string();
            case GearType::Display:
                return true;
        }
        return false;
    };
    for (auto it = out.values.begin(); it != out.values.end();) {
        if (!check(it->second)) {
            Problem(w, "gear value for page '" + it->first + "' has the wrong shape");
            it = out.values.erase(it);
        } else {
            ++it;
        }
    }
    if (out.defaultValue && !check(*out.defaultValue)) {
        Problem(w, "gear 'default' has the wrong shape");
        out.defaultValue.reset();
    }
    return true;
}

bool PackageParser::ParseTransition(const Json& j, TransitionDesc& out, const Where& w) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
        Problem(w, "a transition must be an object with a \"name\"");
        return false;
    }
    out.name = j["name"];
    Where tw{w.component, w.child.empty() ? "transition " + out.name : w.child};
    CheckKeys(j, tw, {"name", "items", "autoPlay", "autoPlayTimes", "autoPlayDelay"});
    Bool(j, "autoPlay", out.autoPlay, tw);
    Int(j, "autoPlayTimes", out.autoPlayTimes, tw);
    Num(j, "autoPlayDelay", out.autoPlayDelay, tw);
    if (!j.contains("items")) return true;
    if (!j["items"].is_array()) {
        Problem(tw, "'items' must be a list of keys");
        return true;
    }
    for (const Json& k : j["items"]) {
        if (!k.is_object()) {
            Problem(tw, "a transition key must be an object");
            continue;
        }
        CheckKeys(k, tw,
                  {"time", "target", "type", "from", "to", "value", "duration", "ease", "relative",
                   "repeat", "yoyo", "transition", "times"});
        TransitionItemDesc it;
        if (!Enum(k, "type", it.prop, tw,
                  {{"xy", TransitionProp::XY},
                   {"size", TransitionProp::Size},
                   {"scale", TransitionProp::Scale},
                   {"pivot", TransitionProp::Pivot},
                   {"alpha", TransitionProp::Alpha},
                   {"rotation", TransitionProp::Rotation},
                   {"visible", TransitionProp::Visible},
                   {"color", TransitionProp::Color},
                   {"transition", TransitionProp::Transition}}) ||
            !k.contains("type")) {
            if (!k.contains("type")) Problem(tw, "a transition key needs a \"type\"");
            continue;
        }
        bool ok = Num(k, "time", it.time, tw) && Str(k, "target", it.target, tw) &&
                  Num(k, "duration", it.duration, tw) && Bool(k, "relative", it.relative, tw) &&
                  Int(k, "repeat", it.repeat, tw) && Bool(k, "yoyo", it.yoyo, tw);
        if (!ok) continue;
        if (it.time < 0 || it.duration < 0) {
            Problem(tw, "transition key times must not be negative");
            continue;
        }
        Ease(k, it.ease, tw, "'ease' is not an ease name (\"OutQuad\", ...); using OutQuad");
        if (it.prop == TransitionProp::Transition) {
            if (!Str(k, "transition", it.transitionName, tw) || it.transitionName.empty()) {
                Problem(tw, "a transition key of type transition needs \"transition\"");
                continue;
            }
            Int(k, "times", it.transitionTimes, tw);
            out.items.push_back(std::move(it));
            continue;
        }
        // Reads one value of this key's property into a vec4.
        auto value = [&](const char* key, glm::vec4& v) {
            if (!k.contains(key)) return false;
            const Json& x = k[key];
            switch (it.prop) {
                case TransitionProp::XY:
                case TransitionProp::Size:
                case TransitionProp::Scale:
                case TransitionProp::Pivot:
                    if (it.prop == TransitionProp::Scale && x.is_number()) {
                        v = glm::vec4(x.get<float>(), x.get<float>(), 0, 0);
                        return true;
                    }
                    if (x.is_array() && x.size() == 2 && x[0].is_number() && x[1].is_number()) {
                        v = glm::vec4(x[0].get<float>(), x[1].get<float>(), 0, 0);
                        return true;
                    }
                    break;
                case TransitionProp::Alpha:
                case TransitionProp::Rotation:
                    if (x.is_number()) {
                        v = glm::vec4(x.get<float>(), 0, 0, 0);
                        return true;
                    }
                    break;
                case TransitionProp::Visible:
                    if (x.is_boolean()) {
                        v = glm::vec4(x.get<bool>() ? 1.0f : 0.0f, 0, 0, 0);
                        return true;
                    }
                    break;
                case TransitionProp::Color:
                    if (engine::ReadColor(x, v)) return true;
                    break;
                case TransitionProp::Transition:
                    break;
            }
            Problem(tw, std::string("transition key '") + key + "' has the wrong shape");
            return false;
        };
        if (k.contains("value")) {
            if (!value("value", it.to)) continue;
            it.tween = false;
        } else if (it.duration > 0 && k.contains("from") && k.contains("to")) {
            if (!value("from", it.from) || !value("to", it.to)) continue;
            it.tween = true;
        } else if (k.contains("to")) {
            if (!value("to", it.to)) continue;
            it.tween = false;
        } else {
            Problem(tw, "a transition key needs \"value\", or \"from\", \"to\" and \"duration\"");
            continue;
        }
        out.items.push_back(std::move(it));
    }
    return true;
}

void PackageParser::ParseButton(const Json& j, ButtonProps& out, const Where& w) {
    OptEnum(j, "mode", out.mode, w,
            {{"common", ButtonMode::Common},
             {"check", ButtonMode::Check},
             {"radio", ButtonMode::Radio}});
    Opt(j, "title", out.title, w);
    Opt(j, "icon", out.icon, w);
    Opt(j, "selected", out.selected, w);
    Opt(j, "relatedController", out.relatedController, w);
    Opt(j, "relatedPage", out.relatedPage, w);
    Opt(j, "downScale", out.downScale, w);
}

void PackageParser::ParseList(const Json& j, ListProps& out, const Where& w) {
    Opt(j, "item", out.item, w);
    OptEnum(j, "layout", out.layout, w,
            {{"column", ListLayout::SingleColumn},
             {"row", ListLayout::SingleRow},
             {"flowHorizontal", ListLayout::FlowHorizontal},
             {"flowVertical", ListLayout::FlowVertical}});
    Opt(j, "lineGap", out.lineGap, w);
    Opt(j, "columnGap", out.columnGap, w);
    Opt(j, "lineItemCount", out.lineItemCount, w);
    Opt(j, "numItems", out.numItems, w);
    if (out.numItems && (*out.numItems < 0 || *out.numItems > 10000)) {
        Problem(w, "'numItems' must be between 0 and 10000");
        out.numItems.reset();
    }
}

void PackageParser::ParseProgress(const Json& j, ProgressProps& out, const Where& w) {
    Opt(j, "min", out.min, w);
    Opt(j, "max", out.max, w);
    Opt(j, "value", out.value, w);
    OptEnum(j, "titleType", out.titleType, w,
            {{"percent", ProgressTitleType::Percent},
             {"valueAndMax", ProgressTitleType::ValueAndMax},
             {"value", ProgressTitleType::Value},
             {"max", ProgressTitleType::Max},
             {"none", ProgressTitleType::None}});
}

void PackageParser::ParseText(const Json& j, TextProps& out, const Where& w) {
    Str(j, "text", out.text, w);
    Bool(j, "templateVars", out.templateVars, w);
    Str(j, "font", out.format.font, w);
    Num(j, "fontSize", out.format.size, w);
    if (out.format.size <= 0) {
        Problem(w, "'fontSize' must be positive; using 24");
        out.format.size = 24;
    }
    Col(j, "color", out.format.color, w);
    Aligns(j, out.format.align, out.format.valign, w);
    Bool(j, "bold", out.format.bold, w);
    Num(j, "lineSpacing", out.format.lineSpacing, w);
    Num(j, "letterSpacing", out.format.letterSpacing, w);
    Num(j, "outline", out.format.outline, w);
    Col(j, "outlineColor", out.format.outlineColor, w);
    out.autoSizeGiven = j.contains("autoSize");
    Enum(j, "autoSize", out.autoSize, w,
         {{"none", AutoSizeType::None},
          {"both", AutoSizeType::Both},
          {"height", AutoSizeType::Height},
          {"shrink", AutoSizeType::Shrink}});
    Bool(j, "singleLine", out.singleLine, w);
    // A text with variables shows them from the start.
    if (!out.templateVars && out.text.find('{') != std::string::npos &&
        out.text.find('=') != std::string::npos && j.value("templateVars", true))
        out.templateVars = true;
}

void PackageParser::ParseImage(const Json& j, ImageProps& out, const Where& w) {
    Str(j, "src", out.src, w);
    Str(j, "texture", out.texturePath, w);
    Opt(j, "color", out.color, w);
    Opt(j, "radius", out.radius, w);
    Scale9(j, out.scale9, w);
    Fill(j, out.fillMethod, out.fillOrigin, out.fillAmount, w);
    if (!out.texturePath.empty()) out.texture = Texture(out.texturePath, w);
}

void PackageParser::ParseGraph(const Json& j, GraphProps& out, const Where& w) {
    Enum(j, "shape", out.shape, w,
         {{"rect", GraphShape::Rect},
          {"ellipse", GraphShape::Ellipse},
          {"empty", GraphShape::Empty}});
    Col(j, "color", out.fill, w);
    Col(j, "lineColor", out.line, w);
    Num(j, "lineSize", out.lineSize, w);
    Num(j, "radius", out.radius, w);
}

void PackageParser::ParseLoader(const Json& j, LoaderProps& out, const Where& w) {
    Str(j, "url", out.url, w);
    Enum(j, "fill", out.fill, w,
         {{"none", LoaderFill::None},
          {"scale", LoaderFill::Scale},
          {"scaleMatchHeight", LoaderFill::ScaleMatchHeight},
          {"scaleMatchWidth", LoaderFill::ScaleMatchWidth},
          {"scaleFree", LoaderFill::ScaleFree},
          {"scaleNoBorder", LoaderFill::ScaleNoBorder}});
    Aligns(j, out.align, out.valign, w);
    Bool(j, "autoSize", out.autoSize, w);
    Col(j, "color", out.color, w);
    Fill(j, out.fillMethod, out.fillOrigin, out.fillAmount, w);
}

bool PackageParser::ParseComponent(const Json& j, ComponentDesc& out, const Where& w,
                                   bool inlineContent) {
    if (!j.is_object()) {
        Problem(w, "a component must be a JSON object");
        return false;
    }
    if (!inlineContent) {
        CheckKeys(j, w,
                  {"size", "w", "h", "extension", "opaque", "clip", "pivot", "anchor",
                   "controllers", "children", "transitions",
                   // extension defaults
                   "mode", "title", "icon", "selected", "relatedController", "relatedPage",
                   "downScale", "item", "layout", "lineGap", "columnGap", "lineItemCount",
                   "numItems", "min", "max", "value", "titleType"});
        Size(j, out.size, w);
        OptEnum(j, "extension", out.extension, w,
                {{"button", ObjectType::Button},
                 {"list", ObjectType::List},
                 {"progress", ObjectType::ProgressBar},
                 {"component", ObjectType::Component}});
        Opt(j, "pivot", out.pivot, w);
        Opt(j, "anchor", out.anchor, w);
        ParseButton(j, out.button, w);
        ParseList(j, out.list, w);
        ParseProgress(j, out.progress, w);
    }
    Opt(j, "opaque", out.opaque, w);
    Opt(j, "clip", out.clip, w);

    EachOf(j, "controllers", w, [&](const Json& c) {
        ControllerDesc cd;
        if (ParseController(c, cd, w)) out.controllers.push_back(std::move(cd));
    });
    std::set<std::string> names;
    EachOf(j, "children", w, [&](const Json& c) {
        NodeDesc n;
        Where cw{w.component, c.is_object() && c.contains("name") && c["name"].is_string()
                                  ? c["name"].get<std::string>()
                                  : std::string("(unnamed)")};
        if (!ParseNode(c, n, cw)) return;
        if (!n.name.empty() && !names.insert(n.name).second)
            Problem(cw, "the name is used twice; GetChild finds the first");
        out.children.push_back(std::move(n));
    });
    EachOf(j, "transitions", w, [&](const Json& t) {
        TransitionDesc td;
        if (ParseTransition(t, td, w)) out.transitions.push_back(std::move(td));
    });
    return true;
}

bool PackageParser::ParseNode(const Json& j, NodeDesc& out, const Where& w) {
    if (!j.is_object()) {
        Problem(w, "a child must be a JSON object");
        return false;
    }
    if (!j.contains("type")) {
        Problem(w, "a child needs a \"type\"");
        return false;
    }
    if (!Enum(j, "type", out.type, w,
              {{"image", ObjectType::Image},
               {"text", ObjectType::Text},
               {"graph", ObjectType::Graph},
               {"loader", ObjectType::Loader},
               {"group", ObjectType::Group},
               {"component", ObjectType::Component},
               {"button", ObjectType::Button},
               {"list", ObjectType::List},
               {"progress", ObjectType::ProgressBar}}))
        return false;
    Str(j, "name", out.name, w);

    std::vector<const char*> keys = {
        "type",   "name",         "x",     "y",        "w",        "h",       "size",
        "pivot",  "anchor",       "scale", "rotation", "alpha",    "visible", "touchable",
        "grayed", "sortingOrder", "group", "gears",    "relations"};
    auto add = [&](std::initializer_list<const char*> more) {
        keys.insert(keys.end(), more.begin(), more.end());
    };
    switch (out.type) {
        case ObjectType::Image:
            add({"src", "texture", "color", "radius", "scale9", "fillMethod", "fillOrigin",
                 "fillAmount"});
            break;
        case ObjectType::Text:
            add({"text", "templateVars", "font", "fontSize", "color", "align", "valign", "bold",
                 "lineSpacing", "letterSpacing", "outline", "outlineColor", "autoSize",
                 "singleLine"});
            break;
        case ObjectType::Graph:
            add({"shape", "color", "lineColor", "lineSize", "radius"});
            break;
        case ObjectType::Loader:
            add({"url", "fill", "align", "valign", "autoSize", "color", "fillMethod", "fillOrigin",
                 "fillAmount"});
            break;
        case ObjectType::Group:
            break;
        default:
            add({"src",
                 "children",
                 "controllers",
                 "transitions",
                 "opaque",
                 "clip",
                 "mode",
                 "title",
                 "icon",
                 "selected",
                 "relatedController",
                 "relatedPage",
                 "downScale",
                 "item",
                 "layout",
                 "lineGap",
                 "columnGap",
                 "lineItemCount",
                 "numItems",
                 "min",
                 "max",
                 "value",
                 "titleType"});
            break;
    }
    CheckKeys(j, w, keys);

    Num(j, "x", out.pos.x, w);
    Num(j, "y", out.pos.y, w);
    Size(j, out.size, w);
    Opt(j, "pivot", out.pivot, w);
    Opt(j, "anchor", out.anchor, w);
    V2(j, "scale", out.scale, w, true);
    Num(j, "rotation", out.rotation, w);
    Num(j, "alpha", out.alpha, w);
    Bool(j, "visible", out.visible, w);
    Bool(j, "touchable", out.touchable, w);
    Bool(j, "grayed", out.grayed, w);
    Int(j, "sortingOrder", out.sortingOrder, w);
    Str(j, "group", out.group, w);
    EachOf(j, "gears", w, [&](const Json& g) {
        GearDesc gd;
        if (ParseGear(g, gd, w)) out.gears.push_back(std::move(gd));
    });
    if (j.contains("relations"))
        for (const std::string& p : ParseRelation(j["relations"], out.relation)) Problem(w, p);

    switch (out.type) {
        case ObjectType::Image:
            ParseImage(j, out.image, w);
            break;
        case ObjectType::Text:
            ParseText(j, out.text, w);
            break;
        case ObjectType::Graph:
            ParseGraph(j, out.graph, w);
            break;
        case ObjectType::Loader:
            ParseLoader(j, out.loader, w);
            break;
        case ObjectType::Group:
            break;
        default: {
            Str(j, "src", out.src, w);
            if (j.contains("children") || j.contains("controllers") || j.contains("transitions") ||
                j.contains("opaque") || j.contains("clip")) {
                out.content = std::make_shared<ComponentDesc>();
                out.content->name = out.name;
                out.content->size = out.size;  // inline children are placed in the node's box
                ParseComponent(j, *out.content, w, true);
            }
            ParseButton(j, out.button, w);
            ParseList(j, out.list, w);
            ParseProgress(j, out.progress, w);
            break;
        }
    }
    return true;
}

}  // namespace uikit
