/*
 * Adds the light to the render service when enabled and removes it when disabled, provided the
 * service still exists.
 */
#include "engine/render/light.h"

#include "engine/core/engine.h"
#include "engine/render/render_service.h"

namespace engine {

void Light::OnEnable() {
    Engine::Get().Service<RenderService>().AddLight(this);
}
void Light::OnDisable() {
    if (auto* s = Engine::Get().FindService<RenderService>()) s->RemoveLight(this);
}

}  // namespace engine
