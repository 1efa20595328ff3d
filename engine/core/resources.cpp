/*
 * Maps resource paths to files below one root and turns those files into cached assets, object
 * templates and scenes. Typed loads go through LoadErased, which picks a loader by type and
 * remembers what it returns. Templates and scenes both read JSON with ReadJson and build objects
 * with BuildTree, gathering problems and postponed reference lookups in a FieldContext whose
 * fixups run once the trees exist. The root and the loader table are shared by the whole process,
 * while caches and templates belong to the current engine's Resources.
 */
#include "engine/core/resources.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/component_registry.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/text_position.h"

namespace engine {
namespace {

std::filesystem::path& RootPath() {
    // Chosen once, at the first call: the environment variable wins, then the directory compiled
    // in, then a path relative to the working directory. Later changes to the variable have no
    // effect; SetRoot overwrites the stored value.
    static std::filesystem::path root = [] {
        if (const char* env = std::getenv("LINESWORD_ASSETS"))
            return std::filesystem::path(env) / "Resources";
#ifdef LINESWORD_ASSET_DIR
        return std::filesystem::path(LINESWORD_ASSET_DIR) / "Resources";
#else
        return std::filesystem::path("assets/Resources");
#endif
    }();
    return root;
}

}  // namespace

Resources::Resources(Engine& e) : engine_(e) {}

Resources& Resources::Get() {
    return Engine::Get().Service<Resources>();
}

void Resources::SetRoot(std::string root) {
    RootPath() = std::move(root);
}
std::string Resources::Root() {
    return RootPath();
}

std::string Resources::RootParent() {
    // With the root "assets/Resources" this gives "assets".
    return std::filesystem::path(Root()).parent_path().string();
}

// An empty string means the path was refused, and callers must test for it. The extension is
// appended, not substituted, so "Level/a.b" with ".json" becomes "Level/a.b.json" below the root.
std::string Resources::FileFor(const std::string& path, const std::string& ext) {
    // A resource path is relative and stays inside the root: no "..", no absolute paths.
    std::filesystem::path rel(path);
    // A backslash separates folders on some platforms and is an ordinary character on others, so
    // the part-by-part check below would not mean the same everywhere.
    if (path.empty() || rel.is_absolute() || path.find('\\') != std::string::npos) return {};
    // Whole parts are compared: "a..b" passes, while "a/../b" is refused even though it would end
    // inside the root.
    for (auto& part : rel)
        if (part == "..") return {};
    return RootPath() / (path + ext);
}

std::string Resources::FileUnder(const std::string& dir, const std::string& path,
                                 const std::string& ext) {
    // Only FileFor's verdict matters here; the file name it returns is dropped.
    if (FileFor(path, ext).empty()) return {};  // one rule for every folder
    return (std::filesystem::path(dir) / (path + ext)).string();
}

bool Resources::Exists(const std::string& path, const std::string& ext) {
    auto file = FileFor(path, ext);
    std::error_code ec;
    // The error_code overload makes an unreadable folder answer false instead of throwing.
    return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

// A function-local static exists from its first use, so a loader may register during static
// initialization in any order.
std::map<std::type_index, Resources::ErasedLoader>& Resources::Loaders() {
    static std::map<std::type_index, ErasedLoader> loaders;
    return loaders;
}

// The void pointer is cast back by Load<T>, which holds because RegisterLoader<T> files the loader
// under the same type index. Failures are not cached, so the next request runs the loader again.
std::shared_ptr<void> Resources::LoadErased(std::type_index type, const std::string& path) {
    // The type is part of the key, so one path can be cached separately for two kinds of asset.
    auto key = std::make_pair(type, path);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    auto loader = Loaders().find(type);
    if (loader == Loaders().end()) {
        Log::Warn("resources: no loader for the kind of '{}' ({})", path, type.name());
        return nullptr;
    }
    std::shared_ptr<void> asset;
    // The last guard of every kind's loader: a bad asset is a log line, never an exception.
    try {
        asset = loader->second(path);
    } catch (const std::exception& e) {
        Log::Error("resources: loading '{}' failed: {}", path, e.what());
        return nullptr;
    }
    if (!asset) {
        // The loader has said why; this line only helps when tracing.
        Log::Debug("resources: cannot load '{}'", path);
        return nullptr;
    }
    cache_[key] = asset;
    return asset;
}

std::optional<Json> Resources::ReadJsonFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Warn("resources: missing file '{}'", file);
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    // The false argument turns off exceptions: bad input comes back as a discarded value.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        // Parse again with exceptions only to learn where it broke. Not only parse errors come
        // back: a number too large for a double is an out_of_range.
        try {
            Json probe = Json::parse(text);
            (void)probe;
        } catch (const Json::parse_error& e) {
            auto [line, col] = LineCol(text, e.byte);
            Log::Warn("resources: malformed JSON in '{}' at line {}, column {}: {}", file, line,
                      col, e.what());
            return std::nullopt;
        } catch (const Json::exception& e) {
            Log::Warn("resources: malformed JSON in '{}': {}", file, e.what());
            return std::nullopt;
        }
        // Reached only if the second parse succeeds where the first was discarded; the file is
        // still reported as malformed.
        Log::Warn("resources: malformed JSON in '{}'", file);
        return std::nullopt;
    }
    return j;
}

