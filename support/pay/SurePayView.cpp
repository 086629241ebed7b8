/*
 * Builds the payment view lazily: each getter makes its child on first call and adds it to its
 * parent. Getters read the getters of the views they are placed against, so one read builds the
 * whole chain above it. Taps lock goPayCtr, change the controller's HelpCredit and then redraw
 * through showCredit and bankMoneyFix. As the field's delegate, the view filters typed characters
 * and settles the count when editing ends.
 */
#include "support/pay/SurePayView.h"

#include "app/ZQViewController.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/Screen.h"
#include "support/GoPayViewController.h"
#include "support/SupportLayout.h"
#include "support/pay/HelpCredit.h"

namespace zt {

namespace {

using supportlayout::designRect;

// This is the main screen's width, not this view's frame; the panels span the full screen.
double screenWidth() { return ui::Screen::main().size().width; }

}  // namespace

SurePayView::SurePayView(const gfx::Rect& frame) : ui::View(frame) { setBackgroundColor(gfx::Color::white()); }

// Makes a new label each call; the caller adds it to a parent.
std::shared_ptr<ui::Label> SurePayView::label(const gfx::Rect& frame, std::string text, double size, gfx::Color color) {
    auto l = ui::View::create<ui::Label>(frame);
    l->setText(std::move(text));
    l->setFont(gfx::Font::system(size));
    l->setTextColor(color);
    return l;
}

// Each button holds this view weakly, so buttons owned by the view do not keep it alive. A tap
// after the view is gone does nothing.
std::shared_ptr<ui::Button> SurePayView::button(const gfx::Rect& frame, void (SurePayView::*action)()) {
    auto b = ui::View::create<ui::Button>(frame);
    std::weak_ptr<SurePayView> weak = sharedAs<SurePayView>();
    b->addAction(ui::ControlEvent::touchUpInside, [weak, action](ui::Control&) {
        if (auto self = weak.lock()) ((*self).*action)();
    });
    return b;
}

// The top panel, 135 design points high, scaled.
const std::shared_ptr<ui::View>& SurePayView::oneView() {
    if (!oneView_) {
        oneView_ = ui::View::create(gfx::Rect{0, 0, screenWidth(), 135 * supportlayout::scale().y});
        oneView_->setBackgroundColor(gfx::Color::white());
        addSubview(oneView_);
    }
    return oneView_;
}

const std::shared_ptr<ui::Label>& SurePayView::zhulilabel() {
    if (!zhulilabel_) {
        zhulilabel_ = label(designRect(24, 34, 60, 18), "助力账户", 15, supportlayout::darkGrey);
        oneView()->addSubview(zhulilabel_);
    }
    return zhulilabel_;
}

// The quota label starts 16 scaled points after the title and leaves 36 on the right for the
// toggle. For example, on a 320-point screen at scale 1 with the title ending at 84, x is 100 and
// the width 184.
const std::shared_ptr<ui::Label>& SurePayView::zhulimoney() {
    if (!zhulimoney_) {
        const auto s = supportlayout::scale();
        const auto title = zhulilabel()->frame();
        const double x = title.maxX() + 16 * s.x;
        zhulimoney_ = label({x, title.origin.y, screenWidth() - x - 36 * s.x, 18 * s.y}, "额度：¥0", 15, gfx::Color::rgb(255, 0, 0));
        oneView()->addSubview(zhulimoney_);
    }
    return zhulimoney_;
}

const std::shared_ptr<ui::Button>& SurePayView::sureBtn() {
    if (!sureBtn_) {
        const auto s = supportlayout::scale();
        const auto quota = zhulimoney()->frame();
        // The y here is only provisional; setCenterY below lines the toggle up with the quota
        // label.
        sureBtn_ = button({quota.maxX(), 27 * s.y, 25 * s.x, 25 * s.y}, &SurePayView::sureZhuliClick);
        sureBtn_->setBackgroundImage(gfx::Assets::named("注册未对勾"), ui::ControlState::normal);
        sureBtn_->setBackgroundImage(gfx::Assets::named("注册对勾"), ui::ControlState::selected);
        sureBtn_->setAccessibilityLabel("使用助力额度");
        sureBtn_->setCenterY(quota.midY());
        oneView()->addSubview(sureBtn_);
    }
    return sureBtn_;
}

const std::shared_ptr<ui::Label>& SurePayView::zhulizhifulabel() {
    if (!zhulizhifulabel_) {
        const auto s = supportlayout::scale();
        zhulizhifulabel_ =
            label({24 * s.x, zhulilabel()->frame().maxY() + 31 * s.y, 60 * s.x, 18 * s.y}, "助力支付", 15, supportlayout::grey);
        oneView()->addSubview(zhulizhifulabel_);
    }
    return zhulizhifulabel_;
}

// This is the plus button. It stays disabled until the credit is on.
const std::shared_ptr<ui::Button>& SurePayView::leftBtn() {
    if (!leftBtn_) {
        const auto s = supportlayout::scale();
        leftBtn_ = button({zhulizhifulabel()->frame().maxX() + 16 * s.x, zhulilabel()->frame().maxY() + 28 * s.y,
                           24 * s.x, 24 * s.y},
                          &SurePayView::addClick);
        leftBtn_->setImage(gfx::Assets::named("加号"));
        leftBtn_->setAccessibilityLabel("加一份助力");
        leftBtn_->setEnabled(false);
        oneView()->addSubview(leftBtn_);
    }
    return leftBtn_;
}

const std::shared_ptr<ui::TextField>& SurePayView::inputText() {
    if (!inputText_) {
        const auto s = supportlayout::scale();
        const auto plus = leftBtn()->frame();
        // The gaps beside the field are 5 plain points, not scaled.
        inputText_ = ui::View::create<ui::TextField>(gfx::Rect{plus.maxX() + 5, plus.origin.y, 58 * s.x, 24 * s.y});
        inputText_->setBorderStyle(ui::TextBorderStyle::line);
        inputText_->setCornerRadius(5);
        inputText_->setClipsToBounds(true);
        inputText_->setTextAlignment(gfx::TextAlignment::center);
        // Whole shares only: digits, nothing else.
        inputText_->setKeyboardType(ui::KeyboardType::numberPad);
        // The field starts at "0" and disabled, to match a credit that is off.
        inputText_->setText("0");
        inputText_->setEnabled(false);
        // This view is the delegate, so typing is filtered and the end of editing settles the
        // count.
        inputText_->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(sharedAs<SurePayView>()));
        oneView()->addSubview(inputText_);
    }
    return inputText_;
}

