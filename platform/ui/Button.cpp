/*
 * Implements the button. Setters store per-state values in maps keyed by the state's bits, and
 * updateContent pushes the present state's values into the title label and picture view. Layout
 * takes the content rect from the hooks and places picture and title as one group by the control's
 * content alignment. draw paints only the background picture.
 */
#include "platform/ui/Button.h"

#include "platform/gfx/Painter.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// Alpha of a system button's title, picture and background while highlighted.
constexpr double kSystemHighlightAlpha = 0.2;
// Alpha of a custom button's picture or background while disabled, when the present state has none
// of its own.
constexpr double kDisabledPictureAlpha = 0.5;
// Alpha of the black pass drawn over a highlighted custom button's background.
constexpr double kHighlightShade = 0.3;

}  // namespace

Button::Button(ButtonType type) : type_(type) { setup(); }

Button::Button(ButtonType type, const gfx::Rect& frame) : Control(frame), type_(type) { setup(); }

Button::Button(const gfx::Rect& frame) : Control(frame), type_(ButtonType::custom) { setup(); }

Button::~Button() = default;

void Button::setup() {
    // Both subviews start hidden. updateContent shows each only when the present state has a
    // non-empty title or a picture.
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setFont(gfx::Font::system(15));
    titleLabel_->setHidden(true);
    imageView_ = std::make_shared<ImageView>();
    imageView_->setContentMode(gfx::ContentMode::center);
    imageView_->setHidden(true);
    imageView_->setTintsAutomaticPictures(type_ == ButtonType::system);
    addSubview(imageView_);
    // The label is added after the picture view so it draws above it.
    addSubview(titleLabel_);
    updateContent();
}

void Button::setTitle(std::optional<std::string> title, ControlState state) {
    // A null value removes the state's entry, so lookups for that state fall back to the normal
    // state's value again.
    if (title) {
        titles_[std::uint32_t(state)] = std::move(*title);
    } else {
        titles_.erase(std::uint32_t(state));
    }
    updateContent();
    setNeedsLayout();
}

void Button::setTitleColor(std::optional<gfx::Color> color, ControlState state) {
    if (color) {
        titleColors_[std::uint32_t(state)] = *color;
    } else {
        titleColors_.erase(std::uint32_t(state));
    }
    updateContent();
}

void Button::setImage(gfx::PictureRef picture, ControlState state) {
    if (picture) {
        images_[std::uint32_t(state)] = std::move(picture);
    } else {
        images_.erase(std::uint32_t(state));
    }
    updateContent();
    setNeedsLayout();
}

void Button::setBackgroundImage(gfx::PictureRef picture, ControlState state) {
    if (picture) {
        backgrounds_[std::uint32_t(state)] = std::move(picture);
    } else {
        backgrounds_.erase(std::uint32_t(state));
    }
    // The background is painted in draw, not by a subview, so only a redraw is requested.
    setNeedsDisplay();
}

std::optional<std::string> Button::titleForState(ControlState state) const { return lookup(titles_, state); }

gfx::Color Button::titleColorForState(ControlState state) const {
    // When only the normal colour exists the lookup returns it. A disabled system button then
    // shows translucent grey instead, while a custom button keeps the normal colour.
    if (auto c = lookup(titleColors_, state)) {
        // A system button without a disabled colour of its own greys its normal one.
        if (type_ == ButtonType::system && has(state, ControlState::disabled) &&
            !titleColors_.contains(std::uint32_t(state))) {
            return gfx::Color::white(0.5, 0.6);
        }
        return *c;
    }
    // With no colour set at all, a system button uses its tint (grey when disabled) and a custom
    // button uses white.
    if (type_ == ButtonType::system) {
        return has(state, ControlState::disabled) ? gfx::Color::white(0.5, 0.6) : tint_;
    }
    return gfx::Color::white();
}

gfx::PictureRef Button::imageForState(ControlState state) const { return lookup(images_, state).value_or(nullptr); }

gfx::PictureRef Button::backgroundImageForState(ControlState state) const {
    return lookup(backgrounds_, state).value_or(nullptr);
}

