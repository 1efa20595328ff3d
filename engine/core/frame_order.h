#pragma once
// The frame, in order (Engine::Frame):
//   1. Phase::Input systems: input events, UI touch dispatch, native messages
//   2. Start for scripts that have not started
//   3. zero or more fixed steps of fixedDeltaTime of scaled time: FixedUpdate, then
//      Phase::FixedStep systems (rope pre-step, physics step and its callbacks)
//   4. Update
//   5. Phase::PostUpdate systems: tweens, animators, particles, audio, UI update
//   6. LateUpdate, then Phase::PostLateUpdate systems: camera brain, rope tubes
//   7. Phase::Render systems: the UI draw list, then the scene render; then end-of-frame
//      destruction, a pending scene load, and Phase::EndOfFrame systems
//
// Within a phase systems run by slot, lower first, equal slots in the order they were added.
// Every layer takes its slot from here, so the whole frame reads in one place.
namespace engine {

enum class Phase { Input, FixedStep, PostUpdate, PostLateUpdate, Render, EndOfFrame, Count };

// The per-frame script hooks of steps 3, 4 and 6.
enum class ScriptHook { FixedUpdate, Update, LateUpdate, Count };

namespace FrameSlot {

// Phase::Input
inline constexpr int kInput = 0;            // the frame's pointer and key events
inline constexpr int kUiTouch = 10;         // pointer events to the UI touch dispatcher
inline constexpr int kNativeMessages = 20;  // queued native-to-game messages

// Phase::FixedStep
inline constexpr int kRopePreStep = 90;   // ropes bind attachments and move pinned particles
inline constexpr int kPhysicsStep = 100;  // the physics step, then its callbacks

// Phase::PostUpdate
inline constexpr int kTweens = 100;
inline constexpr int kAnimators = 200;
inline constexpr int kParticles = 300;
inline constexpr int kAudio = 400;
inline constexpr int kUiUpdate = 500;  // window update hooks, screen size changes

// Phase::PostLateUpdate
inline constexpr int kCameraBrain = 100;
inline constexpr int kRopeDraw = 500;  // tubes follow the particles once the cameras moved

// Phase::Render
inline constexpr int kUiDrawList = 50;  // built and submitted before the scene renders
inline constexpr int kSceneRender = 100;

// Phase::EndOfFrame
inline constexpr int kUiCollect = 0;  // memory of UI objects disposed during the frame

}  // namespace FrameSlot

}  // namespace engine
