#pragma once
// The complete-profile screen ("完善个人资料"), which no screen of the program opens: five fields
// and the upload button. It sends nothing: the profile is completed through real-name
// verification and the user centre, and the button says so rather than seeming to save. Typing
// makes a field's clear button show; the keyboard lifts the form by half its height and a tap on
// the form puts the keyboard away. dealwithPerfectPeopleInformationWithModel tells the outcome of
// a profile submission, for a reply that nothing asks for here.

#include "account/perfect/perfectView.h"
#include "app/ZQViewController.h"
#include "net/KeyRule.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

#include <memory>
#include <string>

namespace zt {

class perfectInformationViewController : public ZQViewController, public ui::TextFieldDelegate {
public:
    static constexpr const char* succeeded = "完善个人资料成功";
    static constexpr const char* failed = "完善个人资料失败";
    static constexpr const char* notSent = "此处不能提交资料，请到“我的”中实名认证或修改资料";

    perfectInformationViewController();
    ~perfectInformationViewController() override;

    void viewDidLoad() override;
    void initView();

    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& field, ui::TextRange range,
                                                                const std::string& replacement) override;
    void keyBoardWillShow(const fnd::Notification& note);
    void keyBoardWillHide(const fnd::Notification& note);
    void buttonpress1();
    void uploadwithNetWork();
    void dealwithPerfectPeopleInformationWithModel(const Text& status);

    const std::shared_ptr<perfectView>& perFectView() const { return perFectView_; }
    const std::shared_ptr<ui::ScrollView>& scrollview() const { return scrollview_; }
    gfx::Point restingCentre() const;

private:
    std::shared_ptr<ui::ScrollView> scrollview_;
    std::shared_ptr<perfectView> perFectView_;
};

}  // namespace zt
