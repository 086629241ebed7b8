/*
 * Drives the older user centre. Each appearance builds the view if needed, or only re-frames it,
 * then asks for the logged-in user's profile and fills the labels from a successful reply. The
 * view's button and head-picture tap reach the controller through weak references, so neither
 * keeps it alive. A picture picked from the sheet's library or camera choice comes back through
 * the picker delegate to processPicture, which hands it to HeadPictureFile. The last profile shown
 * is kept in userCenterInfor_ for the editor. A pending request holds the controller strongly
 * until it answers, and its ticket is kept in ticket_.
 */
#include "account/oldusercenter/UserCenterController.h"

#include "account/oldprofile/ChangeViewController.h"
#include "account/oldprofile/OlderProfileCalls.h"
#include "account/oldusercenter/HeadPictureFile.h"
#include "app/Session.h"
#include "net/URLDeal.h"
#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace zt {
namespace {

// Subtracted from the screen height so the view fills the area under a 44-point bar: on a
// 568-point-high screen the view is 524 points high.
constexpr double navigationBarHeight = 44;

}  // namespace

UserCenterController::UserCenterController() = default;

UserCenterController::~UserCenterController() = default;

void UserCenterController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::white());
}

// Runs on every appearance, not only the first, so the profile is read again each time the screen
// comes back, for example from the editor.
void UserCenterController::viewWillAppear(bool animated) {
    ZQViewController::viewWillAppear(animated);
    initWithView();
    getUserInformationWithNetWorkRequest();
}

void UserCenterController::initWithView() {
    setTitle("用户中心");
    std::weak_ptr<UserCenterController> weak = sharedAs<UserCenterController>();
    // The view, its button action and its tap recogniser are made only on the first call. Later
    // calls only reset the frame, and re-add the view if it was removed.
    if (!userCoterView_) {
        userCoterView_ = UserConterView::initWithFun();
        userCoterView_->exchangeUserBtn->addAction(ui::ControlEvent::touchUpInside,
                                                   fnd::weakCall(weak, &UserCenterController::changeUserInformation));
        userCoterView_->headerImageview->setUserInteractionEnabled(true);
        userCoterView_->headerImageview->addGestureRecognizer(
            ui::GestureRecognizer::make<ui::TapGestureRecognizer>([weak](ui::TapGestureRecognizer&) {
                if (auto self = weak.lock()) self->addPhoto();
            }));
    }
    const gfx::Size screen = ui::Screen::main().size();
    userCoterView_->setFrame({0, 0, screen.width, screen.height - navigationBarHeight});
    // Adds the view only when it is not already this controller's child, so repeated appearances
    // never add it twice.
    if (userCoterView_->superview() != view()) view()->addSubview(userCoterView_);
}

void UserCenterController::changeUserInformation() {
    auto editor = std::make_shared<ChangeViewController>();
    // The editor gets the last profile that passed the "SUCCESS" check. Before any such reply
    // arrives, this is the default UserCenterInformation.
    editor->userInfor = userCenterInfor_;
    pushFromTop(editor, true);
}

void UserCenterController::addPhoto() { headPicture_.show(*this, sharedAs<UserCenterController>()); }

void UserCenterController::clickedButtonAtIndex(ui::ActionSheet&, int buttonIndex) {
    // Index 0 opens the library and 1 the camera. Any other index does nothing.
    if (buttonIndex == 0) {
        selectFromLibraryWasPressed();
    } else if (buttonIndex == 1) {
        takePhotoWasPressed();
    }
}

void UserCenterController::selectFromLibraryWasPressed() { headPicture_.album(*this, sharedAs<UserCenterController>()); }

void UserCenterController::takePhotoWasPressed() { headPicture_.camera(*this, sharedAs<UserCenterController>()); }

void UserCenterController::imagePickerControllerDidFinishPickingPicture(ui::ImagePickerController& picker,
                                                                        const ui::PickedPicture& picked) {
    std::weak_ptr<UserCenterController> weak = sharedAs<UserCenterController>();
    const gfx::PictureRef original = picked.originalPicture;
    // The picture is processed only after the picker has finished dismissing, and only if the
    // controller still exists.
    picker.dismissViewController(true, [weak, original] {
        if (auto self = weak.lock()) self->processPicture(original);
    });
}

void UserCenterController::processPicture(const gfx::PictureRef& picture) {
    const gfx::PictureRef upright = HeadPictureFile::process(picture);
    // Nothing is shown when HeadPictureFile gives no picture, or when the view has not been built
    // yet. In the second case the file may still have been written.
    if (!upright || !userCoterView_) return;
    const auto& head = userCoterView_->headerImageview;
    head->setClipsToBounds(true);
    // Aspect fill with clipping lets a picture of any shape cover the round frame without spilling
    // outside it.
    head->setContentMode(gfx::ContentMode::aspectFill);
    head->setPicture(upright);
}

void UserCenterController::getUserInformationWithNetWorkRequest() {
    const std::string userId = Session::userId();
    // Sends nothing while logged out or without a user id, so the labels keep whatever they last
    // showed.
    if (!Session::loggedIn() || userId.empty()) return;
    auto self = sharedAs<UserCenterController>();
    // Refusals and failures show nothing.
    ticket_ = OlderProfileCalls::userInfo(userId).send(&URLDeal::getUserCenterInformationWithinfo,
                                                       [self, userId](const UserCenterInformation& reply) {
                                                           // Drops the reply if another user has logged in
                                                           // since the request was sent, so one user's profile
                                                           // never fills another's screen.
                                                           if (Session::isCurrentUser(userId)) {
                                                               self->getUserCenterInformationWithModel(reply);
                                                           }
                                                       });
}

void UserCenterController::getUserCenterInformationWithModel(const UserCenterInformation& reply) {
    // This screen takes only the exact "SUCCESS".
    if (reply.status.value_or("") != "SUCCESS" || !userCoterView_) return;
    // Stored before the labels are filled, so the editor opened next gets this reply.
    userCenterInfor_ = reply;
    auto& v = *userCoterView_;
    v.nameLabelTwo->setText(reply.user_name.value_or(""));
    v.nameLabel->setText(reply.user_name.value_or(""));
    v.addLabelTwo->setText(reply.address.value_or(""));
    // Re-measured after the address text is set, because the label's height follows its text.
    v.fitAddress();
    v.emalLabelTwo->setText(reply.email.value_or(""));
    v.phoneNumberLabel->setText(reply.phone_no.value_or(""));
    v.phonenumberTwo->setText(reply.phone_no.value_or(""));
    v.idCardLabelTwo->setText(reply.id_number.value_or(""));
    const std::string picture = reply.user_pic_url.value_or("");
    // A missing or empty picture address shows the bundled "people" picture, replacing any picture
    // set earlier.
    if (picture.empty()) {
        v.headerImageview->setPicture(gfx::Assets::named("people"));
    } else {
        v.headerImageview->setImageWithURL(picture);
    }
}

}  // namespace zt
