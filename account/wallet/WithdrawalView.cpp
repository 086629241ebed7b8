/*
 * Builds the withdrawal screen lazily. Each accessor creates its child on first read and places it
 * from the frames of the children above it, calling those accessors first. initView runs the chain
 * through drawalMoneyBtn, then fits the white card to end 10 below the hint and moves the note and
 * the button under it. The amount field's editingChanged runs the live check, which sets over_;
 * setSending sets sending_; both feed updateButton. Taps on the button and on the bank row go to
 * the weakly held delegate and do nothing once it is gone.
 */
#include "account/wallet/WithdrawalView.h"

#include "account/mine/MineLayout.h"
#include "account/wallet/WithdrawalCheck.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/WeakCall.h"

#include <algorithm>

namespace zt {

WithdrawalView::WithdrawalView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::rgb(235, 236, 241));
}

WithdrawalView::~WithdrawalView() = default;

std::shared_ptr<ui::Label> WithdrawalView::label(const gfx::Rect& frame, std::string text, const gfx::Font& font) {
    auto l = ui::View::create<ui::Label>(frame);
    l->setText(std::move(text));
    l->setFont(font);
    return l;
}

void WithdrawalView::initView() {
    const auto s = minelayout::scale();
    // This builds every child in dependency order before any frame below is read.
    drawalMoneyBtn();
    auto back = backView()->frame();
    // At scale 1: the card is at y 10, the hint spans 161 to 183, and the card becomes 193 high,
    // so it ends at 203.
    back.size.height = showMoney()->frame().maxY() + 10 * s.y;
    backView()->setFrame(back);
    auto under = explain()->frame();
    under.origin.y = back.maxY() + 10 * s.y;
    // At scale 1 the note moves to y 213.
    explain()->setFrame(under);
    auto button = drawalMoneyBtn()->frame();
    button.origin.y = back.maxY() + 30 * s.y;
    // At scale 1 the button moves to y 233, which replaces its first position taken from the note.
    drawalMoneyBtn()->setFrame(button);
}

const std::shared_ptr<ui::View>& WithdrawalView::backView() {
    if (!backView_) {
        const auto s = minelayout::scale();
        // The card is inset 15 on each side; at scale 1 it is 290 wide.
        backView_ = ui::View::create(gfx::Rect{15 * s.x, 10 * s.y, minelayout::screen().width - 30 * s.x, 180 * s.y});
        backView_->setBackgroundColor(gfx::Color::white());
        backView_->setCornerRadius(10 * s.x);
        // Clipping keeps the rows inside the rounded corners.
        backView_->setClipsToBounds(true);
        addSubview(backView_);
    }
    return backView_;
}

const std::shared_ptr<ui::Label>& WithdrawalView::bankTitle() {
    if (!bankTitle_) {
        const auto s = minelayout::scale();
        bankTitle_ = label({20 * s.x, 10 * s.y, 80 * s.x, 25 * s.y}, "到账银行卡", gfx::Font::system(16 * s.x));
        backView()->addSubview(bankTitle_);
    }
    return bankTitle_;
}

const std::shared_ptr<ui::Button>& WithdrawalView::bankBtn() {
    if (!bankBtn_) {
        const auto s = minelayout::scale();
        // The bank row starts 5 to the right of the title and runs to the card's right edge; at
        // scale 1 it is at x 105 and 185 wide.
        const double x = bankTitle()->frame().maxX() + 5 * s.x;
        bankBtn_ = std::make_shared<ui::Button>(ui::ButtonType::system,
                                                gfx::Rect{x, 10 * s.y, backView()->frame().size.width - x, 25 * s.y});
        bankBtn_->titleLabel()->setFont(gfx::Font::system(16 * s.x));
        // The title is read from the logged-in user here, and setModel reads it again.
        bankBtn_->setTitle(WithdrawalCheck::bankRow(Session::user()), ui::ControlState::normal);
        std::weak_ptr<WithdrawalView> weak = sharedAs<WithdrawalView>();
        // The action holds the view only weakly, so the button does not keep the view alive.
        bankBtn_->addAction(ui::ControlEvent::touchUpInside, fnd::weakCall(weak, &WithdrawalView::chooseBankClick));
        backView()->addSubview(bankBtn_);
    }
    return bankBtn_;
}

const std::shared_ptr<ui::Label>& WithdrawalView::moneyTitle() {
    if (!moneyTitle_) {
        const auto s = minelayout::scale();
        // The bank row is built first, so it exists before the rows placed below it.
        bankBtn();
        moneyTitle_ = label({20 * s.x, bankTitle()->frame().maxY() + 20 * s.y, minelayout::screen().width - 40 * s.x, 25 * s.y},
                            "提现金额", gfx::Font::system(16 * s.x));
        backView()->addSubview(moneyTitle_);
    }
    return moneyTitle_;
}

const std::shared_ptr<ui::Label>& WithdrawalView::moneyTag() {
    if (!moneyTag_) {
        const auto s = minelayout::scale();
        // The tag's height and font are fixed and do not scale.
        moneyTag_ = label({20 * s.x, moneyTitle()->frame().maxY() + 20 * s.y, 20 * s.y, 30}, "¥", gfx::Font::boldSystem(20));
        backView()->addSubview(moneyTag_);
    }
    return moneyTag_;
}

