/*
 * A rounded dark box centred over a view, holding an optional spinner or custom view above a label
 * and a details label. show and hide fade it in and out. generation_ counts each show and hide, so
 * a fade's completion can tell whether a later show has taken the box back. hideTimer_ holds a
 * pending delayed hide, cancelled by any later show, hide or hideAfterDelay. updateIndicator makes
 * the subviews match the mode, and arrange sizes the box to its content and recentres it.
 */
#include "platform/ui/ProgressHud.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace ui {

ProgressHud::ProgressHud() {
    setBackgroundColor(gfx::Color::black().withAlpha(0.8));
    setCornerRadius(defaultCornerRadius);
    // Keeps the box centred when the covered view changes size (equal margins share the change equally).
    setAutoresizingMask(AutoresizingMask::flexibleMargins);

    label_ = View::create<Label>();
    label_->setFont(gfx::Font::boldSystem(16));
    label_->setTextColor(gfx::Color::white());
    label_->setTextAlignment(gfx::TextAlignment::center);
    label_->setHidden(true);
    addSubview(label_);

    detailsLabel_ = View::create<Label>();
    detailsLabel_->setFont(gfx::Font::boldSystem(12));
    detailsLabel_->setTextColor(gfx::Color::white());
    detailsLabel_->setTextAlignment(gfx::TextAlignment::center);
    detailsLabel_->setNumberOfLines(0);
    detailsLabel_->setLineBreakMode(gfx::LineBreakMode::wordWrap);
    detailsLabel_->setHidden(true);
    addSubview(detailsLabel_);

    // The spinner is created once and attached only while the mode is indeterminate.
    indicator_ = View::create<ActivityIndicatorView>(ActivityIndicatorStyle::whiteLarge);
    updateIndicator();
}

// The pending delayed hide is invalidated so it does not stay scheduled after the box is gone.
ProgressHud::~ProgressHud() { cancelHideTimer(); }

std::shared_ptr<ProgressHud> ProgressHud::showOnView(const std::shared_ptr<View>& view, bool animated) {
    if (!view) {
        fnd::log("ui: a progress box needs a view to cover");
        return nullptr;
    }
    auto hud = View::create<ProgressHud>();
    // Added before show so arrange can centre the box in the covered view.
    view->addSubview(hud);
    hud->show(animated);
    return hud;
}

std::vector<std::shared_ptr<ProgressHud>> ProgressHud::boxesInView(const View& view) {
    std::vector<std::shared_ptr<ProgressHud>> boxes;
    for (const auto& subview : view.subviews()) {
        // Only direct subviews are searched.
        if (auto box = std::dynamic_pointer_cast<ProgressHud>(subview)) boxes.push_back(std::move(box));
    }
    return boxes;
}

void ProgressHud::show(bool animated) {
    cancelHideTimer();
    // Bumping the generation makes the completion of a hide fade still running skip finishHiding.
    ++generation_;
    showing_ = true;
    setHidden(false);
    // showing_ is already true here, so updateIndicator starts the spinner.
    updateIndicator();
    arrange();
    if (animated) {
        setAlpha(0);
        View::animate(fadeDuration, [this] { setAlpha(1); });
    } else {
        setAlpha(1);
    }
}

void ProgressHud::hide(bool animated) {
    cancelHideTimer();
    // For a box that is not showing, only the timer is cancelled.
    if (!showing_) return;
    showing_ = false;
    const unsigned generation = ++generation_;
    auto self = sharedAs<ProgressHud>();
    // Without a shared owner there is no weak reference for the completion, so the box hides at
    // once.
    if (!animated || !self) {
        setAlpha(0);
        finishHiding();
        return;
    }
    std::weak_ptr<ProgressHud> weak = self;
    View::animate(fadeDuration, [this] { setAlpha(0); }, [weak, generation](bool) {
        // A show() during the fade has taken the box back.
        if (auto hud = weak.lock(); hud && hud->generation_ == generation) hud->finishHiding();
    });
}

void ProgressHud::hideAfterDelay(double delay, bool animated) {
    cancelHideTimer();
    std::weak_ptr<ProgressHud> weak = sharedAs<ProgressHud>();
    // The timer holds the box weakly, so a box released before the delay is neither hidden nor
    // kept alive.
    hideTimer_ = fnd::RunLoop::main().after(delay, [weak, animated] {
        if (auto hud = weak.lock()) hud->hide(animated);
    });
}

void ProgressHud::finishHiding() {
    auto keepAlive = sharedAs<ProgressHud>();  // leaving the superview may drop the last owner
    indicator_->stopAnimating();
    // removesOnHide_ decides whether the box is detached or only hidden and kept for a later show.
    if (removesOnHide_) {
        removeFromSuperview();
    } else {
        setHidden(true);
    }
}

void ProgressHud::cancelHideTimer() {
    if (hideTimer_) hideTimer_->invalidate();
    hideTimer_.reset();
}

void ProgressHud::setMode(ProgressHudMode mode) {
    if (mode_ == mode) return;
    mode_ = mode;
    updateIndicator();
    arrange();
}

