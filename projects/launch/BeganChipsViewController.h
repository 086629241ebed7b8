#pragma once
// "发起众筹" opened by the project detail's introduction arrow: the product on which the project
// was launched, in the product view (BeganChipView), with the project's own pictures in place of
// the product's. Every appearance asks for the product's description again
// (ProductDescriptionRequest, with the project's sku_id).

#include "app/ZQViewController.h"
#include "net/CrowdInfoModel.h"
#include "net/GatewayCall.h"
#include "net/discriptionModel.h"

#include <memory>

namespace zt {

class BeganChipView;

class BeganChipsViewController : public ZQViewController {
public:
    explicit BeganChipsViewController(CrowdInfoModel crowdModel);
    ~BeganChipsViewController() override;

    CrowdInfoModel crowdModel;

    const std::shared_ptr<BeganChipView>& beganView();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void getConpouInformationWithNetWorkRequest();
    void getConpouDiscriptionWithModel(const discriptionModel& description);

private:
    std::shared_ptr<BeganChipView> beganView_;
    GatewayTicket ticket_;
};

}  // namespace zt
