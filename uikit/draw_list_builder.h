#pragma once
// Builds the frame's UI draw list from the root's tree: every visible object in draw order,
// mapped to screen pixels (top-left origin), alpha multiplied down the tree, grayed objects in
// grey, clipping components as clip rectangles, masked components' content cut to their
// masks' shapes. Runs headless.
#include "engine/render/ui_draw.h"

namespace uikit {

class GObject;
class GRoot;
class DrawContext;
struct Affine2;

class DrawListBuilder {
  public:
    // Appends the tree under `root` to `out`.
    static void Build(GRoot& root, engine::UiDrawList& out);
    // Any object's tree, as if its parent were at `parentMatrix` (screen pixels).
    static void BuildObject(GObject& obj, const Affine2& parentMatrix, engine::UiDrawList& out);

  private:
    static void Draw(GObject& o, const Affine2& parent, float alpha, bool grayed, glm::ivec4 clip,
                     DrawContext& dc);
};

}  // namespace uikit
