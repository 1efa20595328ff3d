#pragma once
// The hand-over of the UI to the renderer: once per frame, before the renderer draws
// (Phase::Render, FrameSlot::kUiDrawList), the root's draw list is built and submitted.
// Headless (no GL context) nothing is built.
namespace uikit {

class UiSystem;

// Builds and submits the draw list when the engine renders to a GL context; returns whether
// it did.
bool SubmitUiDrawList(UiSystem& ui);

}  // namespace uikit
