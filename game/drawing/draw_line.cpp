#include "game/drawing/draw_line.h"

namespace game {

engine::Handle<DrawLine> DrawLine::Instance;

void DrawLine::Awake() {
    Instance = engine::Handle<DrawLine>(this);
}

}  // namespace game
