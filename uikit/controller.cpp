/*
 * Holds the index of the selected page and of the one it replaced, and turns page names into
 * indices by a linear search. Selecting by name ends in SetSelectedIndex, which checks the index,
 * stores both fields, lets the owner react and calls the listeners last.
 */
#include "uikit/controller.h"

#include "engine/core/log.h"
#include "uikit/gcomponent.h"

namespace uikit {

Controller::Controller(GComponent* owner, std::string name, std::vector<std::string> pages)
    : owner_(owner), name_(std::move(name)), pages_(std::move(pages)) {
    // Pages {"up", "", ""} become "up", "1", "2", so an unnamed page can still be selected by
    // name.
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].empty()) pages_[i] = std::to_string(i);
    // Set directly, so the initial page reaches neither the owner nor onChanged.
    if (!pages_.empty()) selected_ = 0;
}

void Controller::SetSelectedIndex(int index) {
    if (index < 0 || index >= pageCount()) {
        engine::Log::Warn("ui: controller '{}' of '{}' has no page {} (it has {})", name_,
                          owner_ ? owner_->name() : std::string(), index, pageCount());
        return;
    }
    if (index == selected_) return;
    // Both indices are stored before the callbacks, which therefore already see the new state.
    previous_ = selected_;
    selected_ = index;
    if (owner_) owner_->HandleControllerChanged(*this);
    EventContext ctx;
    ctx.sender = ctx.initiator = owner_;
    onChanged.Call(ctx);
}

std::string Controller::selectedPage() const {
    return GetPageName(selected_);
}

void Controller::SetSelectedPage(std::string_view page) {
    int i = GetPageIndex(page);
    if (i < 0) {
        engine::Log::Warn("ui: controller '{}' of '{}' has no page '{}'", name_,
                          owner_ ? owner_->name() : std::string(), page);
        return;
    }
    SetSelectedIndex(i);
}

std::string Controller::previousPage() const {
    return GetPageName(previous_);
}

std::string Controller::GetPageName(int index) const {
    if (index < 0 || index >= pageCount()) return {};
    return pages_[size_t(index)];
}

int Controller::GetPageIndex(std::string_view page) const {
    // With duplicate names the first page wins.
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i] == page) return int(i);
    return -1;
}

}  // namespace uikit