std::optional<Json> Resources::ReadJson(const std::string& path) {
    auto file = FileFor(path, ".json");
    if (file.empty()) {
        Log::Warn("resources: refused resource path '{}'", path);
        return std::nullopt;
    }
    return ReadJsonFile(file);
}

// Creates or copies the object first, then applies the other keys on top, so beside "template" a
// name or position overrides the copy's and components are added to those it brought. Null means
// no object came of this description; a bad single key is reported to ctx and skipped.
GameObject* Resources::BuildTree(const Json& j, Transform* parent, bool asTemplate,
                                 FieldContext& ctx) {
    if (!j.is_object()) {
        ctx.Fail("an object description must be a JSON object");
        return nullptr;
    }
    Engine& e = Engine::Get();
    std::optional<std::string> name;
    if (j.contains("name")) {
        if (j["name"].is_string())
            name = j["name"].get<std::string>();
        else
            ctx.Fail("\"name\" must be a string, got " + j["name"].dump());
    }
    GameObject* g = nullptr;
    if (j.contains("template")) {
        if (!j["template"].is_string()) {
            ctx.Fail("\"template\" must be a resource path");
            return nullptr;
        }
        const std::string path = j["template"].get<std::string>();
        // If A includes B and B includes A, loading A marks A, then B, and B's tree finds A marked
        // here. LoadTemplate itself does not check, so this must come before the call.
        if (Get().building_.count(path)) {
            ctx.Fail("template '" + path + "' includes itself");
            return nullptr;
        }
        // The nested template is built with its own FieldContext, so its fixups have already run
        // against its own root before it is copied.
        GameObject* src = LoadTemplate(path);
        if (!src) {
            ctx.Fail("cannot load template '" + path + "'");
            return nullptr;
        }
        g = e.Instantiate(src, parent);
        if (!g) return nullptr;
        // Instantiating under no parent puts the copy in the scene; templates keep it aside.
        if (!parent && asTemplate) {
            ctx.Fail("a nested template needs a parent");
            DestroyImmediate(g);
            return nullptr;
        }
    } else {
        g = e.NewObject(name.value_or("GameObject"), asTemplate);
        if (parent) g->transform()->SetParent(parent, false);
    }
    // A new object already has this name; a template copy gets it here.
    if (name) g->SetName(*name);
    if (j.contains("tag")) {
        std::string tag;
        if (ReadField(j["tag"], tag, ctx)) g->SetTag(tag);
    }
    if (j.contains("layer")) {
        int layer = 0;
        if (j["layer"].is_string()) {
            // A layer may be given by name or by number; a negative result marks an unknown name.
            layer = LayerMask::NameToLayer(j["layer"].get<std::string>());
            if (layer < 0)
                ctx.Fail("unknown layer " + j["layer"].dump());
            else
                g->SetLayer(layer);
        } else if (ReadField(j["layer"], layer, ctx)) {
            g->SetLayer(layer);
        }
    }
    Transform* t = g->transform();
    // Shared by position and scale: each setter runs only after a successful read, so a failed
    // scale cannot pick up the position left in v.
    Vec3 v;
    Quat q;
    if (j.contains("position") && ReadField(j["position"], v, ctx)) t->SetLocalPosition(v);
    if (j.contains("rotation") && ReadField(j["rotation"], q, ctx)) t->SetLocalRotation(q);
    if (j.contains("scale") && ReadField(j["scale"], v, ctx)) t->SetLocalScale(v);
    if (j.contains("components")) {
        if (!j["components"].is_array()) {
            ctx.Fail("\"components\" must be an array");
        } else {
            for (auto& cj : j["components"]) {
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    ctx.Fail("a component needs a \"type\"");
                    continue;
                }
                std::string type = cj["type"];
                const ComponentType* ct = ComponentRegistry::Get().Find(type);
                if (!ct) {
                    ctx.Fail("unknown component type '" + type + "'");
                    continue;
                }
                Component* c = ct->add(*g);
                if (c) ComponentRegistry::Get().ReadFields(*ct, *c, cj, ctx);
            }
        }
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) {
            ctx.Fail("\"children\" must be an array");
        } else {
            // The result is ignored, so a child that fails is left out while its parent and
            // siblings stay. Sharing ctx collects the fixups of the whole tree for the outermost
            // caller to run.
            for (auto& child : j["children"]) BuildTree(child, t, asTemplate, ctx);
        }
    }
    if (j.contains("active")) {
        bool on = true;
        if (ReadField(j["active"], on, ctx)) g->SetActive(on);
    }
    return g;
}

