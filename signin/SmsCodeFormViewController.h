#pragma once
// The base of the two forms that set a password against an SMS code (registration, password
// reset): the four fields' tags and keystroke rules (AccountForm), the countdown button laid over
// the form's own code button, the scroll view the form rests in and its keyboard moves, and the
// two kinds of message (the form's own in the scroll view, the network's in the screen).

#include "app/ZQViewController.h"
#include "common/KQActionManager.h"
#include "net/GatewayCall.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Countdown.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

#include <memory>
#include <string>

namespace zt {

class SmsCodeFormViewController : public ZQViewController, public ui::TextFieldDelegate {
public:
    // `serviceCode`: the purpose of the code (SmsCodeRequest); `countdownFormat`: the counting title.
    SmsCodeFormViewController(const char* serviceCode, const char* countdownFormat);
    ~SmsCodeFormViewController() override;

    // The code button: ignored while counting; checks the number, starts the count, asks for a code.
    void getValidateCode();
    void getSMSCodeNetworkRequest();
    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& field, ui::TextRange range,
                                                                const std::string& replacement) override;
    void buttonpress1();
    void keyBoardWillShow(const fnd::Notification& note);
    void keyBoardWillHide(const fnd::Notification& note);

    const std::shared_ptr<ui::Button>& countdownButton() const { return countdownButton_; }
    const ui::Countdown* countdown() const { return countdown_.get(); }

protected:
    struct Fields {
        std::shared_ptr<ui::TextField> phone;
        std::shared_ptr<ui::TextField> code;
        std::shared_ptr<ui::TextField> password;
        std::shared_ptr<ui::TextField> repeat;
    };
    // The countdown button over `codeHost`, then the fields told to this screen, the form in its
    // scroll view on a white screen, and the keyboard's moves; the form is framed already.
    void setUpForm(const std::shared_ptr<ui::View>& form, const Fields& fields, ui::Button& codeHost);

    void showFormMessage(const std::string& message, const std::shared_ptr<ui::View>& where);
    void showFormMessage(const std::string& message) { showFormMessage(message, scroll_); }
    void showNetworkMessage(const std::string& message);
    const std::shared_ptr<ui::ScrollView>& formScroll() const { return scroll_; }

private:
    const char* serviceCode_;
    const char* countdownFormat_;
    Fields fields_;
    std::shared_ptr<ui::ScrollView> scroll_;
    std::unique_ptr<KQActionManager> kqManager_;
    std::shared_ptr<ui::Button> countdownButton_;
    std::unique_ptr<ui::Countdown> countdown_;
    GatewayTicket codeTicket_;
};

}  // namespace zt