// This is the minus button, placed 5 points after the field.
const std::shared_ptr<ui::Button>& SurePayView::rightBtn() {
    if (!rightBtn_) {
        const auto s = supportlayout::scale();
        const auto field = inputText()->frame();
        rightBtn_ = button({field.maxX() + 5, field.origin.y, 24 * s.x, 24 * s.y}, &SurePayView::minClick);
        rightBtn_->setImage(gfx::Assets::named("减号"));
        rightBtn_->setAccessibilityLabel("减一份助力");
        rightBtn_->setEnabled(false);
        oneView()->addSubview(rightBtn_);
    }
    return rightBtn_;
}

const std::shared_ptr<ui::Label>& SurePayView::zhulidanwei() {
    if (!zhulidanwei_) {
        const auto s = supportlayout::scale();
        const auto minus = rightBtn()->frame();
        const double x = minus.maxX() + 10 * s.x;
        // The width runs to the screen edge.
        zhulidanwei_ = label({x, minus.origin.y, screenWidth() - x, 24 * s.y}, "X 0¥", 17, supportlayout::grey);
        oneView()->addSubview(zhulidanwei_);
    }
    return zhulidanwei_;
}

const std::shared_ptr<ui::View>& SurePayView::lineone() {
    if (!lineone_) {
        // A 10-point scaled separator directly under the top panel.
        lineone_ = ui::View::create(gfx::Rect{0, oneView()->frame().maxY(), screenWidth(), 10 * supportlayout::scale().y});
        lineone_->setBackgroundColor(supportlayout::separator);
        addSubview(lineone_);
    }
    return lineone_;
}

const std::shared_ptr<ui::View>& SurePayView::twoView() {
    if (!twoView_) {
        // The bank-card panel starts under the first separator.
        twoView_ = ui::View::create(gfx::Rect{0, lineone()->frame().maxY(), screenWidth(), 103 * supportlayout::scale().y});
        twoView_->setBackgroundColor(gfx::Color::white());
        addSubview(twoView_);
    }
    return twoView_;
}

const std::shared_ptr<ui::Label>& SurePayView::bankLabel() {
    if (!bankLabel_) {
        const auto s = supportlayout::scale();
        bankLabel_ = label({24 * s.x, 25 * s.y, screenWidth() - 24 * s.x, 20 * s.y}, "银行卡支付", 16, supportlayout::darkGrey);
        twoView()->addSubview(bankLabel_);
    }
    return bankLabel_;
}

