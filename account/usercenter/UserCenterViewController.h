#pragma once
// The user centre ("用户中心"): the logged-in user's profile header and five rows. Each appearance
// refreshes the profile with "morve.app.api.userinfo" into the logged-in user's record, except the
// one right after a picture was picked. A tap on the head picture offers "相册" / "拍照"; the
// picked picture shows at once and is uploaded (HeadPhotoUpload); a failed upload puts the
// previous picture back. While the user is not verified, the name, identity-number and card rows
// open real-name verification; the e-mail row opens the field editor.
//
// Refresh replies keep the screen until they have been handled; one that comes back for another
// user than the one asked for, or after a log-out, changes nothing.

#include "account/HeadPictureSheet.h"
#include "account/usercenter/HeadPhotoUpload.h"
#include "account/usercenter/UserCenterView.h"
#include "app/RealAuthenDelegate.h"
#include "app/ZQViewController.h"
#include "net/GatewayCall.h"
#include "net/UserCenterModel.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ImagePickerController.h"

#include <memory>
#include <string>

namespace zt {

class UserCenterViewController : public ZQViewController,
                                 public ui::ActionSheetDelegate,
                                 public ui::ImagePickerControllerDelegate,
                                 public RealAuthenDelegate {
public:
    static constexpr const char* loadingTitle = "正在获取用户信息";
    static constexpr const char* uploadingTitle = "正在上传头像";
    static constexpr const char* networkFailure = "网络连接失败！";
    static constexpr const char* uploaded = "上传成功";
    static constexpr const char* storageFailure = "上传头像失败";
    static constexpr const char* registerFailure = "网络连接失败，上传头像失败！";

    UserCenterViewController();
    ~UserCenterViewController() override;

    // Set when a picture has just been picked: the next appearance does not refresh.
    bool ifNotUpdateData = false;
    // Nothing sets or reads it.
    UserCenterModel model;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const std::shared_ptr<UserCenterView>& userView();
    void initView();
    void initData();
    void userInformationWIthNetWorkRequest();
    void userInformationWIthModel(const UserCenterModel& reply, const std::string& askedUserId);

    void alterContentWithTitleTitle(const std::string& content, const std::string& title);
    void realAuther();

    // The picture: the sheet, the picker, the upload.
    void changeHeader();
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
    void selectFromAlbum();
    void selectFromTakePhoto();
    void imagePickerControllerDidFinishPickingPicture(ui::ImagePickerController& picker,
                                                      const ui::PickedPicture& picked) override;
    void uploadImag(const gfx::PictureRef& image);

    // The sheet on screen, the upload under way (none when none).
    std::shared_ptr<ui::ActionSheet> sheet() const { return headPicture_.sheet(); }
    const std::shared_ptr<HeadPhotoUpload>& upload() const { return upload_; }

    // The verification screen refreshes this one when it has closed: nothing more to do.
    void closeRealAuthen() override {}
    void commitRealAuten() override {}

private:
    void finishedUpload(const HeadPhotoUpload::Result& result, const gfx::PictureRef& picked);

    std::shared_ptr<UserCenterView> userView_;
    HeadPictureSheet headPicture_{{"相册", "温馨提示", "设备无可用相机！", "确定"}, true};
    std::shared_ptr<HeadPhotoUpload> upload_;
    GatewayTicket refreshTicket_;
};

}  // namespace zt
