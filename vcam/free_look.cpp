/*
 * Adds each axis's input to its angle, then builds the object's rotation and, with a target, its
 * position from the two angles.
 */
#include "vcam/free_look.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

namespace vcam {

void LookAxis::Apply() {
    if (std::isfinite(inputValue)) value += inputValue * degreesPerUnit;
    if (maxValue <= minValue) return;
    if (wrap) {
        float span = maxValue - minValue;
        // fmod keeps the sign of its first operand, hence the second pass. From -180 to 180, a
        // value of -190 goes -10, 350, 350 and ends at 170.
        value = minValue + std::fmod(std::fmod(value - minValue, span) + span, span);
    } else {
        value = std::clamp(value, minValue, maxValue);
    }
}

void FreeLook::LateUpdate() {
    xAxis.Apply();
    yAxis.Apply();
    engine::Quat turn = engine::EulerToQuat({-yAxis.value, xAxis.value, 0});
    engine::Transform* t = transform();
    t->SetRotation(turn);
    if (engine::Transform* target = orbitTarget.Get())
        t->SetPosition(target->position() - turn * engine::Vec3(0, 0, radius));
}

}  // namespace vcam
