#pragma once
// GList: a component that lays out its children (the items) in a column, a row or a flow.
// Items come from the default item resource (or a url) through the list's own pool:
// SetNumItems(n) adds or returns items until there are n, then runs the item renderer once
// for every index. A click on an item runs the item's own listeners, then onClickItem (with
// ctx.item), then bubbles on.
#include <functional>
#include <string>
#include <vector>

#include "uikit/gcomponent.h"

namespace uikit {

enum class ListLayout { SingleColumn, SingleRow, FlowHorizontal, FlowVertical };

class GList : public GComponent {
  public:
    ObjectType type() const override { return ObjectType::List; }

    // "ui://Package/Resource", or "Resource" of the list's own package.
    const std::string& defaultItem() const { return defaultItem_; }
    void SetDefaultItem(std::string url) { defaultItem_ = std::move(url); }

    ListLayout layout() const { return layout_; }
    void SetLayout(ListLayout l);
    float lineGap() const { return lineGap_; }
    void SetLineGap(float g);
    float columnGap() const { return columnGap_; }
    void SetColumnGap(float g);
    // Items per line of a flow (0: as many as fit the width, or the height).
    int lineItemCount() const { return lineItemCount_; }
    void SetLineItemCount(int n);

    using ItemRenderer = std::function<void(int index, GObject* item)>;
    ItemRenderer itemRenderer;

    int numItems() const { return numChildren(); }
    // Grows from the pool or shrinks into it, then renders every item. A list without a
    // usable item resource logs once per call and stays as it is.
    void SetNumItems(int n);

    // The pool: items are kept, never destroyed, while the list lives.
    GObject* GetFromPool(const std::string& url = {});
    void ReturnToPool(GObject* obj);
    GObject* AddItemFromPool(const std::string& url = {});
    void RemoveChildToPool(GObject* child);
    void RemoveChildrenToPool();

    // Places the items now (it also happens whenever items come or go).
    void Relayout();
    // Resizes the list to show its items (width for rows, height for columns and flows).
    void ResizeToFit();

    EventListener onClickItem;

  protected:
    void HandleChildrenChanged() override;
    void OnDisposing() override;

  private:
    std::string ResolveUrl(const std::string& url) const;

    std::string defaultItem_;
    ListLayout layout_ = ListLayout::SingleColumn;
    float lineGap_ = 0, columnGap_ = 0;
    int lineItemCount_ = 0;
    bool laying_ = false;
    struct Pooled {
        std::string url;
        engine::Handle<GObject> obj;
    };
    std::vector<Pooled> pool_;
    std::vector<std::pair<engine::ObjectId, std::string>> origin_;  // url each item came from
};

}  // namespace uikit
