#pragma once
// The account summary's view: the profile header, the assets and the help credit side by side,
// the withdrawable amount and the income in rows, and "提现". Each amount shows "¥" and the text
// the gateway sent, or "¥0" while it has none. Children are made on first read; the layout is the
// 320 x 568 design scaled.

#include "account/mine/UserHeadView.h"
#include "net/MyAccountModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <memory>
#include <string>

namespace zt {

class MyUserAccountViewController;

class MyUserAccountView : public ui::View {
public:
    static constexpr gfx::Color textColor = gfx::Color::rgb(113, 110, 115);

    explicit MyUserAccountView(const gfx::Rect& frame);
    ~MyUserAccountView() override;

    std::weak_ptr<MyUserAccountViewController> myUserAccountCtr;

    // "¥" and the amount, or "¥0" for none.
    static std::string amountText(const Text& amount);

    void initView();
    const std::shared_ptr<UserHeadView>& headView();
    const std::shared_ptr<ui::Label>& shuline();
    const std::shared_ptr<ui::Label>& accountlabel();
    const std::shared_ptr<ui::Label>& accoutnmoney();
    const std::shared_ptr<ui::Label>& zhulilabel();
    const std::shared_ptr<ui::Label>& zhulimoney();
    const std::shared_ptr<ui::Label>& lineone();
    const std::shared_ptr<ui::ImageView>& tixianimage();
    const std::shared_ptr<ui::Label>& tixianlabel();
    const std::shared_ptr<ui::Label>& tixianmoney();
    const std::shared_ptr<ui::Label>& linetwo();
    const std::shared_ptr<ui::ImageView>& shouyiimage();
    const std::shared_ptr<ui::Label>& shouyilabel();
    const std::shared_ptr<ui::Label>& shouyimoney();
    const std::shared_ptr<ui::Label>& lineThtree();
    const std::shared_ptr<ui::Button>& tixianbtn();

    void click();
    // The header from the logged-in user, the amounts from the record.
    void updateWithModel(const MyAccountModel& model);

private:
    std::shared_ptr<ui::Label> label(const gfx::Rect& frame, std::string text, gfx::TextAlignment alignment);
    std::shared_ptr<ui::Label> hairline(const gfx::Rect& frame);
    std::shared_ptr<ui::ImageView> icon(const gfx::Rect& frame, const char* picture);

    std::shared_ptr<UserHeadView> headView_;
    std::shared_ptr<ui::Label> shuline_, accountlabel_, accoutnmoney_, zhulilabel_, zhulimoney_, lineone_;
    std::shared_ptr<ui::ImageView> tixianimage_;
    std::shared_ptr<ui::Label> tixianlabel_, tixianmoney_, linetwo_;
    std::shared_ptr<ui::ImageView> shouyiimage_;
    std::shared_ptr<ui::Label> shouyilabel_, shouyimoney_, lineThtree_;
    std::shared_ptr<ui::Button> tixianbtn_;
};

}  // namespace zt
