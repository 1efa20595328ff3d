/*
 * Builds a new draw list from the root on each call and moves it into the render service; without
 * a service, a context or any commands nothing is submitted.
 */
#include "uikit/ui_render.h"

#include "engine/render/render_service.h"
#include "uikit/draw_list_builder.h"
#include "uikit/groot.h"
#include "uikit/ui_system.h"

namespace uikit {

bool SubmitUiDrawList(UiSystem& ui) {
    auto* render = ui.engine().FindService<engine::RenderService>();
    if (!render || !render->hasContext()) return false;
    engine::UiDrawList list;
    DrawListBuilder::Build(ui.root(), list);
    if (list.cmds.empty()) return false;
    render->SubmitUi(std::move(list));
    return true;
}

}  // namespace uikit
