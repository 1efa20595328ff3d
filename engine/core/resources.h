#pragma once
// Assets by resource path under the resource root (default <repo>/assets/Resources):
// "Level/level3" is the file Level/level3.json (or another extension a loader asks for).
// Loaded assets are cached per engine by type and path. Missing or malformed files give one
// log line naming the file (and the JSON line and column) and a null result.
//
// Kinds: templates (LoadTemplate: a tree of objects outside the scene, to Instantiate),
// materials (Load<Material>), and whatever later layers register with RegisterLoader<T>.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>

#include "engine/core/engine.h"
#include "engine/core/json_fwd.h"

namespace engine {

class Resources : public Service {
  public:
    explicit Resources(Engine& e);
    static Resources& Get();

    static void SetRoot(std::string root);
    static std::string Root();
    // The folder that holds the resource root (fonts and UI packages live beside it).
    static std::string RootParent();
    // The file for `path` with `ext` (".json"); empty when the path tries to leave the root.
    static std::string FileFor(const std::string& path, const std::string& ext);
    // The same rule under another folder (UI packages live beside the resource root).
    static std::string FileUnder(const std::string& dir, const std::string& path,
                                 const std::string& ext);
    // Whether `path` has a file with `ext` (what Load<Material> and templates read: ".json"),
    // so a caller can fall back to another resource first. Quiet: no log line, and false for a
    // path FileFor refuses. It only looks for the file; it does not parse it.
    static bool Exists(const std::string& path, const std::string& ext = ".json");

    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const std::string& path)>;
    template <class T>
    static void RegisterLoader(Loader<T> loader) {
        Loaders()[std::type_index(typeid(T))] =
            [loader](const std::string& p) -> std::shared_ptr<void> { return loader(p); };
    }
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(Get().LoadErased(std::type_index(typeid(T)), path));
    }

    static GameObject* LoadTemplate(const std::string& path);
    // JSON of the file at resource path `path` (".json" added); nullopt plus a log line when
    // missing or malformed.
    static std::optional<Json> ReadJson(const std::string& path);
    static std::optional<Json> ReadJsonFile(const std::string& file);

    // Builds one object tree from its JSON description under `parent` (templates: outside the
    // scene). Keys: name, active, tag, layer, position, rotation (Euler), scale, components
    // [{type, fields...}], children [...], or "template": "Path" to copy a loaded template.
    static GameObject* BuildTree(const Json& j, Transform* parent, bool asTemplate,
                                 FieldContext& ctx);
    // Builds a scene file {"objects": [trees...]}; returns false on a malformed file.
    static bool BuildScene(const std::string& path);

    void Clear();

  private:
    using ErasedLoader = std::function<std::shared_ptr<void>(const std::string&)>;
    static std::map<std::type_index, ErasedLoader>& Loaders();
    std::shared_ptr<void> LoadErased(std::type_index type, const std::string& path);

    Engine& engine_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
    std::map<std::string, Handle<GameObject>> templates_;
    std::set<std::string> building_;  // templates whose trees are being built right now
};

template <class T>
std::shared_ptr<T> LoadAsset(const std::string& path) {
    return Resources::Load<T>(path);
}

}  // namespace engine
