#pragma once
// The payment screen's view: the help-credit panel (quota, toggle, credit stepper, credit per
// share), the bank-card panel (the amount paid by card), the rules check box with the two rule
// buttons, and "确认支付". Children are made by their getters on first read; the layout is the 320 x
// 568 design scaled, the small gaps plain points.
//
// The view forwards every tap to its screen (goPayCtr), which owns the figures and the payment,
// and shows what the screen tells it. The credit field takes digits only.

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <memory>
#include <string>

namespace zt {

class GoPayViewController;
class HelpCredit;

class SurePayView : public ui::View, public ui::TextFieldDelegate {
public:
    explicit SurePayView(const gfx::Rect& frame);

    std::weak_ptr<GoPayViewController> goPayCtr;

    const std::shared_ptr<ui::View>& oneView();
    const std::shared_ptr<ui::Label>& zhulilabel();
    const std::shared_ptr<ui::Label>& zhulimoney();
    const std::shared_ptr<ui::Button>& sureBtn();
    const std::shared_ptr<ui::Label>& zhulizhifulabel();
    const std::shared_ptr<ui::Button>& leftBtn();
    const std::shared_ptr<ui::TextField>& inputText();
    const std::shared_ptr<ui::Button>& rightBtn();
    const std::shared_ptr<ui::Label>& zhulidanwei();
    const std::shared_ptr<ui::View>& lineone();
    const std::shared_ptr<ui::View>& twoView();
    const std::shared_ptr<ui::Label>& bankLabel();
    const std::shared_ptr<ui::Label>& bankMonedy();
    const std::shared_ptr<ui::View>& linetwo();
    const std::shared_ptr<ui::Button>& agreeBtn();
    const std::shared_ptr<ui::Label>& agreeLabel();
    const std::shared_ptr<ui::Button>& zhuliRuleBtn();
    const std::shared_ptr<ui::Label>& andLabel();
    const std::shared_ptr<ui::Button>& jiaoyiRuleBtn();
    const std::shared_ptr<ui::Button>& surePayBtn();

    // Reads every child in order, so that the layout is built.
    void buildChildren();
    // The toggle, the credit field and the stepper as the figures stand.
    void showCredit(const HelpCredit& credit);
    // "支付金额：%.2f" of the bank-card rest.
    void bankMoneyFix(const HelpCredit& credit);
    // Ends the editing of the credit field, which corrects the count.
    void finishEditing();

    void sureZhuliClick();
    void addClick();
    void minClick();
    void agreeClick();
    void zhuliRuleClick() {}
    void jiaoyiRuleClick() {}
    void payClick();

    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& field, ui::TextRange range,
                                                                const std::string& replacement) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    std::shared_ptr<ui::Label> label(const gfx::Rect& frame, std::string text, double size, gfx::Color color);
    std::shared_ptr<ui::Button> button(const gfx::Rect& frame, void (SurePayView::*action)());

    std::shared_ptr<ui::View> oneView_, lineone_, twoView_, linetwo_;
    std::shared_ptr<ui::Label> zhulilabel_, zhulimoney_, zhulizhifulabel_, zhulidanwei_, bankLabel_, bankMonedy_,
        agreeLabel_, andLabel_;
    std::shared_ptr<ui::Button> sureBtn_, leftBtn_, rightBtn_, agreeBtn_, zhuliRuleBtn_, jiaoyiRuleBtn_, surePayBtn_;
    std::shared_ptr<ui::TextField> inputText_;
};

}  // namespace zt
