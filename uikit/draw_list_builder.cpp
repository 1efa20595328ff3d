/*
 * Walks a UI tree depth first and has each object that is visible and not fully transparent draw
 * itself into one shared DrawContext. Matrix, alpha, grey and clip travel down as arguments and
 * are copied into the context just before each object draws, so siblings cannot affect one
 * another. Masks are instead a stack inside the context, pushed before a component's children and
 * popped after them.
 */
#include "uikit/draw_list_builder.h"

#include <algorithm>
#include <cmath>

#include "uikit/draw_context.h"
#include "uikit/gcomponent.h"
#include "uikit/ggroup.h"
#include "uikit/groot.h"
#include "uikit/mask_shape.h"

namespace uikit {
namespace {

// A negative width means "no clip", so the other box wins. Boxes that do not meet give size 0, not
// a negative one that would read as unclipped. {0,0,100,50} with {80,20,100,100} gives
// {80,20,20,30}.
glm::ivec4 Intersect(glm::ivec4 a, glm::ivec4 b) {
    if (a.z < 0) return b;
    if (b.z < 0) return a;
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The object's box on screen, rounded outwards to whole pixels.
glm::ivec4 ScreenBox(const Affine2& m, Vec2 size) {
    // All four corners are mapped because a rotated box can have its extremes at any of them. An x
    // range of 10.2 to 20.5 becomes x 10, width 11.
    Vec2 c[4] = {m.Apply({0, 0}), m.Apply({size.x, 0}), m.Apply({0, size.y}), m.Apply(size)};
    Vec2 mn = c[0], mx = c[0];
    for (auto& v : c) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    int x0 = int(std::floor(mn.x)), y0 = int(std::floor(mn.y));
    return {x0, y0, int(std::ceil(mx.x)) - x0, int(std::ceil(mx.y)) - y0};
}

float GroupAlpha(const GObject& o) {
    float a = 1;
    const GGroup* g = o.group();
    // The depth limit also ends the walk if groups form a cycle.
    for (int depth = 0; g && depth < 16; ++depth) {
        a *= g->alpha();
        g = g->group();
    }
    return a;
}

}  // namespace

void DrawListBuilder::Build(GRoot& root, engine::UiDrawList& out) {
    DrawContext dc(out);
    Draw(root, Affine2{}, 1, false, {0, 0, -1, -1}, dc);
}

void DrawListBuilder::BuildObject(GObject& obj, const Affine2& parentMatrix,
                                  engine::UiDrawList& out) {
    DrawContext dc(out);
    Draw(obj, parentMatrix, 1, false, {0, 0, -1, -1}, dc);
}

void DrawListBuilder::Draw(GObject& o, const Affine2& parent, float alpha, bool grayed,
                           glm::ivec4 clip, DrawContext& dc) {
    if (!o.internalVisible()) return;
    float a = alpha * o.alpha() * GroupAlpha(o);
    if (a <= 0) return;
    Affine2 m = parent * o.LocalMatrix();
    bool g = grayed || o.grayed();
    dc.matrix = m;
    dc.alpha = a;
    dc.grayed = g;
    dc.clip = clip;
    o.Draw(dc);
    GComponent* com = o.asCom();
    if (!com) return;
    glm::ivec4 inner = clip;
    if (com->clipChildren()) {
        inner = Intersect(clip, ScreenBox(m, o.size()));
        if (inner.z <= 0 || inner.w <= 0) return;
    }
    GObject* mask = com->mask();
    bool masked = false;
    if (mask) {
        ScreenMask shape = MaskOnScreen(*mask, m, com->reversedMask());
        if (shape.empty() && !shape.reversed()) return;  // an empty window shows nothing
        // An empty reversed mask cuts no hole, so nothing is pushed and the children draw whole.
        if (!shape.empty()) {
            dc.masks.push_back(std::move(shape));
            masked = true;
        }
    }
    for (GObject* c : com->children())
        if (c != mask) Draw(*c, m, a, g, inner, dc);
    if (masked) dc.masks.pop_back();
}

}  // namespace uikit
