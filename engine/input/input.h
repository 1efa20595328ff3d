#pragma once
// The engine's input service: pointers, keys and the per-frame pointer events.
//
// The host feeds SDL events with HandleEvent (or tests and the bot Inject events); nothing
// changes until the next frame's input pass (Phase::Input, FrameSlot::kInput), which applies the
// queued events in order. Polled state (GetMouseButtonDown, touches, keys, pointerEvents) then
// holds for the rest of that frame.
//
// The mouse is a single finger: the left button makes a touch like a real finger does, and
// mouse button 0 is held while any finger is down. Positions are screen pixels with the origin
// at the BOTTOM LEFT.
//
// A press and its release never land in the same frame: a release (or re-press) of a pointer
// or key that changed earlier in the frame, and everything after it for that pointer or key,
// waits for the next frame, so polling code always sees a press for at least one frame.
//
// Record / replay: with a recorder attached, every applied event is written with its frame
// (counted from the frame recording started). With a replay attached, the replay's events are
// applied at their frames and device events are ignored, so a recorded run plays back exactly.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input_event.h"
#include "engine/input/input_recorder.h"
#include "engine/input/input_replay.h"
#include "engine/input/sdl_translator.h"

namespace engine {

class Input : public Service {
  public:
    explicit Input(Engine& e);
    ~Input() override;

    // The running engine's service, created on first use.
    static Input& Get();
    static Input* Find();

    // ---- host side -------------------------------------------------------------------
    void HandleEvent(const SDL_Event& e);
    void Inject(const InputEvent& e);
    // Screen pixels the game uses and the window size SDL reports mouse positions in; the
    // host updates them on resize. Default 540 x 960 for both.
    void SetScreenMetrics(const ScreenMetrics& m) { translator_.SetMetrics(m); }
    void SetScreenSize(int pixelWidth, int pixelHeight) {
        SetScreenMetrics({pixelWidth, pixelHeight, pixelWidth, pixelHeight});
    }
    const ScreenMetrics& screenMetrics() const { return translator_.metrics(); }

    // ---- record and replay -----------------------------------------------------------
    bool StartRecording(const std::string& file);  // false (and a log line) on failure
    void StartRecording(std::unique_ptr<InputRecorder> recorder);
    // False when the record could not be written in full (the recorder logged it).
    bool StopRecording();
    bool recording() const { return recorder_ != nullptr; }
    // A write to the record failed (a full disk): it is not being kept any more.
    bool recordingFailed() const { return recorder_ && recorder_->failed(); }
    void StartReplay(std::unique_ptr<InputReplay> replay);
    void StopReplay();
    bool replaying() const { return replay_ != nullptr; }
    bool replayFinished() const { return replay_ && replay_->finished() && deferred_.empty(); }

    // ---- polling (state of the current frame) ----------------------------------------
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vec3 mousePosition() const { return Vec3(mouse_, 0.0f); }

    int touchCount() const { return int(touches_.size()); }
    // Touches in the order they began; an out-of-range index logs and returns a blank touch.
    Touch GetTouch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }
    bool multiTouchEnabled() const { return multiTouch_; }
    // Off: while a finger is down, other fingers are ignored until they lift.
    void SetMultiTouchEnabled(bool on) { multiTouch_ = on; }

    bool GetKey(KeyCode k) const { return keysHeld_.count(k) > 0; }
    bool GetKeyDown(KeyCode k) const { return keysDown_.count(k) > 0; }
    bool GetKeyUp(KeyCode k) const { return keysUp_.count(k) > 0; }
    bool anyKey() const { return !keysHeld_.empty() || activeTouches() > 0; }
    bool anyKeyDown() const { return !keysDown_.empty() || mouseDown_[0]; }

    // "Mouse X" / "Mouse Y": cursor movement this frame times 0.1; "Horizontal" / "Vertical":
    // -1, 0 or 1 from A/D or the arrows and S/W or the arrows. Unknown names log once, read 0.
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const { return GetAxis(name); }

    // Pointer changes of this frame, in order; valid until the next input pass.
    const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
    // Every event applied this frame (what a recorder writes).
    const std::vector<InputEvent>& frameEvents() const { return applied_; }

  private:
    void BeginFrame();
    bool MustDefer(const InputEvent& e, std::set<int>& fingers, std::set<KeyCode>& keys,
                   std::set<int>& buttons) const;
    void Apply(const InputEvent& e);
    Touch* FindTouch(int finger);
    const Touch* FindTouch(int finger) const;
    int activeTouches() const;
    const Touch* Primary() const;

    Engine& engine_;
    int systemId_ = 0;
    SdlTranslator translator_;
    std::vector<InputEvent> queue_;     // device and injected, for the next pass
    std::vector<InputEvent> deferred_;  // held back from an earlier pass
    std::vector<InputEvent> applied_;
    std::unique_ptr<InputRecorder> recorder_;
    int recordBase_ = 0;
    std::unique_ptr<InputReplay> replay_;
    int replayBase_ = 0;

    bool multiTouch_ = true;
    std::vector<Touch> touches_;
    std::set<int> ignoredFingers_;  // presses refused while multi-touch is off
    Vec2 mouse_{0.0f}, prevMouse_{0.0f};
    bool mouseHeld_[3] = {false, false, false};
    bool mouseDown_[3] = {false, false, false};
    bool mouseUp_[3] = {false, false, false};
    std::set<KeyCode> keysHeld_, keysDown_, keysUp_;
    std::vector<PointerEvent> pointerEvents_;
    mutable std::set<std::string, std::less<>> unknownAxes_;
};

}  // namespace engine
