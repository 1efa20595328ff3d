/*
 * Windows do their showing and hiding through the root, and being a direct child of a Root object
 * is what counts as showing.
 */
#include "uikit/window.h"

#include "uikit/groot.h"

namespace uikit {

void Window::SetContentPane(GComponent* pane) {
    // Setting the same pane again does not remove it first; a null pane just removes the old one
    // and leaves the window's size alone.
    if (GComponent* old = contentPane_.Get(); old && old != pane) RemoveChild(old);
    contentPane_ = engine::Handle<GComponent>(pane);
    if (!pane) return;
    pane->SetXY(0, 0);
    AddChild(pane);
    SetSize(pane->size());
}

void Window::Show() {
    if (GRoot* r = GRoot::Current())
        r->ShowWindow(this);
    else
        GRoot::Get().ShowWindow(this);
}

void Window::Hide() {
    if (GRoot* r = root()) r->HideWindow(this);
}

void Window::HideImmediately() {
    if (GRoot* r = root()) r->HideWindowImmediately(this);
}

bool Window::isShowing() const {
    const GComponent* p = parent();
    return p && p->type() == ObjectType::Root;
}

void Window::OnDisposing() {
    if (isShowing()) HideImmediately();
    GComponent::OnDisposing();
}

}  // namespace uikit
