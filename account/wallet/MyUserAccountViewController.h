#pragma once
// "我的账户": the user's head picture, name and phone, and his four amounts from
// "morve.app.api.myaccount", asked for again at every appearance (so they are fresh after a
// withdrawal). "提现" opens withdrawal with the record of the last successful reply (none before
// the first). A refusal toasts the reply's "message", a transport failure "网络连接失败！"; both
// keep what is shown.

#include "account/wallet/MyUserAccountView.h"
#include "app/ZQViewController.h"
#include "net/GatewayCall.h"
#include "net/MyAccountModel.h"

#include <memory>
#include <optional>

namespace zt {

class MyUserAccountViewController : public ZQViewController {
public:
    static constexpr const char* loadingText = "正在加载";
    static constexpr const char* networkText = "网络连接失败！";

    MyUserAccountViewController();
    ~MyUserAccountViewController() override;

    // The last successful reply.
    std::optional<MyAccountModel> model;
    bool loading() const { return ticket_.pending(); }

    const std::shared_ptr<MyUserAccountView>& myaccoutnView();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void initView();
    void initData();
    void initDataWithModel(const MyAccountModel& reply);
    void getMyIncome();

private:
    std::shared_ptr<MyUserAccountView> myaccoutnView_;
    GatewayTicket ticket_;
};

}  // namespace zt
