#pragma once
// A power box: catches the balls that fall onto it, turns every ten into one power step (up to
// five), shows the steps on five bars that fill in tenths, lights its star once full, and at
// the fight flies its steps one by one to the weapon.
#include <array>
#include <vector>

#include "engine/core/script.h"
#include "engine/core/transform.h"
#include "game/core/kinds.h"
#include "game/core/script_fields.h"

namespace game {

class BoxEntity : public engine::Script {
  public:
    ENGINE_COMPONENT(BoxEntity)
    // The fields scenes and templates set, by their own names.
    static auto ScriptFields() {
        using Self = BoxEntity;
        return std::tuple{GAME_FIELD(BoxType), GAME_FIELD(power), GAME_FIELD(targetNum2)};
    }
    static constexpr int kSteps = 5;

    int BoxType = 0;  // a BoxKind's number, as the layouts store it
    BoxKind kind() const { return BoxKindOf(BoxType); }
    // The bars in fill order; a bar's local Y scale is its fill (0..1).
    std::vector<engine::Handle<engine::Transform>> power;
    bool isFull = false;
    int powerNum = 0;
    int targetNum = 0;
    int targetNum2 = 10;
    std::array<float, kSteps> rates{};
    // Balls caught in this level, full box or not.
    int caught = 0;

    void OnCollisionEnter(const engine::Collision& c) override;
    // Catches one ball (what a collision with a ball does).
    void Catch(engine::Transform* ball);
    void AddPower();
    void PowerNormal(engine::Vec3 targetPos);
    void ReducePower(engine::Vec3 targetPos);
    static engine::Vec3 QuardaticBezier(float t, const std::array<engine::Vec3, 3>& pos);
};

}  // namespace game
