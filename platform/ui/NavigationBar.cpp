/*
 * Builds and lays out the bar's subviews from a top and a below navigation item, and paints the
 * background. Each style setter records in given_ that the value was set on this bar, so
 * applyAppearance, which runs at construction and whenever the bar enters a window, fills in only
 * the values the bar was not given. rebuild discards every item view and observer token, remakes
 * them from the current items, and subscribes to each item's change notifier so that any later
 * change triggers another rebuild. It then lays out at once. layoutSubviews places the back button
 * and left items from the left edge and right items from the right edge, then fits the title
 * between them.
 */
#include "platform/ui/NavigationBar.h"

#include "platform/gfx/Assets.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace ui {
namespace {

constexpr double kItemFontSize = 16;
constexpr double kTitleFontSize = 17;
// Colour of the bottom hairline, drawn only when no shadow picture is set.
constexpr gfx::Color kHairline = gfx::Color::white(0, 0.3);

}  // namespace

// A single function-local static shared by every bar. A bar picks up later edits only the next
// time applyAppearance runs for it.
NavigationBar::Appearance& NavigationBar::appearance() {
    static Appearance shared;
    return shared;
}

// The bar starts as wide as the main screen and 64 points high, and the flexible-width mask makes
// it follow its superview's width.
NavigationBar::NavigationBar() : View(gfx::Rect(0, 0, Screen::main().size().width, height)) {
    setAutoresizingMask(AutoresizingMask::flexibleWidth);
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setTextAlignment(gfx::TextAlignment::center);
    addSubview(titleLabel_);
    applyAppearance();
}

NavigationBar::~NavigationBar() = default;

void NavigationBar::applyAppearance() {
    const Appearance& a = appearance();
    if (!given_.barTint) barTintColor_ = a.barTintColor;
    // With no appearance tint, the default tint is reapplied, so clearing the appearance tint
    // restores the default on the next pass.
    if (!given_.tint) tintColor_ = a.tintColor.value_or(defaultTint());
    if (!given_.titleAttributes) titleAttributes_ = a.titleTextAttributes;
    if (!given_.background) backgroundImage_ = a.backgroundImage;
    if (!given_.shadow) shadowImage_ = a.shadowImage;
    if (!given_.translucent) translucent_ = a.translucent.value_or(false);
    restyle();
    // Item views and the back button get the tint when they are made, so they must be remade here.
    // With no top item there is nothing to remake.
    if (top_) rebuild();
    setNeedsDisplay();
}

void NavigationBar::didMoveToWindow() {
    if (windowPtr()) applyAppearance();
}

void NavigationBar::setBarTintColor(std::optional<gfx::Color> color) {
    // Marking the value as given keeps later appearance passes from overwriting it.
    given_.barTint = true;
    barTintColor_ = color;
    setNeedsDisplay();
}

void NavigationBar::setTintColor(gfx::Color color) {
    given_.tint = true;
    tintColor_ = color;
    // Rebuilds rather than redraws, because the tint is passed into each item view and into the
    // back button when they are created.
    rebuild();
}

void NavigationBar::setTitleTextAttributes(TitleTextAttributes attributes) {
    given_.titleAttributes = true;
    titleAttributes_ = std::move(attributes);
    // A new font changes the title's width, so layout must run again.
    restyle();
    setNeedsLayout();
}

void NavigationBar::setBackgroundImage(gfx::PictureRef picture) {
    given_.background = true;
    backgroundImage_ = std::move(picture);
    setNeedsDisplay();
}

void NavigationBar::setShadowImage(gfx::PictureRef picture) {
    given_.shadow = true;
    shadowImage_ = std::move(picture);
    setNeedsDisplay();
}

void NavigationBar::setTranslucent(bool translucent) {
    given_.translucent = true;
    translucent_ = translucent;
    setNeedsDisplay();
}

