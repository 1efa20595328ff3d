/*
 * Moves the object with the keyboard and passes mouse movement to an optional free-look rig, once
 * per frame.
 */
#include "game/camera/test_camera.h"

#include "engine/core/time.h"
#include "engine/input/input.h"

namespace game {

void TestCamera::Update() {
    constexpr float kSpeed = 10;
    engine::Input& input = engine::Input::Get();
    engine::Transform* t = transform();
    // Scaling by frame time keeps the speed independent of frame rate: a 0.02 s frame moves 0.2
    // units. Opposite keys cancel out.
    float step = kSpeed * engine::Time::deltaTime();
    if (input.GetKey(engine::KeyCode::A)) t->Translate(engine::Vec3(-1, 0, 0) * step, true);
    if (input.GetKey(engine::KeyCode::D)) t->Translate(engine::Vec3(1, 0, 0) * step, true);
    if (input.GetKey(engine::KeyCode::W)) t->Translate(t->forward() * step, true);
    if (input.GetKey(engine::KeyCode::S)) t->Translate(-t->forward() * step, true);
    if (vcam::FreeLook* look = vcam.Get()) {
        // Written every frame, so a still mouse resets the input to zero.
        look->xAxis.inputValue = input.GetAxis("Mouse X");
        look->yAxis.inputValue = input.GetAxis("Mouse Y");
    }
}

}  // namespace game
