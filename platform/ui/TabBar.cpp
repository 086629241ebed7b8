/*
 * Lays out one TabBarButton per item in equal-width columns and paints the bar's background and
 * its top hairline. Each button reads its item in update, taking the picture, title, title
 * attributes, badge and enabled state. update runs when the bar hands over colours, when the
 * button's state changes and when the item reports a change. The bar takes its tint, bar tint and
 * background picture from the shared Appearance unless those were set on the bar itself, and it
 * reapplies the appearance when it enters a window.
 */
#include "platform/ui/TabBar.h"

#include "platform/gfx/Painter.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarItem.h"

#include <algorithm>

namespace ui {
namespace {

constexpr double kPictureTop = 3;
constexpr double kPictureHeight = 30;
constexpr double kTitleTop = 33;
constexpr double kTitleHeight = 15;
constexpr double kTitleFontSize = 10;
constexpr gfx::Color kHairline = gfx::Color::white(0, 0.3);

}  // namespace

// --- TabBarButton ---

TabBarButton::TabBarButton(std::shared_ptr<TabBarItem> item) : item_(std::move(item)) {
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setTextAlignment(gfx::TextAlignment::center);
    // Labels take no touches, so the button receives taps made over its title and badge.
    titleLabel_->setUserInteractionEnabled(false);
    addSubview(titleLabel_);
    badgeLabel_ = std::make_shared<Label>();
    badgeLabel_->setTextAlignment(gfx::TextAlignment::center);
    badgeLabel_->setFont(gfx::Font::system(11));
    badgeLabel_->setTextColor(gfx::Color::white());
    badgeLabel_->setBackgroundColor(gfx::Color::rgb(255, 59, 48));
    badgeLabel_->setUserInteractionEnabled(false);
    addSubview(badgeLabel_);
}

void TabBarButton::setColors(gfx::Color selectedTint, gfx::Color normalTint) {
    selectedTint_ = selectedTint;
    normalTint_ = normalTint;
    update();
}

gfx::PictureRef TabBarButton::currentPicture() const {
    // The selected picture is used only while the button is selected and only if the item has one;
    // otherwise the normal picture is drawn.
    if (isSelected() && item_->selectedImage()) return item_->selectedImage();
    return item_->image();
}

gfx::Color TabBarButton::currentTint() const { return isSelected() ? selectedTint_ : normalTint_; }

void TabBarButton::update() {
    const ControlState state = isSelected() ? ControlState::selected : ControlState::normal;
    // Title colour and font come from the item's attributes for the current state. When those are
    // missing, they fall back to the button's tint and a 10-point system font.
    const auto& attributes = item_->titleTextAttributes(state);
    titleLabel_->setText(item_->title());
    titleLabel_->setTextColor(attributes.color.value_or(currentTint()));
    titleLabel_->setFont(attributes.font.value_or(gfx::Font::system(kTitleFontSize)));
    const auto& badge = item_->badgeValue();
    // With no badge value, the badge is hidden and holds empty text.
    badgeLabel_->setHidden(!badge);
    badgeLabel_->setText(badge.value_or(""));
    setEnabled(item_->isEnabled());
    // Layout is requested because showing or hiding the badge changes what layoutSubviews does.
    setNeedsLayout();
    setNeedsDisplay();
}

void TabBarButton::stateDidChange() {
    // Runs update after the base class so that selection and enabled changes restyle the title and
    // picture.
    Control::stateDidChange();
    update();
}

void TabBarButton::layoutSubviews() {
    const gfx::Rect b = bounds();
    titleLabel_->setFrame({0, kTitleTop, b.width(), kTitleHeight});
    if (!badgeLabel_->isHidden()) {
        gfx::Size s = badgeLabel_->sizeThatFits({0, 0});
        const double h = 18;
        // The badge is 18 points high and at least as wide: text 20 points wide gives a width of
        // 30. A corner radius of half the height rounds it into a pill.
        const double w = std::max(h, s.width + 10);
        badgeLabel_->setFrame({b.width() / 2 + 6, 2, w, h});
        badgeLabel_->setCornerRadius(h / 2);
        badgeLabel_->setClipsToBounds(true);
    }
}

void TabBarButton::draw(gfx::Painter& painter, const gfx::Rect&) {
    auto picture = currentPicture();
    if (!picture) return;
    const gfx::Rect area(0, kPictureTop, bounds().width(), kPictureHeight);
    painter.drawPicture(*picture, area, gfx::ContentMode::center, currentTint());
}

// --- TabBar ---

TabBar::TabBar()
    : View(gfx::Rect(0, Screen::main().size().height - Screen::tabBarHeight, Screen::main().size().width,
                     Screen::tabBarHeight)) {
    setAutoresizingMask(AutoresizingMask::flexibleWidth | AutoresizingMask::flexibleTopMargin);
    applyAppearance();
}

void TabBar::applyAppearance() {
    const Appearance& a = appearance();
    // Only values not set directly on this bar are taken from the shared appearance. The tint
    // falls back to defaultTint when the appearance has none.
    if (!givenBarTint_) barTint_ = a.barTintColor;
    if (!givenTint_) tint_ = a.tintColor.value_or(defaultTint());
    if (!givenBackground_) backgroundImage_ = a.backgroundImage;
    recolor();
    setNeedsDisplay();
}

void TabBar::didMoveToWindow() {
    // Reapplied on entering a window so that appearance changes made after the bar was created
    // still reach it.
    if (windowPtr()) applyAppearance();
}

TabBar::Appearance& TabBar::appearance() {
    // One Appearance is shared by every tab bar. Editing it affects a bar only when that bar next
    // applies it.
    static Appearance shared;
    return shared;
}

TabBar::~TabBar() = default;

void TabBar::setItems(std::vector<std::shared_ptr<TabBarItem>> items) {
    items_ = std::move(items);
    rebuild();
}

void TabBar::setSelectedIndex(std::optional<std::size_t> index) {
    if (index && *index >= items_.size()) index.reset();
    selected_ = index;
    // Each button's selected flag follows the index, so an out-of-range index leaves no button
    // selected.
    for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setSelected(selected_ == i);
}

void TabBar::setTintColor(gfx::Color color) {
    givenTint_ = true;
    tint_ = color;
    recolor();
}

void TabBar::setUnselectedItemTintColor(gfx::Color color) {
    unselectedTint_ = color;
    recolor();
}

void TabBar::setBarTintColor(std::optional<gfx::Color> color) {
    // Setting even an empty bar tint counts as given. The appearance then no longer applies, and
    // the default background shows.
    givenBarTint_ = true;
    barTint_ = color;
    setNeedsDisplay();
}

void TabBar::setBackgroundImage(gfx::PictureRef picture) {
    givenBackground_ = true;
    backgroundImage_ = std::move(picture);
    setNeedsDisplay();
}

void TabBar::recolor() {
    for (auto& b : buttons_) b->setColors(tint_, unselectedTint_);
}

void TabBar::rebuild() {
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    // Observation tokens are rebuilt along with the buttons, one per item in the same order.
    tokens_.clear();
    std::weak_ptr<TabBar> weak = sharedAs<TabBar>();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto button = std::make_shared<TabBarButton>(items_[i]);
        button->setColors(tint_, unselectedTint_);
        button->setSelected(selected_ == i);
        // The handler holds the bar weakly because the bar owns the button. The index is captured
        // by value.
        button->addAction(ControlEvent::touchUpInside, [weak, i](Control&) {
            auto bar = weak.lock();
            if (bar && bar->onTap) bar->onTap(i);
        });
        std::weak_ptr<TabBarButton> weakButton = button;
        // A change to an item restyles its button. The button is held weakly so that an item does
        // not keep a removed button alive.
        tokens_.push_back(items_[i]->changes().observe([weakButton] {
            if (auto b = weakButton.lock()) b->update();
        }));
        buttons_.push_back(button);
        addSubview(button);
    }
    if (selected_ && *selected_ >= items_.size()) selected_.reset();
    // Laid out at once so the new buttons have frames before the next layout pass.
    layoutSubviews();
}

void TabBar::layoutSubviews() {
    if (buttons_.empty()) return;
    const gfx::Rect b = bounds();
    // Equal columns: 375 points over 5 items gives 75 each.
    const double w = b.width() / static_cast<double>(buttons_.size());
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setFrame({w * static_cast<double>(i), 0, w, b.height()});
    }
}

void TabBar::draw(gfx::Painter& painter, const gfx::Rect&) {
    const gfx::Rect b = bounds();
    if (backgroundImage_) {
        painter.drawPicture(*backgroundImage_, b, gfx::ContentMode::scaleToFill);
    } else {
        painter.fillRect(b, barTint_.value_or(defaultBackground()));
    }
    // The half-point hairline is drawn last, on top of the background picture or fill.
    painter.fillRect({0, 0, b.width(), 0.5}, kHairline);
}

}  // namespace ui
