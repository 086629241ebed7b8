#pragma once
// "产品详情": one product of the catalogue in the product view (BeganChipView). Every appearance
// asks for its description again (ProductDescriptionRequest) and refills the view. The bar's
// "我要发起" leads to the launch form for this product (the row the list handed over): through the
// login gate when nobody is logged in, continuing to the form after the login; once per tap.

#include "app/ZQViewController.h"
#include "net/CrowdBeganListModel.h"
#include "net/GatewayCall.h"
#include "net/discriptionModel.h"

#include <memory>

namespace zt {

class BeganChipView;

class CrowdDetailViewController : public ZQViewController {
public:
    explicit CrowdDetailViewController(CrowdBeganListModel model);
    ~CrowdDetailViewController() override;

    CrowdBeganListModel model;

    // The product view, made on first use.
    const std::shared_ptr<BeganChipView>& beganView();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void getConpouInformationWithNetWorkRequest();
    void getConpouDiscriptionWithModel(const discriptionModel& description);
    // "我要发起".
    void beganCrowdClick();

private:
    void pushLaunchForm();

    std::shared_ptr<BeganChipView> beganView_;
    GatewayTicket ticket_;
};

}  // namespace zt
