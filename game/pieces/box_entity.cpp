/*
 * Turns caught balls into power steps and later spends those steps on the weapon. A collision goes
 * to Catch, which counts toward the current step in targetNum, stores that bar's fill in rates and
 * lets AddPower animate the bars up to it. At the fight, PowerNormal either refreshes the weapon
 * at once or starts ReducePower, which repeats from the end of its own tween until no step is
 * left. powerNum links both phases: it is the index of the bar being filled, then the number of
 * steps still to fly.
 */
#include "game/pieces/box_entity.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/physics/physics_types.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tweens.h"
#include "game/core/trace.h"
#include "game/level/level_flow.h"
#include "game/pieces/shpere_item.h"

namespace game {

void BoxEntity::OnCollisionEnter(const engine::Collision& c) {
    Catch(c.transform);
}

void BoxEntity::Catch(engine::Transform* ball) {
    if (!ball || !ball->gameObject()->CompareTag("power")) return;
    // Only live balls count: a piece tagged like a ball, or one already burst this frame,
    // brings no power.
    if (!ball->gameObject()->GetComponent<ShpereItem>() || ball->gameObject()->IsDestroying())
        return;
    // Comes before the full-box return below, so a full box still bursts balls and counts them in
    // caught.
    LevelFlow::Instance().PlayShpereParticle(ball);
    ++caught;
    Trace::Write("ball_in_box", {{"box", BoxName(kind())}, {"count", caught}});
    ++targetNum;
    // At kSteps, powerNum is one past the last index of rates, so the write below must not run.
    if (powerNum == kSteps) return;
    // With targetNum2 at 10, the third ball of a step gives 0.3 and the tenth gives 1.
    rates[powerNum] = float(targetNum) / float(targetNum2);
    AddPower();
    if (targetNum != targetNum2) return;
    targetNum = 0;
    if (powerNum < targetNum2) {
        ++powerNum;
        LevelFlow::Instance().SetPowerData(kind());
        if (!isFull && powerNum == kSteps) {
            engine::Transform* root =
                transform()->parent() ? transform()->parent()->parent() : nullptr;
            engine::Transform* star = root ? root->Find("star") : nullptr;
            if (auto* ps =
                    star ? star->gameObject()->GetComponent<engine::ParticleSystem>() : nullptr)
                ps->Play();
            isFull = true;
        }
    }
}

void BoxEntity::AddPower() {
    for (size_t i = 0; i < power.size() && i < rates.size(); ++i) {
        engine::Transform* bar = power[i].Get();
        // Bars only grow here; one already at its rate keeps its height.
        if (!bar || rates[i] == 0 || bar->localScale().y >= rates[i]) continue;
        // A ball can land while the last 0.2 s tween still runs; the new tween then starts from
        // the height reached so far.
        engine::Tweens::Kill(bar);
        engine::Handle<engine::Transform> h(bar);
        engine::Tweens::To(bar->localScale().y, rates[i], 0.2f)
            .SetTarget(bar)
            .OnUpdate([h](float v) {
                if (engine::Transform* t = h.Get()) {
                    engine::Vec3 s = t->localScale();
                    t->SetLocalScale({s.x, v, s.z});
                }
            });
    }
}

void BoxEntity::PowerNormal(engine::Vec3 targetPos) {
    for (size_t i = 0; i < power.size() && i < rates.size(); ++i) {
        engine::Transform* bar = power[i].Get();
        // Drops the unfinished step only: after 23 balls the rates are 1, 1 and 0.3, so the third
        // bar empties and two steps fly.
        if (bar && rates[i] > 0 && rates[i] < 1) {
            engine::Tweens::Kill(bar);
            engine::Vec3 s = bar->localScale();
            bar->SetLocalScale({s.x, 0, s.z});
        }
    }
    if (powerNum <= 0)
        LevelFlow::Instance().RefreshWeapon(BoxKind::None);
    else
        ReducePower(targetPos);
}

void BoxEntity::ReducePower(engine::Vec3 targetPos) {
    if (powerNum >= 1 && powerNum <= int(power.size()))
        if (engine::Transform* bar = power[powerNum - 1].Get()) {
            engine::Tweens::Kill(bar);
            engine::Vec3 s = bar->localScale();
            bar->SetLocalScale({s.x, 0, s.z});
        }
    engine::GameObject* tmpl = engine::Resources::LoadTemplate("Prefabs/Power");
    engine::GameObject* parent = engine::GameObject::Find("FightPrefabs");
    engine::GameObject* flyer =
        tmpl ? engine::Instantiate(tmpl, parent ? parent->transform() : nullptr) : nullptr;
    engine::Vec3 p0 = transform()->position();
    if (flyer) {
        flyer->SetActive(true);
        flyer->transform()->SetPosition(p0);
    }
    engine::Vec3 p1 = (p0 - targetPos) * 0.5f;
    p1.x += engine::Random::Range(0, 2) == 1 ? 1.5f : -1.5f;
    std::array<engine::Vec3, 3> pts{p0, p1, targetPos};
    engine::Handle<engine::GameObject> fh(flyer);
    engine::Handle<BoxEntity> self(this);
    // The tween runs even without a flyer, so a missing template costs the visual but not the
    // weapon step.
    engine::Tweens::To(0.0f, 1.0f, 0.8f)
        .SetTarget(this)
        .OnUpdate([fh, pts](float v) {
            if (auto* f = fh.Get()) f->transform()->SetPosition(QuardaticBezier(v, pts));
        })
        .OnComplete([fh, self, targetPos] {
            BoxEntity* box = self.Get();
            LevelFlow::Instance().RefreshWeapon(box ? box->kind() : BoxKind::None);
            if (auto* f = fh.Get()) engine::Destroy(f);
            if (!box) return;
            // Lowered only after the flight lands, so the next call empties the bar below: 3 steps
            // clear bars 2, 1, 0, one every 0.8 s.
            --box->powerNum;
            if (box->powerNum > 0) box->ReducePower(targetPos);
        });
}

// Blends along both legs, then between the results: t = 0 gives pos[0], t = 1 gives pos[2], and
// pos[1] only bends the path.
engine::Vec3 BoxEntity::QuardaticBezier(float t, const std::array<engine::Vec3, 3>& pos) {
    engine::Vec3 a = pos[0] + (pos[1] - pos[0]) * t;
    engine::Vec3 b = pos[1] + (pos[2] - pos[1]) * t;
    return a + (b - a) * t;
}

}  // namespace game