void NavigationBar::restyle() {
    titleLabel_->setTextColor(titleAttributes_.color.value_or(gfx::Color::black()));
    titleLabel_->setFont(titleAttributes_.font.value_or(gfx::Font::boldSystem(kTitleFontSize)));
}

void NavigationBar::setItems(std::shared_ptr<NavigationItem> top, std::shared_ptr<NavigationItem> below,
                             std::function<void()> back) {
    top_ = std::move(top);
    below_ = std::move(below);
    back_ = std::move(back);
    rebuild();
}

std::string NavigationBar::backTitleFor(const NavigationItem& below) {
    if (auto item = below.backBarButtonItem()) return item->title();
    if (!below.title().empty()) return below.title();
    // Fixed fallback when the item below has neither a back item nor a title.
    return "返回";
}

void NavigationBar::rebuild() {
    // Everything from the previous build is discarded first, so the repeated rebuilds that
    // observed changes cause never stack duplicate views or tokens.
    tokens_.clear();
    for (auto& v : leftViews_) v->removeFromSuperview();
    for (auto& v : rightViews_) v->removeFromSuperview();
    leftViews_.clear();
    rightViews_.clear();
    shownItems_.clear();
    if (backButton_) backButton_->removeFromSuperview();
    backButton_.reset();
    if (titleView_) titleView_->removeFromSuperview();
    titleView_.reset();

    // The observers hold a weak pointer, so a notifier that outlives the bar neither keeps it
    // alive nor calls into it.
    std::weak_ptr<NavigationBar> weak = sharedAs<NavigationBar>();
    auto follow = [&](ChangeNotifier& changes) {
        tokens_.push_back(changes.observe([weak] {
            if (auto bar = weak.lock()) bar->rebuild();
        }));
    };

    if (!top_) {
        titleLabel_->setText({});
        setNeedsLayout();
        return;
    }
    follow(top_->changes());
    if (below_) follow(below_->changes());

    for (const auto& item : top_->leftBarButtonItems()) {
        follow(item->changes());
        shownItems_.push_back(item);
        auto v = item->makeBarView(tintColor_, kItemFontSize, itemAreaHeight);
        leftViews_.push_back(v);
        addSubview(v);
    }
    for (const auto& item : top_->rightBarButtonItems()) {
        follow(item->changes());
        shownItems_.push_back(item);
        auto v = item->makeBarView(tintColor_, kItemFontSize, itemAreaHeight);
        rightViews_.push_back(v);
        addSubview(v);
    }
    // The below item's back item is observed because its title becomes the back button's text.
    if (below_) {
        if (auto backItem = below_->backBarButtonItem()) follow(backItem->changes());
    }
    // A back button appears only when there is a screen below, no left items take its place, and
    // the top item does not hide it. The root screen, which has no below item, never gets one.
    if (below_ && leftViews_.empty() && !top_->hidesBackButton()) {
        backButton_ = std::make_shared<Button>(ButtonType::system);
        backButton_->setTintColor(tintColor_);
        if (auto arrow = gfx::Assets::named("back")) {
            backButton_->setImage(arrow->withRenderingMode(gfx::RenderingMode::asTemplate));
        }
        const std::string title = backTitleFor(*below_);
        if (!title.empty()) backButton_->setTitle(title);
        // A back button of the arrow alone still has a name.
        backButton_->setAccessibilityLabel("返回");
        backButton_->titleLabel()->setFont(gfx::Font::system(kItemFontSize));
        // The title sits 6 points right of the arrow. The matching 6-point right content inset,
        // added only when there is a title, keeps the shifted text inside the width that sizeToFit
        // computes.
        backButton_->setTitleEdgeInsets({0, 6, 0, -6});
        backButton_->setContentEdgeInsets({0, 0, 0, title.empty() ? 0.0 : 6.0});
        backButton_->setContentHorizontalAlignment(ContentHorizontalAlignment::left);
        // Copied out so that the button's action holds the callback itself, not the bar.
        auto back = back_;
        backButton_->addAction(ControlEvent::touchUpInside, [back](Control&) {
            if (back) back();
        });
        backButton_->sizeToFit();
        // At least 30 points wide, so an arrow-only button still has a usable target, and exactly
        // the 44-point item height.
        backButton_->setSize({std::max(backButton_->width(), 30.0), itemAreaHeight});
        addSubview(backButton_);
    }
    // A title view takes the label's place. The label is emptied and hidden but stays a subview,
    // ready for a later rebuild that has no title view.
    if (auto tv = top_->titleView()) {
        titleView_ = tv;
        titleLabel_->setText({});
        titleLabel_->setHidden(true);
        addSubview(tv);
    } else {
        titleLabel_->setHidden(false);
        titleLabel_->setText(top_->title());
    }
    setNeedsLayout();
    // Called directly so the new views have frames at once, not only at the next layout pass.
    layoutSubviews();
    setNeedsDisplay();
}

