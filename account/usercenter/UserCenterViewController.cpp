/*
 * Drives the user centre screen. Each appearance refreshes the profile from the gateway unless a
 * picture was just picked, and a successful reply is merged into the logged-in record before the
 * view is redrawn. A head-picture change runs from changeHeader() through the HeadPictureSheet and
 * the picker callback to uploadImag(), which starts a HeadPhotoUpload whose result lands in
 * finishedUpload(). The refresh callbacks hold the controller strongly, while the picker and
 * upload callbacks hold it weakly and do nothing once it is gone. ifNotUpdateData and upload_ are
 * the state that links these paths.
 */
#include "account/usercenter/UserCenterViewController.h"

#include "account/usercenter/AlterViewController.h"
#include "account/usercenter/UserProfile.h"
#include "app/AppDelegate.h"
#include "app/Gates.h"
#include "app/Session.h"
#include "common/KQActionManager.h"
#include "net/Services.h"
#include "net/URLDeal.h"
#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace zt {

UserCenterViewController::UserCenterViewController() = default;

UserCenterViewController::~UserCenterViewController() = default;

void UserCenterViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    initView();
}

void UserCenterViewController::viewWillAppear(bool animated) {
    ZQViewController::viewWillAppear(animated);
    // The flag is used only once: closing the picker brings the screen back, and skipping this one
    // refresh keeps the stored address from replacing the picture just picked.
    if (ifNotUpdateData) {
        ifNotUpdateData = false;
    } else {
        initData();
    }
}

const std::shared_ptr<UserCenterView>& UserCenterViewController::userView() {
    if (!userView_) {
        const gfx::Size screen = ui::Screen::main().size();
        // The view is the screen's height less 64 points: on a 667-high screen it is 603 high.
        userView_ = ui::View::create<UserCenterView>(gfx::Rect{0, 0, screen.width, screen.height - 64});
        userView_->userCtr = sharedAs<UserCenterViewController>();
        userView_->initView();
    }
    return userView_;
}

void UserCenterViewController::initView() {
    setTitle("用户中心");
    view()->addSubview(userView());
}

void UserCenterViewController::initData() { userInformationWIthNetWorkRequest(); }

void UserCenterViewController::userInformationWIthNetWorkRequest() {
    // When logged out there is no request and no HUD.
    if (!Session::loggedIn()) return;
    // The id is captured so the reply can be checked against the user who was asked about.
    const std::string userId = Session::userId();
    showHUDWithViewTitle(view(), loadingTitle);
    auto self = sharedAs<UserCenterViewController>();
    refreshTicket_ =
        GatewayCall(services::userinfo)
            .value("user_id", userId)
            .refusal(Refusal::messageDesc)
            .send(
                &URLDeal::getPersonCenterInformationWithJsonInfo,
                [self, userId](const UserCenterModel& reply) { self->userInformationWIthModel(reply, userId); },
                [self](const UserCenterModel&, const std::string& message) {
                    self->dismissHUDView();
                    self->toast(message);
                },
                [self](const GatewayError&) {
                    self->dismissHUDView();
                    self->toast(networkFailure);
                });
}

void UserCenterViewController::userInformationWIthModel(const UserCenterModel& reply,
                                                        const std::string& askedUserId) {
    dismissHUDView();
    // A non-success reply still dismisses the HUD; its text was already shown by the refusal
    // callback.
    if (!statusSucceeded(reply.status)) return;  // refusals are told where they arrive
    auto app = AppDelegate::shared();
    // Logged out, or somebody else logged in, while the reply was on its way.
    if (!app || !Session::isCurrentUser(askedUserId)) return;
    LoginModel user = Session::user();
    // The reply is merged into a copy, and the record is written back only if the whole merge was
    // accepted.
    if (!UserProfile::applyReply(reply, askedUserId, user)) {
        fnd::log("user centre: a profile reply for another user was dropped");
        return;
    }
    app->editLoginUser([&user](LoginModel& record) { record = user; });
    userView()->updataHeadView();
}

void UserCenterViewController::alterContentWithTitleTitle(const std::string& content, const std::string& title) {
    auto editor = std::make_shared<AlterViewController>();
    editor->altitle = title;
    editor->content = content;
    if (auto navigation = navigationController()) navigation->pushViewController(editor, true);
}

void UserCenterViewController::realAuther() {
    Gates::requireRealName(sharedAs<UserCenterViewController>(), [] {});
}

void UserCenterViewController::changeHeader() {
    // One picture at a time: its outcome decides what the header shows.
    if (upload_ && !upload_->finished()) return;
    headPicture_.show(*this, sharedAs<UserCenterViewController>());
}

void UserCenterViewController::clickedButtonAtIndex(ui::ActionSheet&, int buttonIndex) {
    // Index 0 opens the album, 1 the camera; any other index, such as cancel, does nothing.
    if (buttonIndex == 0) {
        selectFromAlbum();
    } else if (buttonIndex == 1) {
        selectFromTakePhoto();
    }
}

void UserCenterViewController::selectFromAlbum() { headPicture_.album(*this, sharedAs<UserCenterViewController>()); }

void UserCenterViewController::selectFromTakePhoto() { headPicture_.camera(*this, sharedAs<UserCenterViewController>()); }

void UserCenterViewController::imagePickerControllerDidFinishPickingPicture(ui::ImagePickerController& picker,
                                                                            const ui::PickedPicture& picked) {
    // The edited picture is preferred, and the original is used only when no edit was made.
    const gfx::PictureRef image = picked.editedPicture ? picked.editedPicture : picked.originalPicture;
    userView()->headerView()->headview()->setPicture(image);
    // Set before the picker closes, so the appearance that follows the dismissal skips its
    // refresh.
    ifNotUpdateData = true;
    std::weak_ptr<UserCenterViewController> weak = sharedAs<UserCenterViewController>();
    // The upload starts only once the picker has closed; a screen that is gone by then uploads
    // nothing.
    picker.dismissViewController(true, [weak, image] {
        if (auto self = weak.lock()) self->uploadImag(image);
    });
}

void UserCenterViewController::uploadImag(const gfx::PictureRef& image) {
    if (!Session::loggedIn()) {
        // When logged out, the picked picture that is already on show is replaced by the stored
        // one.
        userView()->showStoredPicture();
        return;
    }
    showHUDWithViewTitle(view(), uploadingTitle);
    std::weak_ptr<UserCenterViewController> weak = sharedAs<UserCenterViewController>();
    // Replacing upload_ here drops only a finished upload, because changeHeader() refuses while
    // one is under way.
    upload_ = HeadPhotoUpload::start(image, Session::userId(),
                                     [weak, image](const HeadPhotoUpload::Result& result) {
                                         if (auto self = weak.lock()) self->finishedUpload(result, image);
                                     });
}

void UserCenterViewController::finishedUpload(const HeadPhotoUpload::Result& result, const gfx::PictureRef& picked) {
    dismissHUDView();
    switch (result.outcome) {
        case HeadPhotoUpload::Outcome::succeeded:
            // A refresh meanwhile may have shown the old address: the new picture stays.
            userView()->headerView()->headview()->setPicture(picked);
            toast(uploaded);
            return;
        case HeadPhotoUpload::Outcome::storageFailed: toast(storageFailure); break;
        case HeadPhotoUpload::Outcome::refused: toast(result.message); break;
        case HeadPhotoUpload::Outcome::transportFailed: toast(registerFailure); break;
    }
    // Every failed outcome puts back the picture from the stored address.
    userView()->showStoredPicture();
}

}  // namespace zt
