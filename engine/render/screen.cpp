/*
 * Forwards screen queries and resize requests to the current engine's render service; with no
 * current engine, the getters answer with the headless defaults (540 x 960 at 96 dpi) and
 * SetResolution does nothing.
 */
#include "engine/render/screen.h"

#include "engine/core/engine.h"
#include "engine/render/render_service.h"

namespace engine {

int Screen::width() {
    Engine* e = Engine::Current();
    return e ? e->Service<RenderService>().screenSize().x : RenderService::kDefaultWidth;
}
int Screen::height() {
    Engine* e = Engine::Current();
    return e ? e->Service<RenderService>().screenSize().y : RenderService::kDefaultHeight;
}
float Screen::dpi() {
    Engine* e = Engine::Current();
    return e ? e->Service<RenderService>().dpi() : 96.0f;
}
void Screen::SetResolution(int width, int height) {
    if (Engine* e = Engine::Current()) e->Service<RenderService>().SetResolution(width, height);
}

}  // namespace engine
