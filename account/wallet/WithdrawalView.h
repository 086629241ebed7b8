#pragma once
// The withdrawal screen's view: the card the money goes to, the amount field with its live check
// (WithdrawalCheck) and the hint below it, and "提现". Children are made on first read; the layout
// is the 320 x 568 design scaled.
//
// "提现" is active unless the amount typed is over the withdrawable amount or a withdrawal is under
// way (setSending); it tells the delegate the field's text. The bank row tells the delegate too.

#include "account/wallet/CustomFrameTextField.h"
#include "net/MyAccountModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <memory>
#include <optional>
#include <string>

namespace zt {

class WithDrawalDelegate {
public:
    virtual ~WithDrawalDelegate() = default;
    virtual void chooseBankList() {}
    virtual void drawalMoney(const std::string& money) { (void)money; }
};

class WithdrawalView : public ui::View, public ui::TextFieldDelegate {
public:
    static constexpr gfx::Color hintColor = gfx::Color::white(2.0 / 3.0);

    explicit WithdrawalView(const gfx::Rect& frame);
    ~WithdrawalView() override;

    std::weak_ptr<WithDrawalDelegate> delegate;
    const std::optional<MyAccountModel>& model() const { return model_; }

    // Builds the layout (the constructor cannot: the children hold the view weakly).
    void initView();
    const std::shared_ptr<ui::View>& backView();
    const std::shared_ptr<ui::Label>& bankTitle();
    const std::shared_ptr<ui::Button>& bankBtn();
    const std::shared_ptr<ui::Label>& moneyTitle();
    const std::shared_ptr<ui::Label>& moneyTag();
    const std::shared_ptr<CustomFrameTextField>& moneyInput();
    const std::shared_ptr<ui::Label>& line();
    const std::shared_ptr<ui::Label>& showMoney();
    const std::shared_ptr<ui::Label>& explain();
    const std::shared_ptr<ui::Button>& drawalMoneyBtn();

    // The bank row from the logged-in user, and the hint with the withdrawable amount as delivered.
    void setModel(std::optional<MyAccountModel> model);
    void textFieldChanged();
    void setSending(bool sending);

    void chooseBankClick();
    void drawalClick();
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    std::shared_ptr<ui::Label> label(const gfx::Rect& frame, std::string text, const gfx::Font& font);
    void updateButton();

    std::optional<MyAccountModel> model_;
    bool over_ = false;
    bool sending_ = false;

    std::shared_ptr<ui::View> backView_;
    std::shared_ptr<ui::Label> bankTitle_;
    std::shared_ptr<ui::Button> bankBtn_;
    std::shared_ptr<ui::Label> moneyTitle_;
    std::shared_ptr<ui::Label> moneyTag_;
    std::shared_ptr<CustomFrameTextField> moneyInput_;
    std::shared_ptr<ui::Label> line_;
    std::shared_ptr<ui::Label> showMoney_;
    std::shared_ptr<ui::Label> explain_;
    std::shared_ptr<ui::Button> drawalMoneyBtn_;
};

}  // namespace zt
