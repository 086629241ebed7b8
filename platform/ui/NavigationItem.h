#pragma once
// What a screen shows in the navigation bar while it is on top of a navigation stack: a title or a
// title view, bar button items on either side, and the back item that a screen pushed above it
// shows.

#include "platform/ui/ChangeNotifier.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

class View;
class BarButtonItem;

class NavigationItem {
public:
    explicit NavigationItem(std::string title = {});

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    // Shown instead of the title when set.
    std::shared_ptr<View> titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> view);

    // A left item replaces the back button. The single-item forms read and set the first item.
    std::shared_ptr<BarButtonItem> leftBarButtonItem() const;
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item);
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const;
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item);
    // Left items go from the left edge inwards, right items from the right edge inwards.
    const std::vector<std::shared_ptr<BarButtonItem>>& leftBarButtonItems() const { return left_; }
    void setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items);
    const std::vector<std::shared_ptr<BarButtonItem>>& rightBarButtonItems() const { return right_; }
    void setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items);

    // The back button of the screen pushed above this one takes this item's title (an empty title
    // shows the arrow alone); without it, this item's title.
    std::shared_ptr<BarButtonItem> backBarButtonItem() const { return back_; }
    void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item);
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides);

    // Told after every change, so the bar that shows the item can follow.
    ChangeNotifier& changes() { return changes_; }

private:
    std::string title_;
    std::shared_ptr<View> titleView_;
    std::vector<std::shared_ptr<BarButtonItem>> left_;
    std::vector<std::shared_ptr<BarButtonItem>> right_;
    std::shared_ptr<BarButtonItem> back_;
    bool hidesBackButton_ = false;
    ChangeNotifier changes_;
};

}  // namespace ui