void NavigationBar::layoutSubviews() {
    const double w = bounds().width();
    // Top edge of the item area: 64 − 44 = 20 points, just below the status bar.
    const double top = bounds().height() - itemAreaHeight;
    auto centreY = [&](const std::shared_ptr<View>& v) { v->setY(top + (itemAreaHeight - v->height()) / 2); };

    double left = edgeMargin;
    if (backButton_) {
        backButton_->setX(left);
        centreY(backButton_);
        left = backButton_->frame().maxX() + itemSpacing;
    }
    for (const auto& v : leftViews_) {
        v->setX(left);
        centreY(v);
        left = v->frame().maxX() + itemSpacing;
    }
    double right = w - edgeMargin;
    for (const auto& v : rightViews_) {
        v->setX(right - v->width());
        centreY(v);
        right = v->frame().minX() - itemSpacing;
    }

    // The title stays centred in the bar when the sides leave room, else centred between them.
    auto place = [&](const std::shared_ptr<View>& v, gfx::Size size) {
        // Example: bar width 375, left side ending at 80, right side at 300, title 150 wide gives
        // x = 112.5, which lies inside [80, 150], so the title stays centred. A 250-wide title is
        // cut to the 220 of room, and x = 77.5 is clamped up to 80.
        const double room = std::max(0.0, right - left);
        size.width = std::min(size.width, room);
        double x = (w - size.width) / 2;
        x = std::clamp(x, left, std::max(left, right - size.width));
        v->setFrame({x, top + (itemAreaHeight - size.height) / 2, size.width, size.height});
    };
    if (titleView_) {
        place(titleView_, titleView_->size());
    } else {
        // A single-line label answers its whole text width. The height is replaced by the
        // item-area height, and the label then centres its text vertically within it.
        gfx::Size s = titleLabel_->sizeThatFits({0, 0});
        s.height = itemAreaHeight;
        place(titleLabel_, s);
    }
}

void NavigationBar::draw(gfx::Painter& painter, const gfx::Rect&) {
    const gfx::Rect b = bounds();
    if (backgroundImage_) {
        painter.drawPicture(*backgroundImage_, b, gfx::ContentMode::scaleToFill);
    } else {
        // The background picture wins. Otherwise the bar tint is used, and without one the default
        // background.
        gfx::Color c = barTintColor_.value_or(defaultBackground());
        painter.fillRect(b, c);
    }
    const gfx::Rect line(0, b.height() - 0.5, b.width(), 0.5);
    if (shadowImage_) {
        // The shadow picture keeps its own height, sits on the bottom edge and is stretched to the
        // bar's full width.
        painter.drawPicture(*shadowImage_, gfx::Rect(0, b.height() - shadowImage_->size().height, b.width(),
                                                     shadowImage_->size().height));
    } else {
        painter.fillRect(line, kHairline);
    }
}

}  // namespace ui
