#pragma once
// The password form, built in code: the round picture, a framed box with the old password, a
// framed box with the new password and its repeat, and "提交". Every field hides what is typed.
// Each child is made by its getter on first read and laid out from those read before it, in the
// 320 x 568 design, scaled.
//
// The form is its fields' delegate: a field that begins editing lifts the form when a keyboard
// would cover it, and the form drops back when editing ends (FramedForm); the return key puts the keyboard
// away, and so does a tap on the form.

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <memory>

namespace zt {

class AlterPasswordViewController;

class AlterPasswordView : public ui::View, public ui::TextFieldDelegate {
public:
    static constexpr gfx::Color submitColor() { return gfx::Color::rgb(238, 200, 15); }

    explicit AlterPasswordView(const gfx::Rect& frame);
    ~AlterPasswordView() override;
    // Builds the children; once the form is owned (it is its fields' delegate).
    void initView();

    std::weak_ptr<AlterPasswordViewController> alterCtr;

    const std::shared_ptr<ui::ImageView>& headImageView();
    const std::shared_ptr<ui::View>& firstBackView();
    const std::shared_ptr<ui::TextField>& userTextField();
    const std::shared_ptr<ui::View>& secondBackView();
    const std::shared_ptr<ui::TextField>& tiTextField();
    const std::shared_ptr<ui::Label>& lineTwo();
    const std::shared_ptr<ui::TextField>& emailTextField();
    const std::shared_ptr<ui::Button>& summitBtn();

    void summitClick();
    void tapClick();
    void chooseBankClick();

    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;

private:
    std::shared_ptr<ui::TextField> makeField(const gfx::Rect& frame, const char* placeholder, const char* icon);

    std::shared_ptr<ui::ImageView> headImageView_;
    std::shared_ptr<ui::View> firstBackView_;
    std::shared_ptr<ui::TextField> userTextField_;
    std::shared_ptr<ui::View> secondBackView_;
    std::shared_ptr<ui::TextField> tiTextField_;
    std::shared_ptr<ui::Label> lineTwo_;
    std::shared_ptr<ui::TextField> emailTextField_;
    std::shared_ptr<ui::Button> summitBtn_;
};

}  // namespace zt
