/*
 * Keeps one menu for the whole program, builds its views afresh on each show and drops them all on
 * hide. Showing lays out one button per item in a bar. It places the bar in window coordinates
 * near the target rectangle, inside a full-window overlay, so a touch that reaches the overlay
 * hides the menu. The menu counts as visible while the overlay has a superview. Buttons call back
 * by index into shownItems_, a copy taken when the menu shows, so later setMenuItems calls do not
 * change what a tap runs.
 */
#include "platform/ui/EditMenu.h"

#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {
namespace {

constexpr gfx::Color kBarColor = gfx::Color::white(0.13, 0.95);
constexpr double kItemPadding = 12;
constexpr double kScreenMargin = 4;
constexpr double kCornerRadius = 6;

// Covers the window while the menu shows: a touch outside the bar puts the menu away.
class MenuOverlay : public View {
public:
    using View::View;
    // A touch that lands on the overlay hides the menu; the other phases are swallowed so the rest
    // of that touch does nothing.
    void touchesBegan(const TouchSet&, const Event&) override { EditMenu::shared().setMenuVisible(false); }
    void touchesMoved(const TouchSet&, const Event&) override {}
    void touchesEnded(const TouchSet&, const Event&) override {}
    void touchesCancelled(const TouchSet&, const Event&) override {}
};

}  // namespace

EditMenu& EditMenu::shared() {
    // Never destroyed: its views must not outlive the animation engine at exit.
    static EditMenu* menu = new EditMenu;
    return *menu;
}

void EditMenu::setTargetRectInView(const gfx::Rect& rect, const std::shared_ptr<View>& view) {
    targetRect_ = rect;
    targetView_ = view;
}

bool EditMenu::isMenuVisible() const { return overlay_ && overlay_->superviewPtr(); }

std::shared_ptr<View> EditMenu::menuView() const { return isMenuVisible() ? bar_ : nullptr; }

std::vector<std::shared_ptr<Button>> EditMenu::itemButtons() const {
    return isMenuVisible() ? buttons_ : std::vector<std::shared_ptr<Button>>{};
}

void EditMenu::setMenuVisible(bool visible, bool) {
    if (!visible) {
        if (overlay_) overlay_->removeFromSuperview();
        overlay_.reset();
        bar_.reset();
        buttons_.clear();
        shownItems_.clear();
        return;
    }
    auto target = targetView_.lock();
    auto window = target ? target->window() : nullptr;
    if (!window || items_.empty()) return;
    // Clears any menu already showing so two overlays are not stacked.
    setMenuVisible(false);

    overlay_ = std::make_shared<MenuOverlay>(window->bounds());
    bar_ = std::make_shared<View>();
    bar_->setBackgroundColor(kBarColor);
    bar_->setCornerRadius(kCornerRadius);
    bar_->setClipsToBounds(true);
    shownItems_ = items_;
    double x = 0;
    for (std::size_t i = 0; i < shownItems_.size(); ++i) {
        auto button = std::make_shared<Button>(ButtonType::custom);
        button->setTitle(shownItems_[i].title);
        button->setTitleColor(gfx::Color::white());
        button->setTitleColor(gfx::Color::white(0.7), ControlState::highlighted);
        button->titleLabel()->setFont(gfx::Font::system(14));
        button->sizeToFit();
        const double w = button->width() + 2 * kItemPadding;
        button->setFrame({x, 0, w, height});
        // Captures the index, not the item; choose() looks it up in shownItems_.
        button->addAction(ControlEvent::touchUpInside, [i](Control&) { EditMenu::shared().choose(i); });
        bar_->addSubview(button);
        buttons_.push_back(button);
        x += w;
    }

    const gfx::Rect anchor = target->convertRectTo(targetRect_, nullptr);
    const gfx::Rect wb = window->bounds();
    // The bar is no wider than the window less its margins; with clipsToBounds, items past that
    // edge are cut off.
    const double width = std::min(x, wb.size.width - 2 * kScreenMargin);
    // Centred on the target, then kept 4 points from each edge: a 200-point bar on a 320-point
    // window with the target's midX at 20 gives -80, clamped to 4; std::max keeps the bounds
    // ordered in a window narrower than the bar.
    const double left = std::clamp(anchor.midX() - width / 2, kScreenMargin,
                                   std::max(kScreenMargin, wb.size.width - kScreenMargin - width));
    // Above the target with a 6-point gap; if that goes past the window's top, below it; then held
    // inside the window.
    double top = anchor.minY() - arrowGap - height;
    if (top < wb.minY()) top = anchor.maxY() + arrowGap;
    top = std::clamp(top, wb.minY(), std::max(wb.minY(), wb.maxY() - height));
    bar_->setFrame({left, top, width, height});
    overlay_->addSubview(bar_);
    window->addSubview(overlay_);
}

void EditMenu::choose(std::size_t index) {
    if (index >= shownItems_.size()) return;
    // Copied first because hiding clears shownItems_; the action runs once the menu is gone.
    auto action = shownItems_[index].action;
    setMenuVisible(false);
    if (action) action();
}

}  // namespace ui
