#pragma once
// "订单确认": the older order confirmation. It shows the order summary with the number of shares
// its opener set, and "确认支付" pushes a new bank-card pay screen each time (nothing handed over).

#include "app/ZQViewController.h"

#include <memory>
#include <string>

namespace zt {

class sureView;

class sureViewController : public ZQViewController {
public:
    sureViewController();
    ~sureViewController() override;

    // Set by the opener before the push.
    std::string numberString;

    const std::shared_ptr<zt::sureView>& form() const { return sureView_; }

    void viewDidLoad() override;
    void initView();
    void sureAndPayBtn();

private:
    std::shared_ptr<zt::sureView> sureView_;
};

}  // namespace zt
