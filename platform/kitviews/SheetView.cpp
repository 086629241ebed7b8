/*
 * Implements the shared sheet: a dark translucent cover sized to the window, holding a white panel
 * pinned to the bottom. Subclasses supply stacked blocks and a row of buttons through setBlocks()
 * and setButtons(), and each call re-lays the panel at once. layoutSubviews() computes the panel's
 * height from its content and places it flush with the bottom edge; showOver() adds the cover to a
 * window and animates the panel up from below to that same resting position. close() only detaches
 * the cover.
 */
#include "platform/kitviews/SheetView.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Animation.h"
#include "platform/ui/AutoresizingMask.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace kitviews {
namespace {

constexpr double kPadding = 16;
constexpr double kGap = 8;
constexpr double kRowHeight = 28;
constexpr gfx::Color kInk = gfx::Color::rgb(43, 43, 43);
constexpr gfx::Color kMuted = gfx::Color::rgb(140, 140, 140);

// A name and its value on one line.
class RowView : public ui::View {
public:
    RowView(std::string name, std::string value) {
        name_ = std::make_shared<ui::Label>();
        name_->setText(std::move(name));
        name_->setFont(gfx::Font::system(14));
        name_->setTextColor(kMuted);
        value_ = std::make_shared<ui::Label>();
        value_->setText(std::move(value));
        value_->setFont(gfx::Font::system(14));
        value_->setTextColor(kInk);
        value_->setTextAlignment(gfx::TextAlignment::right);
        // Long values lose their middle so both ends stay readable in the one-line row.
        value_->setLineBreakMode(gfx::LineBreakMode::truncateMiddle);
        addSubview(name_);
        addSubview(value_);
    }
    gfx::Size sizeThatFits(gfx::Size size) const override { return {size.width, kRowHeight}; }
    void layoutSubviews() override {
        const auto b = bounds();
        // The name column has a fixed width of 72 points; the value takes the rest and is
        // right-aligned.
        name_->setFrame({0, 0, 72, b.height()});
        value_->setFrame({72, 0, b.width() - 72, b.height()});
    }

private:
    std::shared_ptr<ui::Label> name_;
    std::shared_ptr<ui::Label> value_;
};

}  // namespace

SheetView::SheetView() {
    setBackgroundColor(gfx::Color::white(0, 0.4));
    // The cover stretches with the window when the window's size changes.
    setAutoresizingMask(ui::AutoresizingMask::flexibleSize);
    panel_ = ui::View::create();
    panel_->setBackgroundColor(gfx::Color::white());
    panel_->setCornerRadius(12);
    panel_->setClipsToBounds(true);
    addSubview(panel_);
}

SheetView::~SheetView() = default;

void SheetView::setBlocks(std::vector<Block> blocks) {
    // The old views leave the panel first, so replacing the blocks leaves nothing stale behind.
    for (auto& block : blocks_) block.view->removeFromSuperview();
    blocks_ = std::move(blocks);
    for (auto& block : blocks_) panel_->addSubview(block.view);
    // At once: a sheet that changes its content while it shows has its buttons in place for the
    // next touch.
    layoutSubviews();
}

void SheetView::setButtons(std::vector<std::shared_ptr<ui::Button>> buttons) {
    for (auto& button : buttons_) button->removeFromSuperview();
    buttons_ = std::move(buttons);
    for (auto& button : buttons_) panel_->addSubview(button);
    layoutSubviews();
}

std::shared_ptr<ui::Button> SheetView::makeButton(std::string title, bool primary, std::function<void()> action) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::custom);
    button->setTitle(std::move(title));
    button->titleLabel()->setFont(gfx::Font::system(17));
    button->setCornerRadius(6);
    if (primary) {
        button->setBackgroundColor(accent);
        button->setTitleColor(gfx::Color::white());
    } else {
        button->setBackgroundColor(gfx::Color::white());
        button->setBorderWidth(1);
        button->setBorderColor(gfx::Color::white(0.8));
        button->setTitleColor(kInk);
    }
    // The control argument is dropped; the sheet's actions take no parameters.
    button->addAction(ui::ControlEvent::touchUpInside, [action = std::move(action)](ui::Control&) { action(); });
    return button;
}

std::shared_ptr<ui::Label> SheetView::makeLabel(std::string text, double size, gfx::Color color, bool bold,
                                                gfx::TextAlignment alignment) {
    auto label = std::make_shared<ui::Label>();
    label->setText(std::move(text));
    label->setFont(bold ? gfx::Font::boldSystem(size) : gfx::Font::system(size));
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    label->setNumberOfLines(0);
    label->setLineBreakMode(gfx::LineBreakMode::charWrap);
    return label;
}

std::shared_ptr<ui::View> SheetView::makeRow(std::string name, std::string value) {
    return std::make_shared<RowView>(std::move(name), std::move(value));
}

std::shared_ptr<ui::Label> SheetView::makeNote(std::string text) { return makeLabel(std::move(text), 12, kMuted); }

void SheetView::layoutSubviews() {
    const auto b = bounds();
    const double inner = b.width() - 2 * kPadding;
    double y = kPadding;
    for (auto& block : blocks_) {
        double h = block.height;
        // A height of 0 or less means the view's own height at the panel's inner width.
        if (h <= 0) h = block.view->sizeThatFits({inner, 0}).height;
        block.view->setFrame({kPadding, y, inner, h});
        y += h + kGap;
    }
    if (!buttons_.empty()) {
        y += kGap;
        const double count = static_cast<double>(buttons_.size());
        // Buttons share the inner width equally with 8-point gaps: at window width 375 the inner
        // width is 343, and two buttons are 167.5 each, the second starting at x 191.5.
        const double w = (inner - kGap * (count - 1)) / count;
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            buttons_[i]->setFrame({kPadding + static_cast<double>(i) * (w + kGap), y, w, buttonHeight});
        }
        y += buttonHeight;
    }
    y += kPadding;
    // The panel's lower corners sit below the window's edge, so only its top looks rounded.
    const gfx::Rect frame(0, b.height() - y, b.width(), y + 12);
    if (panel_->frame() != frame) panel_->setFrame(frame);
}

bool SheetView::showOver(const std::shared_ptr<ui::ViewController>& screen) {
    if (isShowing()) return false;
    std::shared_ptr<ui::Window> window;
    if (screen && screen->isViewLoaded()) window = screen->view()->window();
    if (!window) window = ui::Window::keyWindow();
    if (!window) {
        fnd::log("kit sheet: there is no window to show it in");
        return false;
    }
    setFrame(window->bounds());
    // Added and laid out without animation, with the panel moved just below the window's bottom
    // edge, so the only animated change is the slide up.
    ui::Animation::performWithoutAnimation([&] {
        window->addSubview(sharedAs<ui::View>());
        layoutSubviews();
        panel_->setY(bounds().height());
    });
    auto panel = panel_;
    // The same top that layoutSubviews() gives the panel: window height minus panel height plus
    // the 12 points that hang below.
    const double restingY = bounds().height() - panel->height() + 12;
    ui::View::animate(slideDuration, [&] { panel->setY(restingY); });
    return true;
}

void SheetView::close() {
    // Keeps the sheet alive while it detaches itself, even if the window held the last reference.
    auto keep = sharedAs<SheetView>();
    removeFromSuperview();
}

}  // namespace kitviews
