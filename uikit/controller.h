#pragma once
// Controller: a named page switch of a component. Selecting a page applies the gears of the
// component's children (visibility, position, look... per page, see gear.h) and then runs
// onChanged. Selecting the page that is already selected changes nothing.
#include <string>
#include <string_view>
#include <vector>

#include "uikit/event_listener.h"
#include "uikit/registered_object.h"

namespace uikit {

class GComponent;

class Controller : public RegisteredObject {
  public:
    // Pages by name; unnamed pages are called by their index ("0", "1"...).
    Controller(GComponent* owner, std::string name, std::vector<std::string> pages);

    const std::string& name() const { return name_; }
    // The component that owns this controller; valid while the controller lives.
    GComponent* parent() const { return owner_; }

    // -1 only for a controller without pages.
    int selectedIndex() const { return selected_; }
    // An index outside the pages is logged and ignored.
    void SetSelectedIndex(int index);
    std::string selectedPage() const;
    // An unknown page name is logged and ignored.
    void SetSelectedPage(std::string_view page);
    int previousIndex() const { return previous_; }
    std::string previousPage() const;

    int pageCount() const { return int(pages_.size()); }
    const std::vector<std::string>& pages() const { return pages_; }
    // Empty for an index out of range.
    std::string GetPageName(int index) const;
    // -1 when there is no such page.
    int GetPageIndex(std::string_view page) const;
    bool HasPage(std::string_view page) const { return GetPageIndex(page) >= 0; }

    // Runs after the gears have followed a change; sender is the owning component.
    EventListener onChanged;

  private:
    friend class GComponent;
    friend class PackageBuilder;
    GComponent* owner_;
    std::string name_;
    std::vector<std::string> pages_;
    int selected_ = -1;
    int previous_ = -1;
};

}  // namespace uikit
