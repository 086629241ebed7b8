#pragma once
// The early form of the friends'-help payment view: the heading "助力支付", a fixed sample quota,
// an empty selection button and the caption "助力支付金额". The rest of its members (stepper, amount
// rows, rules) are declared and never built; they stay empty.

#include "platform/ui/View.h"

#include <memory>

namespace ui {
class Button;
class Label;
class TextField;
}  // namespace ui

namespace zt {

class GoPayView : public ui::View {
public:
    static constexpr const char* quotaText = "账户额度:¥52000";

    explicit GoPayView(const gfx::Rect& frame = {});

    const std::shared_ptr<ui::Label>& helpTitleLabel();
    const std::shared_ptr<ui::Label>& moneyLabel();
    const std::shared_ptr<ui::Button>& selectBtn();
    const std::shared_ptr<ui::Label>& helpMoneyLabel();

    // Never built.
    std::shared_ptr<ui::Button> addBtn;
    std::shared_ptr<ui::Button> lowBtn;
    std::shared_ptr<ui::TextField> copesTextField;
    std::shared_ptr<ui::Label> everyMoneyLabel;
    std::shared_ptr<ui::Label> moneyTypeTitleLabel;
    std::shared_ptr<ui::Label> moneyTypeLabel;
    std::shared_ptr<ui::Label> oneRuleLabel;
    std::shared_ptr<ui::Label> andLabel;
    std::shared_ptr<ui::Label> twoRuleLabel;
    std::shared_ptr<ui::View> oneLineView;
    std::shared_ptr<ui::View> twoLineView;
    std::shared_ptr<ui::Button> selectTheRuleBtn;

    // Builds the four members and adds them (the empty addBtn is skipped, as adding nothing).
    void initView();

private:
    std::shared_ptr<ui::Label> helpTitleLabel_;
    std::shared_ptr<ui::Label> moneyLabel_;
    std::shared_ptr<ui::Button> selectBtn_;
    std::shared_ptr<ui::Label> helpMoneyLabel_;
};

}  // namespace zt