const std::shared_ptr<ui::Label>& SurePayView::bankMonedy() {
    if (!bankMonedy_) {
        const auto s = supportlayout::scale();
        bankMonedy_ = label({24 * s.x, bankLabel()->frame().maxY() + 15 * s.y, screenWidth() - 24 * s.x, 20 * s.y},
                            "支付金额：0¥", 15, supportlayout::grey);
        twoView()->addSubview(bankMonedy_);
    }
    return bankMonedy_;
}

const std::shared_ptr<ui::View>& SurePayView::linetwo() {
    if (!linetwo_) {
        linetwo_ = ui::View::create(gfx::Rect{0, twoView()->frame().maxY(), screenWidth(), 10 * supportlayout::scale().y});
        linetwo_->setBackgroundColor(supportlayout::separator);
        addSubview(linetwo_);
    }
    return linetwo_;
}

const std::shared_ptr<ui::Button>& SurePayView::agreeBtn() {
    if (!agreeBtn_) {
        const auto s = supportlayout::scale();
        // The check box sits 68 scaled points below the second separator. Its y is shared by the
        // whole rules row.
        agreeBtn_ = button({20 * s.x, linetwo()->frame().maxY() + 68 * s.y, 20 * s.x, 20 * s.y}, &SurePayView::agreeClick);
        agreeBtn_->setBackgroundImage(gfx::Assets::named("注册未对勾"), ui::ControlState::normal);
        agreeBtn_->setBackgroundImage(gfx::Assets::named("注册对勾"), ui::ControlState::selected);
        agreeBtn_->setAccessibilityLabel("接受规则");
        addSubview(agreeBtn_);
    }
    return agreeBtn_;
}

const std::shared_ptr<ui::Label>& SurePayView::agreeLabel() {
    if (!agreeLabel_) {
        const auto s = supportlayout::scale();
        const auto box = agreeBtn()->frame();
        agreeLabel_ = label({box.maxX() + 8 * s.x, box.origin.y, 50 * s.x, 20 * s.y}, "我接受", 14, supportlayout::grey);
        agreeLabel_->setTextAlignment(gfx::TextAlignment::center);
        addSubview(agreeLabel_);
    }
    return agreeLabel_;
}

const std::shared_ptr<ui::Button>& SurePayView::zhuliRuleBtn() {
    if (!zhuliRuleBtn_) {
        const auto s = supportlayout::scale();
        const auto left = agreeLabel()->frame();
        // Each item of the rules row starts at the previous item's maxX.
        zhuliRuleBtn_ = button({left.maxX(), agreeBtn()->frame().origin.y, 100 * s.x, 20 * s.y}, &SurePayView::zhuliRuleClick);
        zhuliRuleBtn_->setTitle("亲友助力规则");
        zhuliRuleBtn_->titleLabel()->setFont(gfx::Font::system(15));
        zhuliRuleBtn_->setTitleColor(supportlayout::accent);
        addSubview(zhuliRuleBtn_);
    }
    return zhuliRuleBtn_;
}

const std::shared_ptr<ui::Label>& SurePayView::andLabel() {
    if (!andLabel_) {
        const auto s = supportlayout::scale();
        andLabel_ = label({zhuliRuleBtn()->frame().maxX(), agreeBtn()->frame().origin.y, 15 * s.x, 20 * s.y}, "及", 14,
                          supportlayout::grey);
        andLabel_->setTextAlignment(gfx::TextAlignment::center);
        addSubview(andLabel_);
    }
    return andLabel_;
}

const std::shared_ptr<ui::Button>& SurePayView::jiaoyiRuleBtn() {
    if (!jiaoyiRuleBtn_) {
        const auto s = supportlayout::scale();
        jiaoyiRuleBtn_ =
            button({andLabel()->frame().maxX(), agreeBtn()->frame().origin.y, 100 * s.x, 20 * s.y}, &SurePayView::jiaoyiRuleClick);
        jiaoyiRuleBtn_->setTitle("商品交易规则");
        jiaoyiRuleBtn_->titleLabel()->setFont(gfx::Font::system(15));
        jiaoyiRuleBtn_->setTitleColor(supportlayout::accent);
        addSubview(jiaoyiRuleBtn_);
    }
    return jiaoyiRuleBtn_;
}

