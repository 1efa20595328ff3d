/*
 * Turns queued input events into state that stays fixed for a frame. HandleEvent and Inject only
 * fill a queue; once per frame BeginFrame clears the one-frame flags, gathers held-back events
 * plus the queue or the replay's events, and passes each through MustDefer and then Apply. Apply
 * updates touches, keys, buttons and the cursor and lists what it accepted, which is what the
 * recorder writes. The polling methods read the result.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

Input::Input(Engine& e) : engine_(e) {
    // The callback captures this, so the destructor has to remove the system before the object
    // goes away.
    systemId_ = e.AddSystem(Phase::Input, FrameSlot::kInput, [this] { BeginFrame(); });
}

Input::~Input() {
    engine_.RemoveSystem(systemId_);
    if (recorder_) recorder_->Flush();
}

Input& Input::Get() {
    return Engine::Get().Service<Input>();
}

Input* Input::Find() {
    Engine* e = Engine::Current();
    return e ? e->FindService<Input>() : nullptr;
}

void Input::HandleEvent(const SDL_Event& e) {
    translator_.Translate(e, queue_);
}

void Input::Inject(const InputEvent& e) {
    queue_.push_back(e);
}

bool Input::StartRecording(const std::string& file) {
    // A failed open returns before the current recorder is touched, so a recording in progress
    // goes on.
    auto r = InputRecorder::Open(file);
    if (!r) return false;
    StartRecording(std::move(r));
    return true;
}

void Input::StartRecording(std::unique_ptr<InputRecorder> recorder) {
    if (recorder_) recorder_->Flush();
    recorder_ = std::move(recorder);
    // Frames are written relative to this one, so a record does not depend on how long the engine
    // ran before it.
    recordBase_ = Time::frameCount();
}

bool Input::StopRecording() {
    if (!recorder_) return true;
    // Flushed before failed() is read, so an error in the last write still counts. With no
    // recorder attached the result is true.
    recorder_->Flush();
    bool ok = !recorder_->failed();
    recorder_.reset();
    return ok;
}

// The current frame becomes frame 0 of the replay, mirroring recordBase_ on the recording side.
void Input::StartReplay(std::unique_ptr<InputReplay> replay) {
    replay_ = std::move(replay);
    replayBase_ = Time::frameCount();
}

void Input::StopReplay() {
    replay_.reset();
}

// ---- the input pass ------------------------------------------------------------------

void Input::BeginFrame() {
    // Retire the previous frame.
    pointerEvents_.clear();
    applied_.clear();
    keysDown_.clear();
    keysUp_.clear();
    for (int b = 0; b < 3; ++b) mouseDown_[b] = mouseUp_[b] = false;
    // An ended touch stays listed for the whole frame in which it lifted, so polling code can see
    // the Ended phase; it goes only now.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    // Surviving touches start the frame as unmoved, and a Move applied below changes that.
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0.0f);
    }
    // Taken before any event is applied, so GetAxis measures the cursor's whole movement in this
    // frame.
    prevMouse_ = mouse_;

    // Held-back events are older than anything queued since, so they go first.
    std::vector<InputEvent> batch = std::move(deferred_);
    deferred_.clear();
    if (replay_) {
        // Injected events share this queue and are dropped as well.
        queue_.clear();  // the replay stands in for the device
        for (const InputRecord& r : replay_->Take(Time::frameCount() - replayBase_))
            batch.push_back(r.event);
    } else {
        batch.insert(batch.end(), queue_.begin(), queue_.end());
        queue_.clear();
    }

    // Names the pointers and keys already held back in this pass. The sets start empty each frame,
    // so a deferred event gets a new chance every time.
    std::set<int> heldFingers, heldButtons;
    std::set<KeyCode> heldKeys;
    for (const InputEvent& e : batch) {
        if (MustDefer(e, heldFingers, heldKeys, heldButtons)) {
            deferred_.push_back(e);
            continue;
        }
        Apply(e);
    }

    // Events are recorded in the frame they were applied, not the one they arrived in, so the
    // delays from MustDefer are already part of the record. Frames without applied events write
    // nothing.
    if (recorder_ && !applied_.empty()) {
        int frame = Time::frameCount() - recordBase_;
        for (const InputEvent& e : applied_) recorder_->Write({frame, e});
        recorder_->Flush();
    }
}

// Once one event of a finger, key or button waits, its later ones wait too, which keeps their
// order. For a tap whose Down and Up arrive together, Down applies and Up finds the touch in
// Began, so it waits; next frame the touch is Stationary and Up goes through.
bool Input::MustDefer(const InputEvent& e, std::set<int>& fingers, std::set<KeyCode>& keys,
                      std::set<int>& buttons) const {
    switch (e.type) {
        case InputEventType::Down:
        case InputEventType::Move:
        case InputEventType::Up: {
            if (e.finger < 0) return false;
            if (fingers.count(e.finger)) return true;
            const Touch* t = FindTouch(e.finger);
            bool hold = (e.type == InputEventType::Up && t && t->phase == TouchPhase::Began) ||
                        (e.type == InputEventType::Down && t);
            if (hold) fingers.insert(e.finger);
            return hold;
        }
        case InputEventType::KeyDown:
        case InputEventType::KeyUp: {
            if (keys.count(e.key)) return true;
            // A key's down, up, down in a single batch spreads over three frames: the press, then
            // the release, then the second press.
            bool hold = e.type == InputEventType::KeyUp ? keysDown_.count(e.key) > 0
                                                        : keysUp_.count(e.key) > 0;
            if (hold) keys.insert(e.key);
            return hold;
        }
        case InputEventType::ButtonDown:
        case InputEventType::ButtonUp: {
            // Button 0 is derived from the fingers, so only 1 and 2 are handled as buttons.
            if (e.button < 1 || e.button > 2) return false;
            if (buttons.count(e.button)) return true;
            bool hold =
                e.type == InputEventType::ButtonUp ? mouseDown_[e.button] : mouseUp_[e.button];
            if (hold) buttons.insert(e.button);
            return hold;
        }
    }
    return false;
}

// A case that returns has its event left out of applied_, so neither the recorder nor frameEvents
// sees it; a case that breaks gets it listed.
void Input::Apply(const InputEvent& e) {
    switch (e.type) {
        case InputEventType::Down: {
            ignoredFingers_.erase(e.finger);
            if (e.finger < 0) return;
            if (FindTouch(e.finger)) return;  // a second press of a held finger
            // With multi-touch off, the refused finger is remembered so that its later moves do
            // not drag the cursor.
            if (!multiTouch_ && activeTouches() > 0) {
                ignoredFingers_.insert(e.finger);
                return;
            }
            // Must be read before the new touch is added, which would itself count as active.
            bool first = activeTouches() == 0;
            touches_.push_back(Touch{e.finger, e.pos, Vec2(0.0f), TouchPhase::Began});
            if (first) {
                mouseDown_[0] = true;
                mouseHeld_[0] = true;
                mouse_ = e.pos;
            }
            pointerEvents_.push_back({PointerEvent::Down, e.pos, e.finger});
            break;
        }
        case InputEventType::Move: {
            Touch* t = e.finger >= 0 ? FindTouch(e.finger) : nullptr;
            if (!t || t->phase == TouchPhase::Ended) {
                if (e.finger >= 0 && ignoredFingers_.count(e.finger)) return;
                if (activeTouches() == 0) mouse_ = e.pos;  // the cursor alone
                break;
            }
            // Adds up over several moves in one frame: x going 10, 14, 20 gives a delta of 10.
            t->deltaPosition += e.pos - t->position;
            t->position = e.pos;
            // A touch that began this frame stays Began even if it moves, because MustDefer relies
            // on that phase to hold back its release.
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            if (t == Primary()) mouse_ = e.pos;
            pointerEvents_.push_back({PointerEvent::Move, e.pos, e.finger});
            break;
        }
        case InputEventType::Up: {
            Touch* t = FindTouch(e.finger);
            if (!t || t->phase == TouchPhase::Ended) {
                if (ignoredFingers_.erase(e.finger) == 0) return;
                return;
            }
            // Must be settled before the phase becomes Ended, since Primary skips ended touches.
            bool primary = t == Primary();
            t->deltaPosition += e.pos - t->position;
            t->position = e.pos;
            t->phase = TouchPhase::Ended;
            if (primary) mouse_ = e.pos;
            // Mouse button 0 is released only when the last finger lifts. If the primary finger
            // lifts while others stay down, the cursor jumps to the oldest remaining one.
            if (activeTouches() == 0) {
                mouseUp_[0] = true;
                mouseHeld_[0] = false;
            } else if (primary) {
                mouse_ = Primary()->position;
            }
            pointerEvents_.push_back({PointerEvent::Up, e.pos, e.finger});
            break;
        }
        case InputEventType::KeyDown:
            // insert reports false for a key already held, so repeated key-down events do not
            // raise GetKeyDown again.
            if (e.key == KeyCode::None || !keysHeld_.insert(e.key).second) return;
            keysDown_.insert(e.key);
            break;
        case InputEventType::KeyUp:
            if (keysHeld_.erase(e.key) == 0) return;
            keysUp_.insert(e.key);
            break;
        case InputEventType::ButtonDown:
            if (e.button < 1 || e.button > 2 || mouseHeld_[e.button]) return;
            mouseHeld_[e.button] = mouseDown_[e.button] = true;
            // While a finger is down it owns the cursor, so buttons leave the position alone.
            if (activeTouches() == 0) mouse_ = e.pos;
            break;
        case InputEventType::ButtonUp:
            if (e.button < 1 || e.button > 2 || !mouseHeld_[e.button]) return;
            mouseHeld_[e.button] = false;
            mouseUp_[e.button] = true;
            if (activeTouches() == 0) mouse_ = e.pos;
            break;
    }
    applied_.push_back(e);
}

// ---- polling -------------------------------------------------------------------------

Touch* Input::FindTouch(int finger) {
    // Also finds a touch that ended this frame, so callers check the phase where it matters.
    for (Touch& t : touches_)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

const Touch* Input::FindTouch(int finger) const {
    for (const Touch& t : touches_)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

int Input::activeTouches() const {
    return int(std::count_if(touches_.begin(), touches_.end(),
                             [](const Touch& t) { return t.phase != TouchPhase::Ended; }));
}

// New touches are appended, so the first one not ended is the oldest still down; it drives the
// mouse position.
const Touch* Input::Primary() const {
    for (const Touch& t : touches_)
        if (t.phase != TouchPhase::Ended) return &t;
    return nullptr;
}

bool Input::GetMouseButtonDown(int b) const {
    return b >= 0 && b < 3 && mouseDown_[b];
}
bool Input::GetMouseButton(int b) const {
    return b >= 0 && b < 3 && mouseHeld_[b];
}
bool Input::GetMouseButtonUp(int b) const {
    return b >= 0 && b < 3 && mouseUp_[b];
}

Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= int(touches_.size())) {
        Log::Info("input: GetTouch({}) with {} touches", index, touches_.size());
        return Touch{};
    }
    return touches_[size_t(index)];
}

float Input::GetAxis(std::string_view name) const {
    // Opposite keys cancel out: A and D together read 0. Holding both keys of one direction still
    // counts as 1.
    auto pair = [this](KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
        float v = 0;
        if (GetKey(pos1) || GetKey(pos2)) v += 1;
        if (GetKey(neg1) || GetKey(neg2)) v -= 1;
        return v;
    };
    // A cursor that moved 30 pixels to the right this frame reads 3.
    if (name == "Mouse X") return (mouse_.x - prevMouse_.x) * 0.1f;
    if (name == "Mouse Y") return (mouse_.y - prevMouse_.y) * 0.1f;
    if (name == "Horizontal")
        return pair(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
    if (name == "Vertical")
        return pair(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
    // Remembers each unknown name so that a script polling it every frame logs it once; the set is
    // mutable because this method is const.
    if (!unknownAxes_.count(name)) {
        unknownAxes_.emplace(name);
        Log::Info("input: no axis named '{}'", name);
    }
    return 0;
}

}  // namespace engine
