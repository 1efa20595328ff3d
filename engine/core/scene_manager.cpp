/*
 * Keeps a table of scene builders and decides when a switch of scene happens. LoadScene loads at
 * once outside a frame and otherwise leaves one pending entry; LoadSceneAsync queues an entry with
 * the frame it is due. ProcessPending serves the pending entry first, then the due ones, all
 * through DoLoad.
 */
#include "engine/core/scene_manager.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"

namespace engine {

SceneManager& SceneManager::Get() {
    return Engine::Get().Service<SceneManager>();
}

// A repeated index replaces the entry in place, so the count stays the same.
void SceneManager::Register(int buildIndex, std::string name, std::function<void()> build) {
    for (auto& e : scenes_)
        if (e.info.buildIndex == buildIndex) {
            e.info.name = std::move(name);
            e.build = std::move(build);
            return;
        }
    scenes_.push_back({{buildIndex, std::move(name)}, std::move(build)});
}

void SceneManager::RegisterJson(int buildIndex, std::string name, std::string resourcePath) {
    Register(buildIndex, std::move(name), [path = std::move(resourcePath)] {
        if (!Resources::BuildScene(path))
            Log::Warn("scenes: scene file '{}' failed to build", path);
    });
}

const SceneManager::Entry* SceneManager::FindEntry(int index) const {
    for (auto& e : scenes_)
        if (e.info.buildIndex == index) return &e;
    return nullptr;
}

// Inside a frame true means accepted, not loaded, and a later call in that frame replaces the
// earlier one.
bool SceneManager::LoadScene(int buildIndex) {
    const Entry* e = FindEntry(buildIndex);
    if (!e) {
        Log::Warn("scenes: no scene with build index {}", buildIndex);
        return false;
    }
    if (engine_.inFrame())
        pending_ = e;
    else
        DoLoad(*e);
    return true;
}

bool SceneManager::LoadScene(const std::string& name) {
    for (auto& e : scenes_)
        if (e.info.name == name) return LoadScene(e.info.buildIndex);
    Log::Warn("scenes: no scene named '{}'", name);
    return false;
}

// A request in frame 10 gets readyFrame 11, so ProcessPending passes over it in frame 10.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    const Entry* e = FindEntry(buildIndex);
    if (!e) {
        Log::Warn("scenes: no scene with build index {}", buildIndex);
        op->isDone = true;  // nothing will ever load; waiting code must not hang
        return op;
    }
    // Done at the end of the next frame, never in the calling frame.
    int ready = Time::frameCount() + 1;
    async_.push_back({e, ready, op});
    return op;
}

void SceneManager::DoLoad(const Entry& e) {
    engine_.ClearScene();
    active_ = e.info;
    // Waking waits until the builder has made all its objects.
    engine_.SuspendWake();
    if (e.build) e.build();
    engine_.ResumeWake();
    Log::Info("scenes: loaded {} '{}'", e.info.buildIndex, e.info.name);
}

void SceneManager::ProcessPending() {
    if (pending_) {
        const Entry* e = pending_;
        // Cleared before loading, so a request made during the load is not wiped afterwards.
        pending_ = nullptr;
        DoLoad(*e);
    }
    int frame = Time::frameCount();
    for (size_t i = 0; i < async_.size();) {
        if (async_[i].readyFrame > frame) {
            ++i;
            continue;
        }
        // Copied out and erased first, because a callback may queue another load and change the
        // vector. The index stays put, as the next entry moves into its place.
        Async a = async_[i];
        async_.erase(async_.begin() + long(i));
        DoLoad(*a.entry);
        a.op->progress = 1;
        a.op->isDone = true;
        for (auto& cb : a.op->completed) cb();
    }
}

}  // namespace engine
