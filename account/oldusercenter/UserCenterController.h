#pragma once
// The older user centre ("用户中心"), which no screen opens: on every appearance it reads the
// logged-in user's profile with "morve.app.api.userinfo" by GET (nothing is sent while logged out)
// and shows name, phone, identity number, address, e-mail and head picture (UserConterView). Only a
// reply whose status is exactly "SUCCESS" is shown; any other, and a transport failure, change
// nothing and show nothing. "修改资料" opens the older profile editor with the last profile read.
// A tap on the head picture offers "照片" / "拍照"; the picked picture is shown upright and kept as
// "pic.png" (HeadPictureFile).

#include "account/HeadPictureSheet.h"
#include "account/oldusercenter/UserConterView.h"
#include "app/ZQViewController.h"
#include "net/GatewayTicket.h"
#include "net/UserCenterInformation.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ImagePickerController.h"

#include <memory>
#include <string>

namespace zt {

class UserCenterController : public ZQViewController,
                             public ui::ActionSheetDelegate,
                             public ui::ImagePickerControllerDelegate {
public:
    UserCenterController();
    ~UserCenterController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void initWithView();
    void changeUserInformation();
    void addPhoto();
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
    void selectFromLibraryWasPressed();
    void takePhotoWasPressed();
    void imagePickerControllerDidFinishPickingPicture(ui::ImagePickerController& picker,
                                                      const ui::PickedPicture& picked) override;
    // Shows a picked picture and keeps it (also the entry of pictures picked elsewhere).
    void processPicture(const gfx::PictureRef& picture);

    void getUserInformationWithNetWorkRequest();
    void getUserCenterInformationWithModel(const UserCenterInformation& reply);

    const std::shared_ptr<UserConterView>& userCoterView() const { return userCoterView_; }
    const UserCenterInformation& userCenterInfor() const { return userCenterInfor_; }
    std::shared_ptr<ui::ActionSheet> sheet() const { return headPicture_.sheet(); }

private:
    std::shared_ptr<UserConterView> userCoterView_;
    UserCenterInformation userCenterInfor_;
    // Pictures are taken as they are, without editing.
    HeadPictureSheet headPicture_{{"照片", "Error", "Device has no camera", "OK"}, false};
    GatewayTicket ticket_;
};

}  // namespace zt