const std::shared_ptr<CustomFrameTextField>& WithdrawalView::moneyInput() {
    if (!moneyInput_) {
        const auto s = minelayout::scale();
        const double x = moneyTag()->frame().maxX() + 5 * s.x;
        moneyInput_ = ui::View::create<CustomFrameTextField>(
            gfx::Rect{x, moneyTitle()->frame().maxY() + 10 * s.y, backView()->frame().size.width - x, 50 * s.y});
        moneyInput_->setKeyboardType(ui::KeyboardType::decimalPad);
        // The view itself is the field's delegate through its ui::TextFieldDelegate base.
        moneyInput_->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(sharedAs<WithdrawalView>()));
        moneyInput_->setAccessibilityLabel("提现金额");
        std::weak_ptr<WithdrawalView> weak = sharedAs<WithdrawalView>();
        moneyInput_->addAction(ui::ControlEvent::editingChanged,
                               fnd::weakCall(weak, &WithdrawalView::textFieldChanged));
        backView()->addSubview(moneyInput_);
    }
    return moneyInput_;
}

const std::shared_ptr<ui::Label>& WithdrawalView::line() {
    if (!line_) {
        const auto s = minelayout::scale();
        // An empty 1-point label with a grey background draws the divider under the field.
        line_ = label({20 * s.x, moneyInput()->frame().maxY() + 10 * s.y, backView()->frame().size.width - 40 * s.x, 1}, "",
                      gfx::Font::system(1));
        line_->setBackgroundColor(gfx::Color::lightGray());
        backView()->addSubview(line_);
    }
    return line_;
}

// The hint and the note are given room for their fonts: the design's heights would cut the text.
const std::shared_ptr<ui::Label>& WithdrawalView::showMoney() {
    if (!showMoney_) {
        const auto s = minelayout::scale();
        // Until setModel runs, the hint shows deliveredHint with no record, that is "¥0". Its
        // height is at least 22.
        showMoney_ = label({20 * s.x, line()->frame().maxY() + 10 * s.y, backView()->frame().size.width - 40 * s.x, std::max(15 * s.y, 22.0)},
                           WithdrawalCheck::deliveredHint(std::nullopt), gfx::Font::system(17));
        showMoney_->setTextColor(hintColor);
        backView()->addSubview(showMoney_);
    }
    return showMoney_;
}

const std::shared_ptr<ui::Label>& WithdrawalView::explain() {
    if (!explain_) {
        const auto s = minelayout::scale();
        // The note spans the full width and is placed from the card's current frame; initView
        // moves it once the card has been resized.
        explain_ = label({0, backView()->frame().maxY() + 10 * s.y, minelayout::screen().width, std::max(10 * s.y, 16.0)}, "24小时之内到账",
                         gfx::Font::system(13 * s.x));
        explain_->setTextColor(hintColor);
        explain_->setTextAlignment(gfx::TextAlignment::center);
        addSubview(explain_);
    }
    return explain_;
}

const std::shared_ptr<ui::Button>& WithdrawalView::drawalMoneyBtn() {
    if (!drawalMoneyBtn_) {
        const auto s = minelayout::scale();
        // This builds the card's rows down to the hint before the note and the button are placed.
        showMoney();
        drawalMoneyBtn_ = ui::View::create<ui::Button>(gfx::Rect{
            15 * s.x, explain()->frame().origin.y + 20 * s.y, minelayout::screen().width - 30 * s.x, 40 * s.y});
        drawalMoneyBtn_->setBackgroundColor(minelayout::accent);
        drawalMoneyBtn_->setTitle("提现", ui::ControlState::normal);
        // When the button is disabled, its title dims to white at 60%.
        drawalMoneyBtn_->setTitleColor(gfx::Color::white(0.6), ui::ControlState::disabled);
        drawalMoneyBtn_->setCornerRadius(15 * s.x);
        drawalMoneyBtn_->setClipsToBounds(true);
        std::weak_ptr<WithdrawalView> weak = sharedAs<WithdrawalView>();
        drawalMoneyBtn_->addAction(ui::ControlEvent::touchUpInside, fnd::weakCall(weak, &WithdrawalView::drawalClick));
        addSubview(drawalMoneyBtn_);
    }
    return drawalMoneyBtn_;
}

void WithdrawalView::setModel(std::optional<MyAccountModel> model) {
    model_ = std::move(model);
    // The bank row is read again from the logged-in user each time a record is set.
    bankBtn()->setTitle(WithdrawalCheck::bankRow(Session::user()), ui::ControlState::normal);
    // Before any edit, the hint shows the gateway's text as delivered; after an edit, it shows the
    // formatted remainder.
    showMoney()->setText(WithdrawalCheck::deliveredHint(model_));
}

void WithdrawalView::textFieldChanged() {
    const std::string& typed = moneyInput()->text();
    fnd::log("withdrawal amount {}", WithdrawalCheck::leadingAmount(typed).format());
    // The check uses the stored record, so a missing record means 0 is available and any positive
    // amount is over.
    const auto check = WithdrawalCheck::live(typed, model_);
    over_ = check.over;
    showMoney()->setText(check.hint);
    // The hint turns red when over and returns to grey otherwise.
    showMoney()->setTextColor(check.over ? gfx::Color::red() : hintColor);
    updateButton();
}

void WithdrawalView::setSending(bool sending) {
    sending_ = sending;
    updateButton();
}

// The button is enabled only when the amount is not over and nothing is being sent.
void WithdrawalView::updateButton() { drawalMoneyBtn()->setEnabled(!over_ && !sending_); }

void WithdrawalView::chooseBankClick() {
    if (auto owner = delegate.lock()) owner->chooseBankList();
}

void WithdrawalView::drawalClick() {
    // The raw field text is passed on, and all checking happens in the delegate.
    if (auto owner = delegate.lock()) owner->drawalMoney(moneyInput()->text());
}

void WithdrawalView::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    // A touch outside the field ends editing, which dismisses the keyboard.
    endEditing(true);
    ui::View::touchesBegan(touches, event);
}

}  // namespace zt
