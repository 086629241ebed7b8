/*
 * Setters for a navigation item's title, title view, bar button items, back item and back-button
 * flag; each stored change is announced through changes_ so that whatever shows the item can
 * follow. setTitle and setHidesBackButton skip the notification when the value is unchanged, while
 * the other setters notify on every call, even with the same value.
 */
#include "platform/ui/NavigationItem.h"

#include "platform/ui/BarButtonItem.h"

namespace ui {

NavigationItem::NavigationItem(std::string title) : title_(std::move(title)) {}

void NavigationItem::setTitle(std::string title) {
    if (title == title_) return;
    title_ = std::move(title);
    changes_.notify();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view) {
    titleView_ = std::move(view);
    changes_.notify();
}

std::shared_ptr<BarButtonItem> NavigationItem::leftBarButtonItem() const { return left_.empty() ? nullptr : left_.front(); }

// A null item becomes an empty vector, so clearing leaves leftBarButtonItems() empty rather than
// holding a null.
void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    std::vector<std::shared_ptr<BarButtonItem>> items;
    if (item) items.push_back(std::move(item));
    setLeftBarButtonItems(std::move(items));
}

std::shared_ptr<BarButtonItem> NavigationItem::rightBarButtonItem() const {
    return right_.empty() ? nullptr : right_.front();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    std::vector<std::shared_ptr<BarButtonItem>> items;
    if (item) items.push_back(std::move(item));
    setRightBarButtonItems(std::move(items));
}

void NavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
    // Null entries are dropped so every stored item is real and the single-item getters can return
    // front() unchecked; for example {a, nullptr, b} is stored as {a, b}.
    std::erase(items, nullptr);
    left_ = std::move(items);
    changes_.notify();
}

void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
    // Same null filtering as the left side, for the same reason.
    std::erase(items, nullptr);
    right_ = std::move(items);
    changes_.notify();
}

void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    back_ = std::move(item);
    changes_.notify();
}

// Unchanged values return early so observers are not told about a change that did not happen.
void NavigationItem::setHidesBackButton(bool hides) {
    if (hides == hidesBackButton_) return;
    hidesBackButton_ = hides;
    changes_.notify();
}

}  // namespace ui
