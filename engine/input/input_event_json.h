#pragma once
// Replay files: one JSON object per line, for example
//   {"frame":12,"type":"down","x":270,"y":480}
//   {"frame":13,"type":"move","x":276.5,"y":470}
//   {"frame":15,"type":"up","x":280,"y":466}
//   {"frame":40,"type":"key_down","key":"Space"}
//   {"frame":41,"type":"button_down","button":1,"x":10,"y":20}
// "finger" is written when it is not 0 (-1 marks a cursor move with nothing pressed).
#include <string>

#include "engine/input/input_event.h"

namespace engine {

std::string ToJsonLine(const InputRecord& r);
// Parses one line; on failure returns false with a reason in `error`.
bool ParseInputLine(const std::string& line, InputRecord& out, std::string& error);

}  // namespace engine
