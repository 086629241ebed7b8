/*
 * Builds a bottom sheet of choice buttons, lays it out, and shows and hides it over a window. The
 * constructor fixes each title's index. build() turns titles_ into buttons on a fresh panel, and
 * layoutSubviews stacks those buttons above a separated cancel button at the window's bottom.
 * showInView places the panel just below the window without animation and then slides it up. A tap
 * reports to the delegate and dismisses the sheet. The buttons hold the sheet only weakly, so the
 * sheet and its buttons do not own each other.
 */
#include "platform/ui/ActionSheet.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

constexpr double kMargin = 8;
constexpr double kTitleHeight = 44;
constexpr gfx::Color kDestructive = gfx::Color::rgb(255, 59, 48);

}  // namespace

ActionSheet::ActionSheet(std::optional<std::string> title, std::weak_ptr<ActionSheetDelegate> delegate,
                         std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle,
                         std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), delegate_(std::move(delegate)) {
    // The order is destructive, then the others, then cancel. A destructive title, two other
    // titles and a cancel title give indexes 0 to 3, with cancelIndex_ 3.
    if (destructiveButtonTitle) {
        destructiveIndex_ = 0;
        titles_.push_back(std::move(*destructiveButtonTitle));
    }
    for (auto& t : otherButtonTitles) titles_.push_back(std::move(t));
    if (cancelButtonTitle) {
        cancelIndex_ = static_cast<int>(titles_.size());
        titles_.push_back(std::move(*cancelButtonTitle));
    }
}

ActionSheet::~ActionSheet() = default;

bool ActionSheet::dark() const {
    return style_ == ActionSheetStyle::blackTranslucent || style_ == ActionSheetStyle::blackOpaque;
}

void ActionSheet::build() {
    // Each build discards the old panel and every button, so the buttons always match titles_ and
    // the current style.
    if (panel_) panel_->removeFromSuperview();
    panel_ = View::create();
    buttons_.clear();
    titleLabel_.reset();
    // Dark styles use a dark grey face, opaque for blackOpaque and at alpha 0.9 for
    // blackTranslucent. Every other style uses a near-white face.
    const gfx::Color face = dark() ? gfx::Color::white(0.15, style_ == ActionSheetStyle::blackOpaque ? 1.0 : 0.9)
                                   : gfx::Color::white(0.97);
    const gfx::Color text = dark() ? gfx::Color::white() : Button::systemTint();
    if (title_) {
        titleLabel_ = std::make_shared<Label>();
        titleLabel_->setText(*title_);
        titleLabel_->setFont(gfx::Font::system(13));
        titleLabel_->setTextColor(gfx::Color::gray());
        titleLabel_->setTextAlignment(gfx::TextAlignment::center);
        titleLabel_->setBackgroundColor(face);
        panel_->addSubview(titleLabel_);
    }
    std::weak_ptr<ActionSheet> weak = sharedAs<ActionSheet>();
    for (int i = 0; i < numberOfButtons(); ++i) {
        auto button = std::make_shared<Button>(ButtonType::custom);
        button->setTitle(titles_[static_cast<std::size_t>(i)]);
        button->setTitleColor(i == destructiveIndex_ ? kDestructive : text);
        button->titleLabel()->setFont(i == cancelIndex_ ? gfx::Font::boldSystem(18) : gfx::Font::system(18));
        button->setBackgroundColor(face);
        button->setBorderWidth(0.5);
        button->setBorderColor(gfx::Color::white(0.5, 0.3));
        if (i == cancelIndex_) button->setCornerRadius(12);
        // The index is captured by value and the sheet weakly, so a tap that arrives after the
        // sheet is gone does nothing.
        button->addAction(ControlEvent::touchUpInside, [weak, i](Control&) {
            if (auto self = weak.lock()) self->tapped(i);
        });
        buttons_.push_back(button);
        panel_->addSubview(button);
    }
    addSubview(panel_);
    layoutSubviews();
}

void ActionSheet::layoutSubviews() {
    if (!panel_) return;
    const gfx::Rect b = bounds();
    // The panel is inset by kMargin on each side, and its subviews are laid out from y 0 in the
    // panel's own coordinates.
    const double w = b.width() - 2 * kMargin;
    double y = 0;
    if (titleLabel_) {
        titleLabel_->setFrame({0, y, w, kTitleHeight});
        y += kTitleHeight;
    }
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (static_cast<int>(i) == cancelIndex_) continue;
        buttons_[i]->setFrame({0, y, w, buttonHeight});
        y += buttonHeight;
    }
    // With a title, two other buttons and a cancel button, y is 44 + 50 + 50 = 144, then 152 after
    // the gap and 202 after cancel. The panel is then 202 high and rests 8 points above the
    // bottom.
    if (cancelIndex_ >= 0) {
        // The gap is added only when something sits above the cancel button.
        if (y > 0) y += kMargin;
        buttons_[static_cast<std::size_t>(cancelIndex_)]->setFrame({0, y, w, buttonHeight});
        y += buttonHeight;
    }
    const gfx::Rect frame(kMargin, b.height() - y - kMargin, w, y);
    if (panel_->frame() != frame) panel_->setFrame(frame);
}

void ActionSheet::showInView(const std::shared_ptr<View>& view) {
    if (isVisible()) return;
    auto window = view ? view->window() : nullptr;
    if (!window) {
        fnd::log("ui: an action sheet needs a view in a window");
        return;
    }
    setFrame(window->bounds());
    // The build, the insertion into the window and the starting position all apply at once. The
    // panel starts one panel height plus the margin lower, so its top sits at the window's bottom
    // edge.
    Animation::performWithoutAnimation([&] {
        build();
        window->addSubview(sharedAs<View>());
        panel_->setFrame(panel_->frame().offset(0, panel_->height() + kMargin));
    });
    auto panel = panel_;
    const gfx::Rect b = bounds();
    // Only the move back up to the resting position that layoutSubviews computed is animated.
    View::animate(slideDuration, [&] { panel->setY(b.height() - panel->height() - kMargin); });
}

void ActionSheet::tapped(int index) {
    // keep holds the sheet alive through the delegate call and through the removal from the
    // window, which may drop the last other owner.
    auto keep = sharedAs<ActionSheet>();
    if (auto d = delegate_.lock()) d->clickedButtonAtIndex(*this, index);
    dismissWithClickedButtonIndex(index, true);
}

// animated is ignored, and the sheet leaves at once. A sheet that is not shown does nothing, so a
// second dismissal sends the delegate no second call.
void ActionSheet::dismissWithClickedButtonIndex(int index, bool) {
    if (!isVisible()) return;
    auto keep = sharedAs<ActionSheet>();
    removeFromSuperview();
    if (auto d = delegate_.lock()) d->didDismissWithButtonIndex(*this, index);
}

}  // namespace ui
