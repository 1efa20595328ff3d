/*
 * Runs the sequence from the end of the ball phase to the player's run, each stage starting the
 * next from a delay or a tween's completion. FightTime leads to RefreshPower, which moves the
 * boxes and hands over their steps; each step comes back through RefreshWeapon, which swaps a
 * sword part and counts. When the delivered steps equal the collected ones, SynWeapon merges the
 * parts and WeaponToHand finishes. Callbacks hold handles instead of pointers, because a rebuild
 * can destroy the objects while tweens run. Counters and parts are shared through LevelManager.
 */
#include "game/level/fight_staging.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/particle_system.h"
#include "engine/text/world_text.h"
#include "engine/tween/tweens.h"
#include "game/camera/cm_cam_ctr.h"
#include "game/core/local_data.h"
#include "game/drawing/draw_line.h"
#include "game/fight/fight_stats.h"
#include "game/fight/player_entity.h"
#include "game/fight/sword_parts.h"
#include "game/level/level_manager.h"
#include "game/pieces/box_entity.h"
#include "game/pieces/shpere_item.h"

namespace game {

namespace {

// Looks the path up afresh on each call and gives null when nothing is there, so callers check
// before use.
engine::Transform* Find(const char* path) {
    engine::GameObject* g = engine::GameObject::Find(path);
    return g ? g->transform() : nullptr;
}

// The arena's x: the parts meet at kMergeX from it.
float ArenaX() {
    engine::Transform* p = Find("Position");
    return p ? p->position().x : 0.0f;
}

// Keeps the current y and z, so a slide along x doesn't disturb the part's height or depth.
void SetWorldX(engine::Transform* t, float x) {
    engine::Vec3 p = t->position();
    t->SetPosition({x, p.y, p.z});
}

// Hands a box's steps over to the sword part at `target`; a box without its script hands its
// steps over at once so the count still completes.
void HandOver(LevelManager& lm, engine::Transform* box, BoxKind type) {
    engine::Transform* cube = box ? box->Find("Box/Cube") : nullptr;
    BoxEntity* script = cube ? cube->gameObject()->GetComponent<BoxEntity>() : nullptr;
    bool attack = type == BoxKind::Attack;
    engine::Transform* part = attack ? lm.JsPrefab.Get() : lm.JbPrefab.Get();
    // The steps fly to the current part; with no part in the slot they fly to the empty mount
    // point, and without that to the world origin.
    if (!part) part = Find(attack ? "Position/Js_Point" : "Position/Jb_Point");
    engine::Vec3 target = part ? part->position() : engine::Vec3(0.0f);
    if (script) {
        script->PowerNormal(target);
        return;
    }
    engine::Log::Info("fight: a box without its power script hands its steps over at once");
    // The count is taken before the loop because RefreshWeapon raises the delivered counter on
    // each call. With 4 steps collected and 1 delivered, left is 3 and stays 3; a condition that
    // read the counters again would stop halfway.
    int left = attack ? lm.mAttackNum - lm.mAttackGrade : lm.mSpeedNum - lm.mSpeedGrade;
    for (int i = 0; i < left; ++i) FightStaging::RefreshWeapon(lm, type);
    // With no steps left the loop never runs, so this call makes the completion check. After a
    // loop that already completed the count it does nothing, since mMerged is set by then.
    FightStaging::RefreshWeapon(lm, BoxKind::None);
}

// The label is optional: an object without a WorldText is still switched on or off.
void SetTxt(const char* path, const std::string& text, bool on) {
    engine::Transform* t = Find(path);
    if (!t) return;
    if (auto* w = t->gameObject()->GetComponent<engine::WorldText>()) w->SetText(text);
    t->gameObject()->SetActive(on);
}

}  // namespace

void FightStaging::FightTime(LevelManager& lm) {
    LevelManager* self = &lm;
    // The camera turns 0.3 s after the ball phase ends, and the boxes start moving 1 s after that,
    // whether or not there is a camera controller.
    engine::Tweens::Delay(0.3f, [self] {
        if (CMCamCtr* cam = CMCamCtr::Instance.Get()) {
            cam->SetBrainBlend(1);
            cam->SetAnyCamActive(1);
        }
        engine::Tweens::Delay(1.0f, [self] { RefreshPower(*self); });
    });
}

void FightStaging::RefreshPower(LevelManager& lm) {
    engine::Transform* n = Find("Position/NPoint");
    engine::Transform* a = lm.AttckTrans.Get();
    engine::Transform* s = lm.SpeedTrans.Get();
    LevelManager* self = &lm;
    // The boxes are captured as handles, so a box destroyed during its move reaches HandOver as
    // null and isn't touched.
    engine::Handle<engine::Transform> ah(a), sh(s);
    auto handA = [self, ah] { HandOver(*self, ah.Get(), BoxKind::Attack); };
    auto handS = [self, sh] { HandOver(*self, sh.Get(), BoxKind::Speed); };
    if (a && s) {
        // The boxes leave the level layout for NPoint, keeping their world positions. They must be
        // reparented before MoveToTarget, which reads the starting local position and takes its
        // target relative to NPoint. From here on, destroying the layout no longer removes them.
        a->SetParent(n, true);
        s->SetParent(n, true);
        MoveToTarget(a, {2, 0, 0}, 0.5f, true, handA);
        MoveToTarget(s, {-2, 0, 0}, 0.5f, true, handS);
    } else if (a || s) {
        engine::Transform* one = a ? a : s;
        one->SetParent(n, true);
        // The two lambdas have different types, so one is wrapped in std::function to give the
        // conditional a common type. A single box goes to the middle instead of to one side.
        MoveToTarget(one, {0, 0, 0}, 0.5f, true, a ? std::function<void()>(handA) : handS);
    } else {
        // Without boxes nothing would ever complete the hand-over and the fight would never
        // start: the sword merges from the parts it has.
        engine::Log::Info("fight: the layout has no power boxes");
        RefreshWeapon(lm, BoxKind::None);
    }
}

// Moves from where the transform stands at the call to `pos`, in local or world space, then runs
// `action`. A null transform returns at once without running `action`, so a caller that depends on
// the callback has to check first.
void FightStaging::MoveToTarget(engine::Transform* trans, engine::Vec3 pos, float time,
                                bool isLocal, std::function<void()> action) {
    if (!trans) return;
    engine::Handle<engine::Transform> h(trans);
    engine::Vec3 from = isLocal ? trans->localPosition() : trans->position();
    engine::Tweens::To(from, pos, time)
        .SetTarget(trans)
        .OnUpdate([h, isLocal](engine::Vec3 v) {
            if (engine::Transform* t = h.Get())
                isLocal ? t->SetLocalPosition(v) : t->SetPosition(v);
        })
        .OnComplete([action] {
            if (action) action();
        });
}

// Counts one delivered step, replaces that slot's part and then checks whether all steps of both
// boxes are in. LevelManager::RefreshWeapon forwards here, so the pieces and HandOver share the
// same count.
void FightStaging::RefreshWeapon(LevelManager& lm, BoxKind type) {
    const auto& table = lm.updateCfg ? *lm.updateCfg : Update_Config::GetAll();
    int rows = int(table.size());
    if (type != BoxKind::None) {
        bool speed = type == BoxKind::Speed;
        int& delivered = speed ? lm.mSpeedGrade : lm.mAttackGrade;
        ++delivered;
        int stored = speed ? LocalData::Instance().SpeedGrade() : LocalData::Instance().AttGrade();
        // The grade grows by one per delivered step and stops at the last row: with 30 rows and a
        // stored grade of 28, three steps show grades 29, 30 and 30. The stored grade itself isn't
        // changed.
        int g = std::min(stored + delivered, rows);
        engine::Handle<engine::Transform>& part = speed ? lm.JbPrefab : lm.JsPrefab;
        // The old part goes at once, so two parts never stand at the same point. The handle is
        // cleared too, which leaves the slot empty if the new grade has no row or template.
        if (engine::Transform* old = part.Get()) engine::DestroyImmediate(old->gameObject());
        part = nullptr;
        const char* point = speed ? "Position/Jb_Point" : "Position/Js_Point";
        if (const Update_ConfigData* row = GradeRow(table, g)) {
            std::string name = SwordPartName(table, speed ? SwordSlot::Hilt : SwordSlot::Blade, g);
            engine::GameObject* tmpl = engine::Resources::LoadTemplate("Prefabs/Sword/" + name);
            if (tmpl) part = engine::Instantiate(tmpl, Find(point))->transform();
            SetTxt(speed ? "Position/Jb_Point/Txt" : "Position/Js_Point/Txt",
                   speed ? row->DESC_2 : row->DESC_1, true);
        }
        if (engine::Transform* p = part.Get()) WeaponAnim(p);
    }
    // Compares the sums of both boxes, so whichever box finishes last starts the merge: 3 attack
    // and 2 speed steps need five deliveries. With no steps at all 0 equals 0, and a None call is
    // enough.
    if (lm.mAttackNum + lm.mSpeedNum == lm.mAttackGrade + lm.mSpeedGrade && !lm.mMerged) {
        // Set before the delay, not in it, so that further checks during that second can't
        // schedule a second merge.
        lm.mMerged = true;
        LevelManager* self = &lm;
        engine::Tweens::Delay(1.0f, [self] { SynWeapon(*self); });
    }
}

// Pops a part from its scale s to 1.6 s, then 0.95 s, then back to s, over 0.6 s. The scale at the
// call is taken as the resting size, so call it on a freshly made part; on one in mid-pop it would
// settle at the wrong size.
void FightStaging::WeaponAnim(engine::Transform* trans) {
    engine::Handle<engine::Transform> h(trans);
    engine::Vec3 s = trans->localScale();
    auto set = [h](engine::Vec3 v) {
        if (engine::Transform* t = h.Get()) t->SetLocalScale(v);
    };
    // Tweens of the part end with it, so a part replaced mid-pop stops popping.
    engine::Tweens::To(s, s * 1.6f, 0.2f).SetTarget(trans).OnUpdate(set).OnComplete([h, s, set] {
        if (!h.Get()) return;
        engine::Tweens::To(s * 1.6f, s * 0.95f, 0.3f)
            .SetTarget(h)
            .OnUpdate(set)
            .OnComplete([h, s, set] {
                if (!h.Get()) return;
                engine::Tweens::To(s * 0.95f, s, 0.1f).SetTarget(h).OnUpdate(set);
            });
    });
}

// Puts both parts under one weapon object and plays the merge: slide together, bounce apart, close
// again, then arrive. The function returns long before the tweens end, so the lambdas capture
// copies of the handles and of each other.
void FightStaging::SynWeapon(LevelManager& lm) {
    engine::GameObject* holder = engine::GameObject::Find("ItemPrefab/Weapon");
    engine::GameObject* w = holder ? engine::Instantiate(holder, lm.FightPrefabs.Get())
                                   : engine::GameObject::Create("Weapon", lm.FightPrefabs.Get());
    engine::Handle<engine::Transform> W(w->transform());
    engine::Handle<engine::Transform> blade = lm.JsPrefab, hilt = lm.JbPrefab;
    // World positions are kept, so the parts start their slide from their mount points.
    if (engine::Transform* b = blade.Get()) b->SetParent(w->transform(), true);
    if (engine::Transform* h = hilt.Get()) h->SetParent(w->transform(), true);
    LevelManager* self = &lm;
    const float x = ArenaX() + kMergeX;

    // The end of the merge; with no hilt it follows the blade's slide.
    auto arrive = [self, W, blade, hilt] {
        engine::Transform* wt = W.Get();
        // A rebuild that removed the weapon ends the sequence here, before the level, rope or
        // boxes are touched.
        if (!wt) return;
        if (CMCamCtr* cam = CMCamCtr::Instance.Get()) cam->SetCamVirabe();
        // The weapon takes over the blade's local offset before the parts are zeroed; in the other
        // order that offset would already be lost. A weapon at 0 with its blade at -1.3 along x
        // moves to -1.3, and both parts then sit at its origin.
        if (engine::Transform* b = blade.Get())
            wt->SetLocalPosition(wt->localPosition() + b->localPosition());
        for (engine::Transform* p : {blade.Get(), hilt.Get()})
            if (p) p->SetLocalPosition(engine::Vec3(0.0f));
        if (engine::GameObject* t = engine::Resources::LoadTemplate("Fx/hecheng")) {
            engine::GameObject* fx = engine::Instantiate(t, wt);
            fx->SetActive(true);
            fx->transform()->SetLocalPosition(engine::Vec3(0.0f));
            if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Play();
        }
        engine::Tweens::Delay(0.5f, [W] { WeaponToHand(W.Get()); });
        if (engine::Transform* level = self->LevelPrefab.Get())
            engine::Destroy(level->gameObject());
        if (DrawLine* d = DrawLine::Instance.Get()) d->DestroyRope();
        // The boxes hang under NPoint since RefreshPower, so destroying the level doesn't take
        // them along.
        for (engine::Transform* box : {self->AttckTrans.Get(), self->SpeedTrans.Get()})
            if (box) engine::Destroy(box->gameObject());
        for (const char* t : {"Position/Jb_Point/Txt", "Position/Js_Point/Txt"})
            if (engine::Transform* tt = Find(t)) tt->gameObject()->SetActive(false);
    };
    // Slides one part to a world x and then runs `done`. When the part is missing `done` runs
    // immediately, so the sequence goes on instead of stalling.
    auto slide = [](engine::Handle<engine::Transform> h, float to, float time, engine::Ease ease,
                    std::function<void()> done) {
        engine::Transform* t = h.Get();
        if (!t) {
            if (done) done();
            return;
        }
        engine::Tweens::To(t->position().x, to, time)
            .SetEase(ease)
            .SetTarget(t)
            .OnUpdate([h](float v) {
                if (engine::Transform* p = h.Get()) SetWorldX(p, v);
            })
            .OnComplete([done] {
                if (done) done();
            });
    };
    // The hilt leads the sequence; without one the blade does.
    engine::Handle<engine::Transform> lead = hilt.Get() ? hilt : blade;
    // With no hilt the blade leads and `other` stays empty, so its slides do nothing.
    engine::Handle<engine::Transform> other =
        hilt.Get() ? blade : engine::Handle<engine::Transform>();
    if (!lead.Get()) {
        engine::Log::Info("fight: no sword part to merge; the empty weapon goes to the hand");
        arrive();
        return;
    }
    // Only the lead's slide carries the callback; the other part has the same duration and keeps
    // pace with it.
    slide(other, x, 0.5f, engine::Ease::InBack, nullptr);
    slide(lead, x, 0.5f, engine::Ease::InBack, [=] {
        if (CMCamCtr* cam = CMCamCtr::Instance.Get()) cam->SetCamVirabe();
        // The hilt bounces left, the blade right.
        float sign = hilt.Get() ? -1.0f : 1.0f;
        // With the arena at x 0 the parts meet at -1.3; with a hilt the sign is -1, so the blade
        // goes to -1.05 and the hilt to -1.55. A lone blade has sign 1 and also goes to -1.05.
        slide(other, x - sign * 0.25f, 0.1f, engine::Ease::OutBack, nullptr);
        slide(lead, x + sign * 0.25f, 0.1f, engine::Ease::OutBack, [=] {
            slide(other, x, 0.1f, engine::kDefaultEase, nullptr);
            slide(lead, x, 0.1f, engine::kDefaultEase, arrive);
        });
    });
}

// Carries the weapon to the hand's origin and then sends the player off. The weapon keeps its
// world position when it changes parent, so the flight starts where the merge ended; with no hand
// it moves to its current parent's origin and the sequence still continues.
void FightStaging::WeaponToHand(engine::Transform* parent) {
    if (!parent) return;
    WeaponParent* hand = WeaponParent::Instance.Get();
    if (hand) parent->SetParent(hand->transform(), true);
    engine::Handle<engine::Transform> h(parent);
    engine::Tweens::To(parent->localPosition(), engine::Vec3(0.0f), 0.5f)
        .SetTarget(parent)
        .OnUpdate([h](engine::Vec3 v) {
            if (engine::Transform* t = h.Get()) t->SetLocalPosition(v);
        });
    // Runs beside the position tween for the same 0.5 s, and it alone carries the completion, so
    // the next stage starts once.
    engine::Tweens::To(parent->localEulerAngles(), engine::Vec3(0.0f), 0.5f)
        .SetTarget(parent)
        .OnUpdate([h](engine::Vec3 v) {
            if (engine::Transform* t = h.Get()) t->SetLocalEulerAngles(v);
        })
        .OnComplete([] {
            if (CMCamCtr* cam = CMCamCtr::Instance.Get()) {
                cam->SetBrainBlend(0.5f);
                cam->SetAnyCamActive(2);
            }
            if (PlayerEntity* p = PlayerEntity::Instance.Get()) p->MoveToIdelPos();
            CameraToIdel();
        });
}

void FightStaging::CameraToIdel() {
    if (CMCamCtr* cam = CMCamCtr::Instance.Get()) {
        cam->SetBrainBlend(3);
        cam->SetAnyCamActive(3);
    }
}

}  // namespace game
