#pragma once
// "发起众筹": the form on which a logged-in user launches a project on one product of the
// catalogue (the row the product detail hands over). The user types a project name, picks the two
// dates on the date panel (DatePicker), types the share count and presses the bar's done item.
//
// - The checks are LaunchForm's (empty fields, in order); a failing one toasts its message.
// - Sending needs a logged-in user: without one the login gate goes up and the press goes on after
//   the login. A product without one of the values sent refuses with a toast; nothing is sent.
// - "morve.app.api.chipadd", signed, with the progress box "正在提交"; the done item acts once until
//   the reply. Success: "发起众筹成功！" over the window and back to the product. A refusal toasts
//   the reply's message; a transport failure "网络连接失败，请重试！"; the form stays as typed.
// - The date panel is made on the first press of a date button and kept; a pick goes to the field
//   whose button was pressed last, as "yyyy-MM-dd". Leaving the screen slides the panel away.

#include "app/ZQViewController.h"
#include "net/CrowdBeganListModel.h"
#include "net/GatewayCall.h"
#include "projects/launch/DatePicker.h"

#include <memory>

namespace ui {
class BarButtonItem;
class Button;
}  // namespace ui

namespace zt {

class StartUpCrowdView;

class StartUpCrowdViewController : public ZQViewController, public DatePickerDelegate {
public:
    static constexpr const char* submittingTitle = "正在提交";
    static constexpr const char* successMessage = "发起众筹成功！";
    static constexpr const char* failureMessage = "网络连接失败，请重试！";

    StartUpCrowdViewController();
    ~StartUpCrowdViewController() override;

    const CrowdBeganListModel& model() const { return model_; }
    void setModel(CrowdBeganListModel model) { model_ = std::move(model); }

    // The form, made on first use.
    const std::shared_ptr<StartUpCrowdView>& startView();
    // The date panel, once a date button was pressed.
    const std::shared_ptr<DatePicker>& datePicker() const { return datePicker_; }
    const std::shared_ptr<ui::BarButtonItem>& doneItem() const { return doneItem_; }
    bool isSubmitting() const { return ticket_.pending(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void initData();

    // The done item: the checks, then the request.
    void commitCrowd();
    void startUpCrowdNetWork();
    // Shows the date panel for the pressed date button.
    void chosseTime(ui::Button& button);

    void didSelectDateFromData(double date, const std::string& data) override;
    void selectDateCancel() override;

private:
    void setSubmitting(bool submitting);

    CrowdBeganListModel model_;
    std::shared_ptr<StartUpCrowdView> startView_;
    std::shared_ptr<DatePicker> datePicker_;
    std::shared_ptr<ui::BarButtonItem> doneItem_;
    GatewayTicket ticket_;
};

}  // namespace zt