void Button::setTintColor(gfx::Color color) {
    if (color == tint_) return;
    tint_ = color;
    imageView_->setTintColor(color);
    updateContent();
}

void Button::setContentEdgeInsets(const gfx::EdgeInsets& insets) {
    contentInsets_ = insets;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const gfx::EdgeInsets& insets) {
    titleInsets_ = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const gfx::EdgeInsets& insets) {
    imageInsets_ = insets;
    setNeedsLayout();
}

void Button::stateDidChange() {
    updateContent();
    Control::stateDidChange();
}

void Button::updateContent() {
    const ControlState s = state();
    const auto title = titleForState(s);
    titleLabel_->setText(title.value_or(""));
    titleLabel_->setTextColor(titleColorForState(s));
    // An empty title hides the label as a missing one does, and titleSize measures it as zero.
    titleLabel_->setHidden(!title || title->empty());
    auto image = imageForState(s);
    imageView_->setPicture(image);
    imageView_->setHidden(!image);
    double alpha = 1;
    // Only system buttons dim while highlighted. A custom button darkens its background in draw
    // instead.
    if (type_ == ButtonType::system && isHighlighted()) alpha = kSystemHighlightAlpha;
    titleLabel_->setAlpha(alpha);
    // The fade applies only to a picture inherited from the normal state. A picture set for the
    // exact present state is drawn as given.
    if (!isEnabled() && adjustsWhenDisabled_ && type_ == ButtonType::custom && !images_.contains(std::uint32_t(s))) {
        imageView_->setAlpha(kDisabledPictureAlpha);
    } else {
        imageView_->setAlpha(alpha);
    }
    setNeedsDisplay();
}

gfx::Size Button::titleSize(double maxWidth) const {
    const auto title = titleForState(state());
    if (!title || title->empty()) return {};
    gfx::Size s = titleLabel_->sizeThatFits({maxWidth, 0});
    // A negative maxWidth skips the clamp.
    if (maxWidth >= 0) s.width = std::min(s.width, maxWidth);
    return s;
}

gfx::Size Button::imageSize(const gfx::Rect& contentRect) const {
    auto image = imageForState(state());
    if (!image) return {};
    const gfx::Size s = image->size();
    // Each side is capped at the rect's side, and a negative rect side counts as zero.
    return {std::min(s.width, std::max(0.0, contentRect.size.width)),
            std::min(s.height, std::max(0.0, contentRect.size.height))};
}

double Button::groupStartX(const gfx::Rect& r, double groupWidth) const {
    switch (contentHorizontalAlignment()) {
        case ContentHorizontalAlignment::left:
        case ContentHorizontalAlignment::fill:
            return r.origin.x;
        case ContentHorizontalAlignment::right:
            return r.origin.x + r.size.width - groupWidth;
        case ContentHorizontalAlignment::center:
            break;
    }
    // fill is placed like left. Example: a 40-wide group centred in a rect at x 10 that is 100
    // wide starts at 10 + (100 - 40) / 2 = 40.
    return r.origin.x + (r.size.width - groupWidth) / 2;
}

double Button::alignedY(const gfx::Rect& r, double height) const {
    switch (contentVerticalAlignment()) {
        case ContentVerticalAlignment::top:
        case ContentVerticalAlignment::fill:
            return r.origin.y;
        case ContentVerticalAlignment::bottom:
            return r.origin.y + r.size.height - height;
        case ContentVerticalAlignment::center:
            break;
    }
    return r.origin.y + (r.size.height - height) / 2;
}

gfx::Rect Button::backgroundRectForBounds(const gfx::Rect& b) { return b; }

gfx::Rect Button::contentRectForBounds(const gfx::Rect& b) { return b.inset(contentInsets_); }

