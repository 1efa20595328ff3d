// Animation clips and controllers: one input is tried as each, through the resource loaders,
// and played on a tree of bones built from the paths its curves name, every state played and
// cross-faded in turn. Controllers may name the game's real clips (the copy of its assets).
#include <filesystem>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/install_anim.h"
#include "engine/core/core.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_targets.h"

namespace fuzz {
namespace {

// The bones a clip's curve paths name ("Body/ArmL"), made below `root` where missing.
void AddBones(engine::Transform* root, const engine::AnimationClip* clip) {
    if (!clip) return;
    for (const engine::BoneCurve& curve : clip->curves) {
        engine::Transform* at = root;
        size_t begin = 0;
        // A deep path is a real case, a thousand levels is not: keep the tree small.
        for (int depth = 0; depth < 16 && begin < curve.path.size(); ++depth) {
            size_t end = curve.path.find('/', begin);
            if (end == std::string::npos) end = curve.path.size();
            std::string name = curve.path.substr(begin, end - begin);
            engine::Transform* child = at->Find(name);
            if (!child) child = engine::GameObject::Create(name, at)->transform();
            at = child;
            begin = end + 1;
        }
    }
}

}  // namespace

int AnimTarget(const uint8_t* data, size_t size) {
    static const bool installed = [] {
        engine::InstallAnim();
        return true;
    }();
    (void)installed;
    GameFolder::Write("Fuzz.json", data, size);
    engine::Resources::SetRoot(GameFolder::Path() / "Resources");
    {
        engine::Engine e;
        auto clip = engine::Resources::Load<engine::AnimationClip>("Fuzz");
        auto controller = engine::Resources::Load<engine::AnimatorController>("Fuzz");
        if (!controller && clip) {
            controller = std::make_shared<engine::AnimatorController>();
            controller->states.push_back({.name = "clip", .clip = clip, .loop = clip->loop});
        }
        if (controller) {
            engine::GameObject* fighter = engine::GameObject::Create("Fighter");
            for (const engine::AnimatorState& s : controller->states)
                AddBones(fighter->transform(), s.clip.get());
            auto* animator = fighter->AddComponent<engine::Animator>();
            animator->controller = controller;
            animator->Rebind();
            e.RunFrames(2, 0.02);
            for (size_t i = 0; i < controller->states.size() && i < 16; ++i) {
                const std::string& name = controller->states[i].name;
                if (i % 2 == 0)
                    animator->Play(name);
                else
                    animator->CrossFade(name, 0.1f);
                e.RunFrames(3, 0.05);
                (void)animator->GetCurrentAnimatorStateInfo();
            }
            animator->Play("no such state");
            e.RunFrames(1, 0.02);
        }
    }
    engine::Resources::SetRoot(std::filesystem::path(LINESWORD_ASSET_DIR) / "Resources");
    return 0;
}

}  // namespace fuzz
