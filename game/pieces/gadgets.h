#pragma once
// The level gadgets that act on the balls on their way to the boxes: the multiplier door adds
// or swallows balls, the fan grows a solid column, the spikes burst balls, the sponge grows.
#include "engine/core/script.h"
#include "engine/core/transform.h"
#include "engine/text/world_text.h"
#include "game/core/script_fields.h"

namespace engine {
class BoxCollider;
}

namespace game {

// Above 0: adds AddNum balls on its first ball, then goes away. Below 0: swallows -AddNum
// balls, counting up on its label, then goes away. 0: inert.
class BeishuDoor : public engine::Script {
  public:
    ENGINE_COMPONENT(BeishuDoor)
    // The fields scenes and templates set, by their own names.
    static auto ScriptFields() {
        using Self = BeishuDoor;
        return std::tuple{GAME_FIELD(AddNum), GAME_FIELD(text)};
    }
    int AddNum = 2;
    engine::Handle<engine::WorldText> text;
    bool isTrigger = false;
    int num = 0;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // One ball entering the door (what a trigger entry of a ball does).
    void Enter(engine::Transform* ball);
};

// A solid column that grows upwards once the line is finished, and holds while the line
// touches it.
class FengShan : public engine::Script {
  public:
    ENGINE_COMPONENT(FengShan)
    // The fields scenes and templates set, by their own names.
    static auto ScriptFields() {
        using Self = FengShan;
        return std::tuple{GAME_FIELD(MaxDis)};
    }
    float MaxDis = 4;
    bool isStart = false;
    engine::Handle<engine::BoxCollider> boxCollider;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& c) override;
    void OnCollisionStay(const engine::Collision& c) override;
    void OnCollisionExit(const engine::Collision& c) override;
};

class Spikes : public engine::Script {
  public:
    ENGINE_COMPONENT(Spikes)
    void OnCollisionEnter(const engine::Collision& c) override;
};

// Grows by AddScale every TargetCount hits until its X scale reaches MaxScale.
class Sponge : public engine::Script {
  public:
    ENGINE_COMPONENT(Sponge)
    // The fields scenes and templates set, by their own names.
    static auto ScriptFields() {
        using Self = Sponge;
        return std::tuple{GAME_FIELD(MaxScale), GAME_FIELD(AddScale), GAME_FIELD(TargetCount)};
    }
    float MaxScale = 1.5f;
    float AddScale = 0.1f;
    int TargetCount = 10;
    int mTargetCount = 0;
    engine::Vec3 mLocalScale{1.0f};

    void Start() override;
    void OnCollisionWater();
};

}  // namespace game