gfx::Rect Button::imageRectForContentRect(const gfx::Rect& contentRect) {
    const gfx::Rect r = contentRect.inset(imageInsets_);
    const gfx::Size image = imageSize(r);
    // Without a picture the rect is empty but still placed where an empty group would start.
    if (image.width <= 0 && image.height <= 0) return {groupStartX(r, 0), alignedY(r, 0), 0, 0};
    const gfx::Size title = titleSize(std::max(0.0, contentRect.size.width - image.width));
    // The group width includes the title, so the picture sits at the left end of the aligned pair
    // and the title follows it.
    const double x = groupStartX(r, image.width + title.width);
    if (contentVerticalAlignment() == ContentVerticalAlignment::fill) {
        return {x, r.origin.y, image.width, r.size.height};
    }
    return {x, alignedY(r, image.height), image.width, image.height};
}

gfx::Rect Button::titleRectForContentRect(const gfx::Rect& contentRect) {
    const gfx::Rect r = contentRect.inset(titleInsets_);
    const gfx::Size image = imageSize(contentRect);
    const gfx::Size title = titleSize(std::max(0.0, r.size.width - image.width));
    // The title starts right after the picture's width. Horizontal fill stretches it to the right
    // edge of r.
    const double x = groupStartX(r, image.width + title.width) + image.width;
    double width = title.width;
    if (contentHorizontalAlignment() == ContentHorizontalAlignment::fill) {
        width = std::max(0.0, r.origin.x + r.size.width - x);
    }
    if (contentVerticalAlignment() == ContentVerticalAlignment::fill) {
        return {x, r.origin.y, width, r.size.height};
    }
    return {x, alignedY(r, title.height), width, title.height};
}

// The size passed in is ignored. Example: a 40x18 title, a 20x20 picture and insets of 5 on every
// side give 70x30, raised to the background picture's size if that is larger, then rounded up.
gfx::Size Button::sizeThatFits(gfx::Size) const {
    gfx::Size content;
    const auto title = titleForState(state());
    if (title && !title->empty()) content = titleLabel_->sizeThatFits({0, 0});
    if (auto image = imageForState(state())) {
        content.width += image->size().width;
        content.height = std::max(content.height, image->size().height);
    }
    gfx::Size fit{content.width + contentInsets_.left + contentInsets_.right,
                  content.height + contentInsets_.top + contentInsets_.bottom};
    if (auto bg = backgroundImageForState(state())) {
        fit.width = std::max(fit.width, bg->size().width);
        fit.height = std::max(fit.height, bg->size().height);
    }
    return {std::ceil(fit.width), std::ceil(fit.height)};
}

void Button::layoutSubviews() {
    // updateContent runs first so the measurements below use the present state's title and
    // picture.
    updateContent();
    const gfx::Rect content = contentRectForBounds(bounds());
    imageView_->setFrame(imageRectForContentRect(content));
    titleLabel_->setFrame(titleRectForContentRect(content));
    // The title and picture stay on top of anything a screen added.
    const auto& subs = subviews();
    const std::size_t n = subs.size();
    // Reordering only when the picture view and label aren't already the last two subviews avoids
    // moving views on every layout pass.
    if (n < 2 || subs[n - 2] != imageView_ || subs[n - 1] != titleLabel_) {
        bringSubviewToFront(imageView_.get());
        bringSubviewToFront(titleLabel_.get());
    }
}

void Button::draw(gfx::Painter& painter, const gfx::Rect&) {
    const ControlState s = state();
    auto bg = backgroundImageForState(s);
    if (!bg) return;
    const gfx::Rect r = backgroundRectForBounds(bounds());
    // own means the exact present state has its own background, which turns off the automatic fade
    // and darkening.
    const bool own = backgrounds_.contains(std::uint32_t(s));
    double alpha = 1;
    if (!isEnabled() && adjustsWhenDisabled_ && !own) alpha = kDisabledPictureAlpha;
    // Assigned last, the system highlight alpha overrides the disabled fade.
    if (type_ == ButtonType::system && isHighlighted()) alpha = kSystemHighlightAlpha;
    painter.drawPicture(*bg, r, gfx::ContentMode::scaleToFill, std::nullopt, alpha);
    if (type_ == ButtonType::custom && isHighlighted() && adjustsWhenHighlighted_ && !own) {
        // Darkens the picture where it is opaque.
        painter.drawPicture(*bg, r, gfx::ContentMode::scaleToFill, gfx::Color::black(), kHighlightShade);
    }
}

}  // namespace ui
