/*
 * Reacts to balls and the rope through physics callbacks, with each gadget keeping its own small
 * counter or flag between contacts. The door and the spikes hand ball creation and bursting to
 * LevelFlow, while the fan and the sponge change only their own collider or scale. Start must run
 * before the first contact, because it loads the door's and the sponge's counters from their
 * settings.
 */
#include "game/pieces/gadgets.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "game/level/level_flow.h"
#include "game/pieces/shpere_item.h"

namespace game {

namespace {
// A live ball: tagged "power", carrying its marker and not already on its way out.
bool IsLiveBall(engine::Transform* t) {
    if (!t) return false;
    engine::GameObject* g = t->gameObject();
    return g->CompareTag("power") && g->GetComponent<ShpereItem>() && !g->IsDestroying();
}
// A collider may sit on a child of the ball; the tag and marker are looked up on the object that
// holds the body.
engine::Transform* BallOf(engine::Collider& c) {
    if (engine::Rigidbody* rb = c.attachedRigidbody()) return rb->transform();
    return c.transform();
}
}  // namespace

void BeishuDoor::Start() {
    num = AddNum;
}

void BeishuDoor::OnTriggerEnter(engine::Collider& other) {
    Enter(BallOf(other));
}

void BeishuDoor::Enter(engine::Transform* ball) {
    if (!IsLiveBall(ball)) return;
    if (AddNum > 0) {
        if (isTrigger) return;
        // Set before spawning, since the new balls appear at the spot of the one that entered and
        // must not multiply again.
        isTrigger = true;
        engine::Vec3 at = ball->position();
        for (int i = 0; i < AddNum; ++i) LevelFlow::Instance().CreateAItem(at, 3.0f);
        gameObject()->SetActive(false);
    } else if (AddNum < 0) {
        // Several balls can arrive in the step that opens the door: once its count is used
        // up it lets the rest through.
        if (num >= 0) return;
        engine::Destroy(ball->gameObject());
        // num starts at AddNum and climbs: with -3 the label shows -2, -1, 0, and the third ball
        // closes the door.
        ++num;
        if (engine::WorldText* t = text.Get()) t->SetText(std::to_string(num));
        if (num == 0) gameObject()->SetActive(false);
    }
}

void FengShan::Start() {
    boxCollider =
        engine::Handle<engine::BoxCollider>(gameObject()->GetComponent<engine::BoxCollider>());
}

void FengShan::Update() {
    engine::BoxCollider* box = boxCollider.Get();
    if (!isStart || !box) return;
    engine::Vec3 size = box->size();
    if (size.y >= MaxDis) return;
    size.y += 2 * engine::Time::deltaTime();
    box->SetSize(size);
    engine::Vec3 c = box->center();
    // Keeps the bottom face at -0.5 while the top rises: height 1 has its center at 0, height 3 at
    // 1.
    box->SetCenter({c.x, size.y * 0.5f - 0.5f, c.z});
}

void FengShan::OnCollisionEnter(const engine::Collision& c) {
    if (!c.transform) return;
    engine::Log::Info("{}", c.transform->gameObject()->name());
    if (c.transform->gameObject()->CompareTag("rope")) isStart = false;
}

// Contact with one rope object can end while another still touches; this clears the flag again
// after such an exit.
void FengShan::OnCollisionStay(const engine::Collision& c) {
    if (c.transform && c.transform->gameObject()->CompareTag("rope")) isStart = false;
}

void FengShan::OnCollisionExit(const engine::Collision& c) {
    if (c.transform && c.transform->gameObject()->CompareTag("rope")) isStart = true;
}

void Spikes::OnCollisionEnter(const engine::Collision& c) {
    if (c.transform && c.transform->gameObject()->CompareTag("power"))
        LevelFlow::Instance().PlayShpereParticle(c.transform);
}

void Sponge::Start() {
    mTargetCount = TargetCount;
    mLocalScale = transform()->localScale();
}

void Sponge::OnCollisionWater() {
    // With TargetCount 10, nine hits only count down and the tenth goes on to grow the sponge.
    if (--mTargetCount > 0) return;
    // Tested before adding, so the last growth may pass MaxScale: with a limit of 1.5, 1.45 still
    // becomes 1.55.
    if (mLocalScale.x < MaxScale) {
        mLocalScale += engine::Vec3(AddScale);
        engine::Tweens::Kill(transform());
        engine::Handle<engine::Transform> h(transform());
        // mLocalScale holds the final size, so growth cut short by the next tween is not lost.
        engine::Tweens::To(transform()->localScale(), mLocalScale, 0.5f)
            .SetTarget(transform())
            .OnUpdate([h](engine::Vec3 v) {
                if (auto* t = h.Get()) t->SetLocalScale(v);
            });
    }
    mTargetCount = TargetCount;
}

}  // namespace game
