#pragma once
// Password change ("修改密码"): the old password, the new one and its repeat. "提交" checks them
// (PasswordChange) and sends the signed "morve.app.api.modifypassword"; it takes no second press
// until the reply. On success the stored password becomes the new one, "修改成功！" shows on the
// key window (it outlives the screen) and the screen leaves; a refusal shows its "message_desc"
// and keeps the form as typed.

#include "account/password/AlterPasswordView.h"
#include "app/ZQViewController.h"
#include "net/AlterPasswordModel.h"
#include "net/GatewayCall.h"

#include <memory>
#include <string>

namespace zt {

class AlterPasswordViewController : public ZQViewController {
public:
    static constexpr const char* sendingTitle = "正在修改密码！";
    static constexpr const char* succeeded = "修改成功！";
    static constexpr const char* networkFailure = "网络连接失败！请重试！";

    AlterPasswordViewController();
    ~AlterPasswordViewController() override;

    void viewDidLoad() override;

    const std::shared_ptr<AlterPasswordView>& alterView();
    bool sending() const { return ticket_.pending(); }

    void getAlterPasswordwithRequestNetWork();
    // `newPassword` and `userId`: what was sent as the new password, and for whom.
    void alterNetworkRequestResultHandleWithModel(const AlterPasswordModel& model, const std::string& newPassword,
                                                  const std::string& userId);

private:
    void setSending(bool sending);

    std::shared_ptr<AlterPasswordView> alterView_;
    GatewayTicket ticket_;
};

}  // namespace zt
