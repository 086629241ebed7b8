#pragma once
// The older profile editor ("修改用户信息"), pushed by the older user centre with the profile it
// read: the form (changeVIew) filled once from userInfor, keystroke rules on the identity number
// and the phone (OlderProfileRules), the form lifted out of the keyboard's way, and a head picture
// taken or chosen, scaled and cropped to a square (ImageCropperViewController).
//
// "确定" checks phone, e-mail and identity number; then, for the logged-in user (nothing goes out
// while nobody is logged in), it sends the cropped picture, when one was chosen, with
// "morve.app.api.uploadpic" and the form with the signed "morve.app.api.fillfullinfo" side by side.
// The button stays inactive until both replies are in. A save that went through shows nothing and
// the form keeps its texts; a failed one is told, so that it does not look like a save: a refusal
// by its reply's words, a request that got no answer by "网络连接失败，上传头像失败！" (the picture)
// or "网络连接失败！" (the form). One toast per press.

#include "account/oldprofile/ImageCropperViewController.h"
#include "account/oldprofile/changeVIew.h"
#include "app/ZQViewController.h"
#include "common/KQActionManager.h"
#include "net/GatewayTicket.h"
#include "net/UserCenterInformation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zt {

class ChangeViewController : public ZQViewController,
                             public ui::TextFieldDelegate,
                             public ui::ActionSheetDelegate,
                             public ui::ImagePickerControllerDelegate,
                             public ImageCropperDelegate {
public:
    static constexpr const char* pictureNetworkFailure = "网络连接失败，上传头像失败！";
    static constexpr const char* profileNetworkFailure = "网络连接失败！";
    static constexpr double cropperLimitScaleRatio = 20;
    // The JPEG quality of an uploaded head picture.
    static constexpr double pictureQuality = 0.1;

    ChangeViewController();
    ~ChangeViewController() override;

    UserCenterInformation userInfor;

    void viewDidLoad() override;
    void initView();

    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& field, ui::TextRange range,
                                                                const std::string& replacement) override;
    void keyBoardWillShow(const fnd::Notification& note);
    void keyBoardWillHide();

    void addPhoto();
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
    void imagePickerControllerDidFinishPickingPicture(ui::ImagePickerController& picker,
                                                      const ui::PickedPicture& picked) override;
    void imageCropperDidFinished(ImageCropperViewController& cropper, const gfx::PictureRef& editedImage) override;
    void imageCropperDidCancel(ImageCropperViewController& cropper) override;
    // Where the cropper's square lies on a screen of this size.
    static gfx::Rect cropFrame(gfx::Size screen);

    static bool isCameraAvailable();
    static bool isRearCameraAvailable();
    static bool isFrontCameraAvailable();
    static bool isPhotoLibraryAvailable();
    static bool doesCameraSupportTakingPhotos();
    static bool canUserPickVideosFromPhotoLibrary();
    static bool canUserPickPhotosFromPhotoLibrary();
    // Whether the source offers that kind of media (nothing for a source that is not available).
    static bool cameraSupportsMediaSourceType(ui::ImagePickerMediaType paramMediaType,
                                              ui::ImagePickerSourceType paramSourceType);

    void uploadUserInfromationWithBtn();

    const std::shared_ptr<changeVIew>& changeView() const { return changeView_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    std::shared_ptr<ui::ActionSheet> sheet() const { return sheet_.lock(); }
    // The picture to upload: the JPEG of the last cropped picture; empty before one.
    const std::vector<std::uint8_t>& imageData() const { return imageData_; }
    bool submitting() const { return pending_ > 0; }

private:
    void keyboardWillHide(const fnd::Notification& note);
    void presentPicker(ui::ImagePickerSourceType source);
    void showCropper(const gfx::PictureRef& picture);
    void send();
    void replied(const std::optional<std::string>& failure);
    // The screen's toasts: its own toast box, in the scroll view.
    void say(const std::string& text);

    std::shared_ptr<changeVIew> changeView_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    KQActionManager kqManager_;
    std::weak_ptr<ui::ActionSheet> sheet_;
    std::vector<std::uint8_t> imageData_;
    GatewayTicket pictureTicket_, profileTicket_;
    int pending_ = 0;
    bool failureTold_ = false;  // of the press under way
};

}  // namespace zt
