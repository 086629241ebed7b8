#pragma once
// "支持确认": the first step of supporting a project in progress. The project detail opens it with
// the project record (routes::SureSpurtViewController); the person chooses the share count and goes
// on with "去支付" to the payment screen, with the amount and the count. It sends nothing.
//
// "去支付" acts on a count whose editing has ended (and been corrected), once per push: a tap while
// this screen is not the top of its stack does nothing. A project without a positive price or a
// limit of at least one share is refused with a toast.

#include "app/ZQViewController.h"
#include "net/CrowdDetailInfoModel.h"

#include <memory>

namespace zt {

class SureSpurtView;

class SureSpurtViewController : public ZQViewController {
public:
    explicit SureSpurtViewController(CrowdDetailInfoModel projectInfoModel);

    CrowdDetailInfoModel projectInfoModel;

    void viewDidLoad() override;
    void initView();
    // Pushes the payment screen for the count shown (tab bar hidden, animated).
    void gotoPay();

    const std::shared_ptr<SureSpurtView>& sureView() const { return sureView_; }

private:
    std::shared_ptr<SureSpurtView> sureView_;
};

}  // namespace zt
