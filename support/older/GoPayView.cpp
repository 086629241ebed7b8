/*
 * Lays out the older help-payment panel. Each child is made on first use by its getter with the
 * screen's layout scale, and initView adds them in order. addBtn is added only if something has
 * set it.
 */
#include "support/older/GoPayView.h"

#include "app/ScreenLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace zt {

GoPayView::GoPayView(const gfx::Rect& frame) : ui::View(frame) {}

void GoPayView::initView() {
    addSubview(helpTitleLabel());
    addSubview(moneyLabel());
    addSubview(selectBtn());
    addSubview(helpMoneyLabel());
    if (addBtn) addSubview(addBtn);
}

const std::shared_ptr<ui::Label>& GoPayView::helpTitleLabel() {
    if (!helpTitleLabel_) {
        const auto s = screenlayout::scale();
        // The 20 by 20 frame is only a start; sizeToFit then sizes it to the text at 18 points.
        helpTitleLabel_ = ui::View::create<ui::Label>(gfx::Rect{24 * s.x, 34 * s.y, 20, 20});
        helpTitleLabel_->setText("助力支付");
        helpTitleLabel_->setFont(gfx::Font::system(18));
        helpTitleLabel_->sizeToFit();
    }
    return helpTitleLabel_;
}

const std::shared_ptr<ui::Label>& GoPayView::moneyLabel() {
    if (!moneyLabel_) {
        const auto s = screenlayout::scale();
        const auto title = helpTitleLabel()->frame();
        // Placed after the title with a scaled 16-point gap, bottom aligned with the title's.
        // Calling helpTitleLabel() makes the title first if needed. With scale x at 1 and a title
        // ending at x 100, the label starts at 116.
        moneyLabel_ = ui::View::create<ui::Label>(gfx::Rect{title.maxX() + 16 * s.x, title.maxY() - 20, 164 * s.x, 20});
        moneyLabel_->setText(quotaText);
        moneyLabel_->setTextColor(gfx::Color::rgb(255, 0, 0));
    }
    return moneyLabel_;
}

const std::shared_ptr<ui::Button>& GoPayView::selectBtn() {
    if (!selectBtn_) {
        const auto s = screenlayout::scale();
        selectBtn_ = ui::View::create<ui::Button>(
            gfx::Rect{screenlayout::screen().width - 16 * s.x, moneyLabel()->frame().origin.y, 20, 20});
    }
    return selectBtn_;
}

const std::shared_ptr<ui::Label>& GoPayView::helpMoneyLabel() {
    if (!helpMoneyLabel_) {
        const auto s = screenlayout::scale();
        // Uses a fixed design position of its own, not one relative to the labels above it.
        helpMoneyLabel_ = ui::View::create<ui::Label>(gfx::Rect{24 * s.x, 31 * s.y, 20, 20});
        helpMoneyLabel_->setText("助力支付金额");
        helpMoneyLabel_->setTextColor(gfx::Color::rgb(137, 137, 137));
        helpMoneyLabel_->setFont(gfx::Font::system(15));
        helpMoneyLabel_->sizeToFit();
    }
    return helpMoneyLabel_;
}

}  // namespace zt