void ProgressHud::setCustomView(std::shared_ptr<View> view) {
    if (customView_ == view) return;
    // The old custom view is removed only while it is still our subview.
    if (customView_ && customView_->superviewPtr() == this) customView_->removeFromSuperview();
    customView_ = std::move(view);
    updateIndicator();
    arrange();
}

const std::string& ProgressHud::labelText() const { return label_->text(); }

void ProgressHud::setLabelText(std::string text) {
    label_->setText(std::move(text));
    arrange();
}

const gfx::Font& ProgressHud::labelFont() const { return label_->font(); }

void ProgressHud::setLabelFont(const gfx::Font& font) {
    label_->setFont(font);
    arrange();
}

const std::string& ProgressHud::detailsLabelText() const { return detailsLabel_->text(); }

void ProgressHud::setDetailsLabelText(std::string text) {
    detailsLabel_->setText(std::move(text));
    arrange();
}

const gfx::Font& ProgressHud::detailsLabelFont() const { return detailsLabel_->font(); }

void ProgressHud::setDetailsLabelFont(const gfx::Font& font) {
    detailsLabel_->setFont(font);
    arrange();
}

void ProgressHud::setMargin(double margin) {
    margin_ = std::max(0.0, margin);
    arrange();
}

void ProgressHud::setMinimumSize(gfx::Size size) {
    minimumSize_ = size;
    arrange();
}

void ProgressHud::layoutSubviews() { arrange(); }

void ProgressHud::didMoveToSuperview() { arrange(); }

void ProgressHud::updateIndicator() {
    const bool spinning = mode_ == ProgressHudMode::indeterminate;
    if (spinning) {
        // The spinner starts only while showing; show() calls this again after setting showing_.
        if (indicator_->superviewPtr() != this) addSubview(indicator_);
        if (showing_) indicator_->startAnimating();
    } else {
        indicator_->stopAnimating();
        if (indicator_->superviewPtr() == this) indicator_->removeFromSuperview();
    }
    if (customView_) {
        if (mode_ == ProgressHudMode::customView) {
            if (customView_->superviewPtr() != this) addSubview(customView_);
        } else if (customView_->superviewPtr() == this) {
            customView_->removeFromSuperview();
        }
    }
}

void ProgressHud::setYOffset(double offset) {
    yOffset_ = offset;
    arrange();
}

void ProgressHud::arrange() {
    // setFrame below can ask for layout, and layoutSubviews calls back here; the flag stops the
    // recursion.
    if (arranging_) return;  // setting our own frame asks for layout again
    arranging_ = true;

    View* parent = superviewPtr();
    // 0 leaves the texts unbounded when there is no view to fit in yet.
    const double textWidth = parent ? std::max(1.0, parent->bounds().size.width - 4 * margin_) : 0;

    struct Item {
        View* view;
        gfx::Size size;
    };
    std::vector<Item> items;
    if (mode_ == ProgressHudMode::indeterminate) {
        items.push_back({indicator_.get(), indicator_->bounds().size});
    } else if (mode_ == ProgressHudMode::customView && customView_) {
        items.push_back({customView_.get(), customView_->bounds().size});
    }
    const auto addText = [&](Label& label, gfx::Size fit) {
        // An empty label is hidden and takes no room in the box.
        label.setHidden(label.text().empty());
        if (label.text().empty()) return;
        if (textWidth > 0) fit.width = std::min(fit.width, textWidth);
        items.push_back({&label, fit});
    };
    // The title is measured unbounded and then capped; the details label is measured to wrap at
    // textWidth.
    addText(*label_, label_->sizeThatFits({0, 0}));
    addText(*detailsLabel_, detailsLabel_->sizeThatFits({textWidth, 0}));

    double contentWidth = 0;
    double contentHeight = 0;
    for (const auto& item : items) {
        contentWidth = std::max(contentWidth, item.size.width);
        contentHeight += item.size.height;
    }
    // Spacing goes only between items, so n items add n - 1 gaps.
    if (!items.empty()) contentHeight += spacing * double(items.size() - 1);

    // Content plus a margin on each side, never smaller than minimumSize_.
    const gfx::Size box{std::max(contentWidth + 2 * margin_, minimumSize_.width),
                        std::max(contentHeight + 2 * margin_, minimumSize_.height)};
    gfx::Point origin = frame().origin;
    if (parent) {
        const gfx::Rect area = parent->bounds();
        // Centred in the superview's bounds, then moved down by yOffset_; without a superview the
        // box keeps its current origin.
        origin = {area.origin.x + (area.size.width - box.width) / 2,
                  area.origin.y + (area.size.height - box.height) / 2 + yOffset_};
    }
    setFrame({origin, box});

    // Content is centred vertically, so a larger minimum height leaves equal room above and below;
    // each item is also centred horizontally.
    double y = (box.height - contentHeight) / 2;
    for (const auto& item : items) {
        item.view->setFrame({(box.width - item.size.width) / 2, y, item.size.width, item.size.height});
        y += item.size.height + spacing;
    }
    arranging_ = false;
}

}  // namespace ui
