/*
 * Plays music on one lasting source and gives each effect a source object of its own under a
 * shared root. Effects pass through LoadClip and MakeEffect; a short one is removed by a delayed
 * call, a looping one stays in mLoopSounds until StopLoopSounds. Objects are held by handles and
 * looked up again at each use, since they can be destroyed from outside.
 */
#include "game/core/music_manager.h"

#include <filesystem>
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "game/core/dont_destroy.h"

namespace game {

using engine::AudioSource;
using engine::GameObject;

namespace {
GameObject* KeptObject(const char* name) {
    GameObject* g = GameObject::Create(name);
    g->AddComponent<DontDestroy>();
    // At once as well: a scene load before the script's first frame must not take it.
    engine::DontDestroyOnLoad(g);
    return g;
}
}  // namespace

MusicManager::MusicManager(engine::Engine&) {
    GameObject* bgm = KeptObject("BGMAudios");
    auto* src = bgm->AddComponent<AudioSource>();
    src->loop = true;
    src->playOnAwake = false;
    mBGMAudioSource = src;
    mSoundRoot = KeptObject("SoundAudios")->transform();
    // Both switches start from the one stored key, but ActiveSound changes its own only in memory.
    // A key never written counts as on.
    bool on = engine::Prefs::GetInt("ActiveBgm", 1) == 1;
    mActiveBgm = on;
    mActiveSound = on;
}

MusicManager& MusicManager::Instance() {
    return engine::Engine::Get().Service<MusicManager>();
}

std::shared_ptr<engine::AudioClip> MusicManager::LoadClip(const std::string& name) {
    auto clip = engine::Resources::Load<engine::AudioClip>("Audios/" + name);
    if (!clip) engine::Log::Info("music: no sound named '{}'", name);
    return clip;
}

AudioSource* MusicManager::MakeEffect(const std::string& objectName,
                                      const std::shared_ptr<engine::AudioClip>& clip) {
    engine::Transform* root = mSoundRoot.Get();
    if (!root) {  // the root was destroyed from outside: make a new one
        root = KeptObject("SoundAudios")->transform();
        mSoundRoot = root;
    }
    GameObject* g = GameObject::Create(objectName);
    g->transform()->SetParent(root, false);
    auto* src = g->AddComponent<AudioSource>();
    src->playOnAwake = false;
    src->clip = clip;
    return src;
}

void MusicManager::PlaySound(const std::string& name) {
    if (!mActiveSound) return;
    PlayButtonSound(LoadClip(name));
}

void MusicManager::PlayButtonSound(const std::shared_ptr<engine::AudioClip>& ac) {
    if (!mActiveSound || !ac) return;
    AudioSource* src = MakeEffect(ac->name(), ac);
    src->Play();
    engine::Handle<GameObject> obj(src->gameObject());
    // The delay captures a handle, not a pointer, so an object destroyed earlier is simply ignored
    // by removeSound. A 2.5 second clip has its object removed after 3.5 seconds.
    engine::Tweens::Delay(ac->length() + 1.0f, [this, obj] { removeSound(obj); });
}

void MusicManager::PlaySoundLoop(const std::string& name) {
    if (!mActiveSound) return;
    // A loop is recognised by its object's name, which MakeEffect sets to the sound's name, so
    // asking twice for the same loop keeps one playing. Handles whose source is gone are skipped.
    for (auto& h : mLoopSounds)
        if (AudioSource* s = h.Get(); s && s->gameObject()->name() == name) return;
    auto clip = LoadClip(name);
    if (!clip) return;
    AudioSource* src = MakeEffect(name, clip);
    src->loop = true;
    src->Play();
    mLoopSounds.emplace_back(src);
}

void MusicManager::StopLoopSounds() {
    for (auto& h : mLoopSounds)
        if (AudioSource* s = h.Get()) removeSound(engine::Handle<GameObject>(s->gameObject()));
    // The handles must go too, or the list would keep entries for destroyed sources.
    mLoopSounds.clear();
}

void MusicManager::PlayBGM(const std::string& name) {
    AudioSource* src = mBGMAudioSource.Get();
    if (!src) return;
    // The clip is set even while music is off, so that ActiveBGM(true) can start it later. A name
    // that loads nothing leaves the source without a clip, and nothing is started.
    src->clip = LoadClip(name);
    if (mActiveBgm && src->clip) src->Play();
}

void MusicManager::StopBGM() {
    if (AudioSource* src = mBGMAudioSource.Get()) src->Stop();
}

void MusicManager::SetBGMVolume(float volume) {
    if (AudioSource* src = mBGMAudioSource.Get()) src->volume = volume;
}

void MusicManager::SetSoundVolume(float volume) {
    mSoundVolume = volume;
}

void MusicManager::ActiveBGM(bool active) {
    mActiveBgm = active;
    // Stored before the source is looked up, so the choice is kept even when the source is gone.
    engine::Prefs::SetInt("ActiveBgm", active ? 1 : -1);
    AudioSource* src = mBGMAudioSource.Get();
    if (!src) return;
    if (active && src->clip)
        src->Play();
    else if (!active && src->isPlaying())
        src->Stop();
}

void MusicManager::ActiveSound(bool active) {
    mActiveSound = active;
    if (!active) StopLoopSounds();
}

void MusicManager::removeSound(engine::Handle<GameObject> param) {
    if (GameObject* g = param.Get()) engine::Destroy(g);
}

}  // namespace game
