#pragma once
// Scenes by build index and name. A scene is built by a function (C++ or a JSON scene file);
// loading destroys every root not kept with DontDestroyOnLoad, builds the new roots, then wakes
// them all (every Awake before any Start). Inside a frame the load happens at its end; the
// async variant completes at the end of the next frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
    std::vector<std::function<void()>> completed;
};

struct SceneInfo {
    int buildIndex = -1;
    std::string name;
};

class SceneManager : public Service {
  public:
    explicit SceneManager(Engine& e) : engine_(e) {}

    static SceneManager& Get();
    void Register(int buildIndex, std::string name, std::function<void()> build);
    // A scene described by the JSON file at `resourcePath` (see Resources::BuildScene).
    void RegisterJson(int buildIndex, std::string name, std::string resourcePath);

    // False (and one log line) for an unknown index or name.
    bool LoadScene(int buildIndex);
    bool LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    SceneInfo GetActiveScene() const { return active_; }
    int sceneCount() const { return int(scenes_.size()); }

    // Called by the engine at the end of a frame.
    void ProcessPending();

  private:
    struct Entry {
        SceneInfo info;
        std::function<void()> build;
    };
    const Entry* FindEntry(int index) const;
    void DoLoad(const Entry& e);

    Engine& engine_;
    std::vector<Entry> scenes_;
    SceneInfo active_;
    const Entry* pending_ = nullptr;
    struct Async {
        const Entry* entry;
        int readyFrame;
        std::shared_ptr<AsyncOperation> op;
    };
    std::vector<Async> async_;
};

}  // namespace engine
