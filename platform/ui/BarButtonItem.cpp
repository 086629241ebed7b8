/*
 * Builds bar items and turns each into the view a bar shows. Each factory fills in one kind of
 * content. Every setter except setEnabled notifies changes() unconditionally so a bar can rebuild.
 * makeBarView wires the button it makes back to trigger through a weak reference.
 */
#include "platform/ui/BarButtonItem.h"

#include "platform/ui/Button.h"

#include <algorithm>

namespace ui {

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(std::string title, BarButtonItemStyle style, Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->title_ = std::move(title);
    item->style_ = style;
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(gfx::PictureRef image, BarButtonItemStyle style, Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->image_ = std::move(image);
    item->style_ = style;
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view) {
    auto item = std::make_shared<BarButtonItem>();
    item->customView_ = std::move(view);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withSystemItem(BarButtonSystemItem systemItem, Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->systemItem_ = systemItem;
    // A done system item takes the done style, which makeBarView turns into a bold font.
    if (systemItem == BarButtonSystemItem::done) item->style_ = BarButtonItemStyle::done;
    item->action_ = std::move(action);
    return item;
}

void BarButtonItem::setTitle(std::string title) {
    title_ = std::move(title);
    changes_.notify();
}

void BarButtonItem::setImage(gfx::PictureRef image) {
    image_ = std::move(image);
    changes_.notify();
}

void BarButtonItem::setCustomView(std::shared_ptr<View> view) {
    customView_ = std::move(view);
    changes_.notify();
}

void BarButtonItem::setStyle(BarButtonItemStyle style) {
    style_ = style;
    changes_.notify();
}

std::string BarButtonItem::displayTitle() const {
    // A non-system item shows its title. System items show fixed words, add shows a plus, and the
    // two spaces show no text.
    if (!systemItem_) return title_;
    switch (*systemItem_) {
        case BarButtonSystemItem::done:
            return "完成";
        case BarButtonSystemItem::cancel:
            return "取消";
        case BarButtonSystemItem::edit:
            return "编辑";
        case BarButtonSystemItem::save:
            return "存储";
        case BarButtonSystemItem::add:
            return "+";
        case BarButtonSystemItem::flexibleSpace:
        case BarButtonSystemItem::fixedSpace:
            return {};
    }
    return {};
}

void BarButtonItem::setEnabled(bool enabled) {
    // Only a real change notifies, so repeated calls with the same value don't make bars rebuild.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    changes_.notify();
}

void BarButtonItem::setTintColor(std::optional<gfx::Color> color) {
    tintColor_ = color;
    changes_.notify();
}

void BarButtonItem::setWidth(double width) {
    width_ = width;
    changes_.notify();
}

void BarButtonItem::trigger() {
    if (!enabled_ || !action_) return;
    // The strong reference keeps the item alive while its action runs, even if the action drops
    // the item's other owners. It is empty when the item isn't owned by a shared_ptr.
    auto keep = weak_from_this().lock();
    auto action = action_;  // the action may replace itself
    action(*this);
}

bool BarButtonItem::isSpace() const {
    return systemItem_ == BarButtonSystemItem::flexibleSpace || systemItem_ == BarButtonSystemItem::fixedSpace;
}

std::shared_ptr<View> BarButtonItem::makeBarView(gfx::Color barTint, double fontSize, double height) {
    constexpr double kMinimumButtonWidth = 30;
    // A custom view is handed back as is, so every call returns the same view object.
    if (customView_) return customView_;
    if (isSpace()) {
        // Flexible and fixed spaces alike become an empty view width_ wide that takes no
        // interaction.
        auto space = View::create(gfx::Rect(0, 0, width_, height));
        space->setUserInteractionEnabled(false);
        return space;
    }
    auto button = std::make_shared<Button>(ButtonType::system);
    button->setTintColor(tintColor_.value_or(barTint));
    if (image_) {
        button->setImage(image_);
    } else {
        button->setTitle(displayTitle());
    }
    button->titleLabel()->setFont(style_ == BarButtonItemStyle::done ? gfx::Font::boldSystem(fontSize)
                                                                     : gfx::Font::system(fontSize));
    button->setEnabled(enabled_);
    // The button holds the item only weakly, so it never keeps the item alive, and a tap after the
    // item is gone does nothing.
    button->addAction(ControlEvent::touchUpInside, [weak = weak_from_this()](Control&) {
        if (auto item = weak.lock()) item->trigger();
    });
    button->sizeToFit();
    gfx::Size size = button->size();
    // Example: a button that fits in 20 points becomes 30 wide, the minimum. A width_ of 44
    // replaces the fitted width outright, even when it is smaller.
    size.width = width_ > 0 ? width_ : std::max(size.width, kMinimumButtonWidth);
    size.height = height;
    button->setSize(size);
    return button;
}

}  // namespace ui