GameObject* Resources::LoadTemplate(const std::string& path) {
    Resources& r = Get();
    auto it = r.templates_.find(path);
    if (it != r.templates_.end()) {
        // The handle reads null if the template object was destroyed meanwhile; the stale entry is
        // then dropped and the file built again.
        if (GameObject* g = it->second.Get()) return g;
        r.templates_.erase(it);
    }
    auto j = ReadJson(path);
    if (!j) return nullptr;
    FieldContext ctx;
    ctx.file = path;
    GameObject* root = nullptr;
    // Captures root by reference because it is still null while BuildTree runs; lookups succeed
    // only from the fixups, after the assignment. An empty path names the root itself.
    ctx.resolve = [&root](const std::string& p) -> GameObject* {
        if (!root) return nullptr;
        Transform* t = p.empty() ? root->transform() : root->transform()->Find(p);
        return t ? t->gameObject() : nullptr;
    };
    // While it builds, a template naming itself (or a template that names it) is refused
    // instead of recursing without end.
    r.building_.insert(path);
    try {
        root = BuildTree(*j, nullptr, true, ctx);
        for (auto& f : ctx.fixups) f();
    } catch (const std::exception& e) {
        Log::Error("resources: template '{}' failed to build: {}", path, e.what());
        // A throwing fixup finds root set, so the partly wired tree is destroyed and never reaches
        // the cache.
        if (root) DestroyImmediate(root);
        root = nullptr;
    }
    r.building_.erase(path);
    if (!root) {
        Log::Warn("resources: template '{}' could not be built", path);
        return nullptr;
    }
    r.templates_[path] = Handle<GameObject>(root);
    return root;
}

bool Resources::BuildScene(const std::string& path) {
    auto j = ReadJson(path);
    if (!j) return false;
    if (!j->is_object() || !j->contains("objects") || !(*j)["objects"].is_array()) {
        Log::Warn("resources: scene '{}' needs an \"objects\" array", path);
        return false;
    }
    FieldContext ctx;
    ctx.file = path;
    // Root-anchored, inactive objects included: a scene may wire up objects that start hidden.
    ctx.resolve = [](const std::string& p) -> GameObject* {
        // "/Door/Handle" loses its slash and splits into root "Door" and rest "Handle"; plain
        // "Door" leaves rest empty and gives the root itself.
        std::string_view path(p);
        if (!path.empty() && path.front() == '/') path.remove_prefix(1);
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
        for (GameObject* r : Engine::Get().RootObjects()) {
            if (r->name() != first) continue;
            Transform* t = rest.empty() ? r->transform() : r->transform()->Find(rest);
            // Roots may share a name, so when the rest is not found under one, the search goes on
            // to the next.
            if (t) return t->gameObject();
        }
        return nullptr;
    };
    Engine& e = Engine::Get();
    // Waking waits until all trees are built and the fixups have run, so an Awake does not meet
    // references still to be filled. ResumeWake must follow on the failure path too.
    e.SuspendWake();
    bool built = true;
    try {
        for (auto& o : (*j)["objects"]) BuildTree(o, nullptr, false, ctx);
        for (auto& f : ctx.fixups) f();
    } catch (const std::exception& ex) {
        // What was built stays: it wakes below like the rest, so nothing is left half-woken.
        Log::Error("resources: scene '{}' failed to build: {}", path, ex.what());
        built = false;
    }
    e.ResumeWake();
    // False here only after an exception; problems merely reported to ctx leave it true.
    return built;
}

void Resources::Clear() {
    cache_.clear();
    // Templates are destroyed explicitly because handles do not own their objects; one already
    // gone reads null and is skipped. Assets in cache_ live on while someone else holds a
    // shared_ptr to them.
    for (auto& [path, h] : templates_)
        if (GameObject* g = h.Get()) DestroyImmediate(g);
    templates_.clear();
}

}  // namespace engine
