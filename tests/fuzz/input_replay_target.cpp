#include <sstream>
#include <string>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/input/input_replay.h"
#include "tests/fuzz/fuzz_targets.h"

namespace fuzz {

int InputReplayTarget(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    engine::InputReplayLoad load = engine::InputReplay::Parse(in, "fuzz");
    if (!load.ok()) return 0;
    engine::Engine e;
    engine::Input& input = engine::Input::Get();
    input.SetMultiTouchEnabled(size % 2 == 1);
    // What a game script asks each frame, with indices either side of the valid ones.
    auto poll = [&input] {
        for (int i = -1; i <= input.touchCount(); ++i) (void)input.GetTouch(i);
        for (int b = -1; b <= 3; ++b)
            (void)(input.GetMouseButtonDown(b) || input.GetMouseButton(b) ||
                   input.GetMouseButtonUp(b));
    };
    // Every event as injected, whatever its frame, then the record replayed as recorded (its
    // first frames: a record may name frames far ahead).
    std::vector<engine::InputRecord> records = load.replay->records();
    for (size_t i = 0; i < records.size(); ++i) {
        input.Inject(records[i].event);
        if (i % 8 == 7) {
            e.Frame(0.01);
            poll();
        }
    }
    e.Frame(0.01);
    poll();
    input.StartReplay(std::move(load.replay));
    for (int f = 0; f < 16 && !input.replayFinished(); ++f) {
        e.Frame(0.01);
        poll();
    }
    return 0;
}

}  // namespace fuzz