const std::shared_ptr<ui::Button>& SurePayView::surePayBtn() {
    if (!surePayBtn_) {
        const auto s = supportlayout::scale();
        const double width = 258 * s.x;
        // Centred horizontally: at scale 1 on a 320-point screen, x is (320 - 258) / 2 = 31.
        surePayBtn_ = button({(screenWidth() - width) / 2, agreeBtn()->frame().maxY() + 21 * s.y, width, 38 * s.y},
                             &SurePayView::payClick);
        surePayBtn_->setTitle("确认支付");
        surePayBtn_->setTitleColor(supportlayout::buttonTitle);
        surePayBtn_->setBackgroundColor(supportlayout::accent);
        surePayBtn_->setCornerRadius(15);
        surePayBtn_->setClipsToBounds(true);
        addSubview(surePayBtn_);
    }
    return surePayBtn_;
}

// Through the getter chains these seven calls reach every child. For example, bankMonedy builds
// bankLabel, twoView, lineone and oneView. Children are added in the order they are made.
void SurePayView::buildChildren() {
    zhulilabel();
    sureBtn();
    zhulidanwei();
    bankMonedy();
    linetwo();
    jiaoyiRuleBtn();
    surePayBtn();
}

// The field and both stepper buttons are enabled only while the credit is on.
void SurePayView::showCredit(const HelpCredit& credit) {
    sureBtn()->setSelected(credit.isOn());
    inputText()->setText(credit.text());
    inputText()->setEnabled(credit.isOn());
    leftBtn()->setEnabled(credit.isOn());
    rightBtn()->setEnabled(credit.isOn());
}

// pay() is never below zero, so the label never shows a negative amount.
void SurePayView::bankMoneyFix(const HelpCredit& credit) { bankMonedy()->setText("支付金额：" + credit.pay().format()); }

// The taps call this first, so editing ends before they change the count.
void SurePayView::finishEditing() {
    if (inputText_ && inputText_->isEditing()) inputText_->resignFirstResponder();
}

void SurePayView::sureZhuliClick() {
    finishEditing();
    auto controller = goPayCtr.lock();
    if (!controller) return;
    HelpCredit& credit = controller->credit();
    // A refusal changes nothing on screen and only shows a toast.
    if (credit.toggle() == HelpCredit::Toggle::refused) {
        ZQViewController::toastOnKeyWindow(HelpCredit::notEnoughText);
        return;
    }
    showCredit(credit);
    bankMoneyFix(credit);
}

void SurePayView::addClick() {
    finishEditing();
    auto controller = goPayCtr.lock();
    // Taps are ignored while the credit is off.
    if (!controller || !controller->credit().isOn()) return;
    HelpCredit& credit = controller->credit();
    // At the maximum, plus() returns false. For example, with a maximum of 2 and a count of 2, the
    // text stays "2" and the toast names 2.
    if (!credit.plus()) ZQViewController::toastOnKeyWindow(HelpCredit::overLimitText(credit.maximum()));
    showCredit(credit);
    bankMoneyFix(credit);
}

void SurePayView::minClick() {
    finishEditing();
    auto controller = goPayCtr.lock();
    if (!controller || !controller->credit().isOn()) return;
    HelpCredit& credit = controller->credit();
    // The redraw is skipped when minus() left the text as it was, such as at a count of 1.
    const std::string before = credit.text();
    credit.minus();
    if (credit.text() == before) return;
    showCredit(credit);
    bankMoneyFix(credit);
}

void SurePayView::agreeClick() {
    auto controller = goPayCtr.lock();
    if (!controller) return;
    // The agreement lives in the button's selected state; the controller gets a copy on each tap.
    agreeBtn()->setSelected(!agreeBtn()->isSelected());
    controller->ifagreeRule = agreeBtn()->isSelected();
}

void SurePayView::payClick() {
    if (auto controller = goPayCtr.lock()) controller->payClick();
}

void SurePayView::textFieldDidEndEditing(ui::TextField& field) {
    // Only the credit field is handled.
    if (&field != inputText_.get()) return;
    auto controller = goPayCtr.lock();
    if (!controller) return;
    HelpCredit& credit = controller->credit();
    // The typed text goes into the credit before it is settled. For example, "9" with a maximum of
    // 4 becomes "4" and shows a toast.
    credit.setText(field.text());
    if (!credit.finishEditing()) ZQViewController::toastOnKeyWindow(HelpCredit::overLimitText(credit.maximum()));
    showCredit(credit);
    bankMoneyFix(credit);
}

bool SurePayView::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField&, ui::TextRange,
                                                                         const std::string& replacement) {
    // A replacement containing any non-digit is rejected as a whole, for example a pasted "1.5".
    for (const char c : replacement) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

void SurePayView::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    // A touch anywhere on the view ends editing before the base class handles it.
    finishEditing();
    ui::View::touchesBegan(touches, event);
}

}  // namespace zt
