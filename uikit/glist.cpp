/*
 * Lays out a list's children and recycles them through a pool keyed by item url. Items enter
 * through GetFromPool, which records their url in origin_, and leave through ReturnToPool, which
 * uses that record to file them for reuse. Changes to the children or to a layout setting lead to
 * Relayout. The laying_ flag holds it off during bulk changes and while a layout is already
 * running.
 */
#include "uikit/glist.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "uikit/package.h"

namespace uikit {

void GList::SetLayout(ListLayout l) {
    layout_ = l;
    Relayout();
}

void GList::SetLineGap(float g) {
    lineGap_ = std::isfinite(g) ? g : 0;
    Relayout();
}

void GList::SetColumnGap(float g) {
    columnGap_ = std::isfinite(g) ? g : 0;
    Relayout();
}

void GList::SetLineItemCount(int n) {
    lineItemCount_ = std::max(0, n);
    Relayout();
}

std::string GList::ResolveUrl(const std::string& url) const {
    const std::string& u = url.empty() ? defaultItem_ : url;
    // Full urls pass through unchanged; a bare name is looked up in the list's own package. An
    // empty result means that neither the argument nor the default names an item.
    if (u.empty() || u.rfind("ui://", 0) == 0) return u;
    return UIPackage::GetItemURL(packageName(), u);
}

GObject* GList::GetFromPool(const std::string& url) {
    std::string u = ResolveUrl(url);
    if (u.empty()) {
        engine::Log::Warn("ui: list '{}' of package '{}' has no item resource", name(),
                          packageName());
        return nullptr;
    }
    GObject* obj = nullptr;
    for (size_t i = 0; i < pool_.size(); ++i) {
        if (pool_[i].url != u) continue;
        obj = pool_[i].obj.Get();
        pool_.erase(pool_.begin() + long(i));
        if (obj) break;
        // The erase moved the next entry into slot i, so step back to visit it. At 0 the unsigned
        // index wraps, and ++i brings it back to 0.
        --i;  // a disposed entry: drop it and go on
    }
    if (!obj) obj = UIPackage::CreateObjectFromURL(u);
    if (!obj) return nullptr;
    // A reused item may have been hidden before it was pooled.
    obj->SetVisible(true);
    engine::ObjectId id = obj->Id();
    // Drops an older record first, so each object id has one url in origin_.
    std::erase_if(origin_, [id](auto& p) { return p.first == id; });
    origin_.emplace_back(id, u);
    return obj;
}

void GList::ReturnToPool(GObject* obj) {
    if (!obj || obj->isDisposed()) return;
    std::string url;
    engine::ObjectId id = obj->Id();
    for (auto& p : origin_)
        if (p.first == id) url = p.second;
    std::erase_if(origin_, [id](auto& p) { return p.first == id; });
    // An item that didn't come from GetFromPool has no record and is filed under the default item.
    if (url.empty()) url = ResolveUrl({});
    pool_.push_back({url, engine::Handle<GObject>(obj)});
}

GObject* GList::AddItemFromPool(const std::string& url) {
    GObject* obj = GetFromPool(url);
    if (obj) AddChild(obj);
    return obj;
}

void GList::RemoveChildToPool(GObject* child) {
    // Objects that aren't children of this list are ignored, so they can't enter its pool this
    // way.
    if (GetChildIndex(child) < 0) return;
    RemoveChild(child);
    ReturnToPool(child);
}

void GList::RemoveChildrenToPool() {
    while (numChildren() > 0) RemoveChildToPool(GetChildAt(numChildren() - 1));
}

void GList::SetNumItems(int n) {
    n = std::max(0, n);
    // Holds off the layout that each added or removed child would cause; one Relayout at the end
    // covers them all.
    laying_ = true;
    while (numChildren() > n) RemoveChildToPool(GetChildAt(numChildren() - 1));
    while (numChildren() < n) {
        // Without a usable item the count can't grow, so stopping here avoids an endless loop.
        if (!AddItemFromPool()) break;
    }
    laying_ = false;
    if (itemRenderer) {
        engine::Handle<GObject> self(this);
        // The count is read again on each pass because the renderer may add or remove items. Once
        // the list is disposed, no member may be touched, not even for the final Relayout.
        for (int i = 0; i < numChildren(); ++i) {
            itemRenderer(i, GetChildAt(i));
            if (!self) return;  // the renderer disposed the list
        }
    }
    Relayout();
}

void GList::HandleChildrenChanged() {
    if (!laying_) Relayout();
}

void GList::Relayout() {
    if (laying_) return;
    laying_ = true;
    float cx = 0, cy = 0, lineSize = 0;
    int inLine = 0;
    for (GObject* c : children()) {
        switch (layout_) {
            case ListLayout::SingleColumn:
                c->SetXY(c->x(), cy);
                cy += c->height() + lineGap_;
                break;
            case ListLayout::SingleRow:
                c->SetXY(cx, c->y());
                cx += c->width() + columnGap_;
                break;
            case ListLayout::FlowHorizontal: {
                // The first item of a line never wraps, so an oversized one still gets placed.
                // With width 100, gap 10 and items 45 wide, the second starts at 55 and ends
                // exactly at 100, so it fits; the third would start at 110 and wraps.
                bool wrap = inLine > 0 && (lineItemCount_ > 0 ? inLine >= lineItemCount_
                                                              : cx + c->width() > width());
                if (wrap) {
                    cx = 0;
                    cy += lineSize + lineGap_;
                    lineSize = 0;
                    inLine = 0;
                }
                c->SetXY(cx, cy);
                cx += c->width() + columnGap_;
                lineSize = std::max(lineSize, c->height());
                ++inLine;
                break;
            }
            case ListLayout::FlowVertical: {
                // The same rule turned on its side: items fill a column downwards, and lineSize is
                // the widest item in it.
                bool wrap = inLine > 0 && (lineItemCount_ > 0 ? inLine >= lineItemCount_
                                                              : cy + c->height() > height());
                if (wrap) {
                    cy = 0;
                    cx += lineSize + columnGap_;
                    lineSize = 0;
                    inLine = 0;
                }
                c->SetXY(cx, cy);
                cy += c->height() + lineGap_;
                lineSize = std::max(lineSize, c->width());
                ++inLine;
                break;
            }
        }
    }
    laying_ = false;
}

void GList::ResizeToFit() {
    Relayout();
    // Starting from zero makes an empty list shrink to 0. Only the direction in which the layout
    // grows is resized, so a flow keeps the extent that decides its wrapping.
    Vec2 mx(0);
    for (GObject* c : children()) mx = glm::max(mx, c->xy() + c->size());
    if (layout_ == ListLayout::SingleRow || layout_ == ListLayout::FlowVertical)
        SetWidth(mx.x);
    else
        SetHeight(mx.y);
}

void GList::OnDisposing() {
    // Pooled items were taken out of the children, so the base class won't reach them and they
    // must be disposed here.
    for (auto& p : pool_)
        if (GObject* o = p.obj.Get()) o->Dispose();
    pool_.clear();
    origin_.clear();
    GComponent::OnDisposing();
}

}  // namespace uikit
