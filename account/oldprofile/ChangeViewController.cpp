/*
 * Drives the older profile form. initView fills the fields from userInfor, puts the form in a
 * scroll view that cannot be dragged, and wires taps, keyboard notifications and the field
 * delegates. Tapping the head picture leads through an action sheet, an image picker and a cropper
 * to a JPEG kept in imageData_. Confirm checks three fields with OlderProfileRules. send then
 * issues a picture upload, when a picture was cropped, and the profile call. replied counts their
 * answers down, toasts only the first failure and re-enables the button when the last answer
 * arrives.
 */
#include "account/oldprofile/ChangeViewController.h"

#include "account/oldprofile/OlderProfileCalls.h"
#include "account/oldprofile/OlderProfileRules.h"
#include "app/Session.h"
#include "common/FormScroll.h"
#include "common/ImageFixOrientation.h"
#include "net/URLDeal.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace zt {
namespace {

// Reads a field's text; the field must be present.
std::string textOf(const std::shared_ptr<ui::TextField>& field) { return field->text(); }

// Lifted by half the keyboard, with no pulling down.
constexpr formscroll::Moves keyboardMoves{.liftDivisor = 2, .pullDown = false, .animatedReturn = false};

}  // namespace

ChangeViewController::ChangeViewController() = default;

ChangeViewController::~ChangeViewController() = default;

void ChangeViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::white());
    initView();
}

void ChangeViewController::initView() {
    auto self = sharedAs<ChangeViewController>();
    std::weak_ptr<ChangeViewController> weak = self;
    setTitle("修改用户信息");
    const gfx::Size screen = ui::Screen::main().size();
    auto root = view();

    // A fresh form is built on every call. It sits 10 above the scroll view's top.
    changeView_ = changeVIew::initWithFun();
    changeView_->setFrame({0, -10, screen.width, screen.height});
    const auto& form = *changeView_;
    // Missing user values show as empty text. numberText shows the ID number, while numberTwoText
    // and the number label both show the phone number, and the title label repeats the name.
    form.nameText->setText(userInfor.user_name.value_or(""));
    form.numberText->setText(userInfor.id_number.value_or(""));
    form.numberTwoText->setText(userInfor.phone_no.value_or(""));
    form.addText->setText(userInfor.address.value_or(""));
    form.emalAddText->setText(userInfor.email.value_or(""));
    form.nameTileLabel->setText(userInfor.user_name.value_or(""));
    form.numberLabel->setText(userInfor.phone_no.value_or(""));
    const std::string picture = userInfor.user_pic_url.value_or("");
    // With no picture address the form keeps its own head picture. Otherwise "people" is the
    // placeholder while the address loads.
    if (!picture.empty()) form.peopleImage->setImageWithURL(picture, gfx::Assets::named("people"));

    scrollView_ = ui::View::create<ui::ScrollView>(root->bounds());
    root->addSubview(scrollView_);
    // The content is 1.5 screens tall, but scrolling is off, so the user cannot drag the form; it
    // moves only through the keyboard handlers.
    scrollView_->setContentSize({0, 1.5 * screen.height});
    scrollView_->addSubview(changeView_);
    scrollView_->setScrollEnabled(false);

    // A tap anywhere on the root view puts the keyboard away and returns the form. Not cancelling
    // touches lets the same tap still reach the fields and buttons beneath.
    auto tap = ui::GestureRecognizer::make<ui::TapGestureRecognizer>([weak](ui::TapGestureRecognizer&) {
        if (auto s = weak.lock()) s->keyBoardWillHide();
    });
    tap->setCancelsTouchesInView(false);
    root->addGestureRecognizer(tap);
    auto& centre = fnd::NotificationCenter::defaultCenter();
    centre.addObserver(self, ui::Keyboard::willShowNotification, nullptr, &ChangeViewController::keyBoardWillShow);
    // The hide notification goes through keyboardWillHide, which drops the note and calls the same
    // keyBoardWillHide the screen tap uses.
    centre.addObserver(self, ui::Keyboard::willHideNotification, nullptr, &ChangeViewController::keyboardWillHide);

    // Interaction is turned on so the head picture's tap recognizer receives touches.
    form.peopleImage->setUserInteractionEnabled(true);
    form.peopleImage->addGestureRecognizer(ui::GestureRecognizer::make<ui::TapGestureRecognizer>(
        [weak](ui::TapGestureRecognizer&) {
            if (auto s = weak.lock()) s->addPhoto();
        }));
    form.sureBtn->addAction(ui::ControlEvent::touchUpInside,
                            fnd::weakCall(weak, &ChangeViewController::uploadUserInfromationWithBtn));
    const auto delegate = std::static_pointer_cast<ui::TextFieldDelegate>(self);
    // Tags run 0 to 4 in the order name, ID number, phone, address, email. OlderProfileRules::edit
    // chooses its rule by this number, so the order must match its rules.
    int tag = 0;
    for (const auto& field : {form.nameText, form.numberText, form.numberTwoText, form.addText, form.emalAddText}) {
        field->setDelegate(delegate);
        field->setTag(tag++);
    }
}

void ChangeViewController::say(const std::string& text) {
    kqManager_.showAndHideHUDWithTitleDetailTextInView(std::nullopt, text, scrollView_);
}

bool ChangeViewController::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& field,
                                                                                  ui::TextRange range,
                                                                                  const std::string& replacement) {
    // The clear button is turned on before the check, so it shows even when the keystroke is
    // refused.
    field.setClearButtonMode(ui::TextFieldViewMode::always);
    const std::string next = fnd::Text::replaceUtf16(field.text(), range.location, range.length, replacement);
    const auto keystroke = OlderProfileRules::edit(static_cast<int>(field.tag()), next);
    // A toast can come with an accepted or a refused keystroke; only accepted decides whether the
    // text changes.
    if (keystroke.toast) say(*keystroke.toast);
    return keystroke.accepted;
}

void ChangeViewController::keyBoardWillShow(const fnd::Notification& note) {
    formscroll::keyboardWillShow(*scrollView_, formscroll::screenCentre(), note, keyboardMoves);
}

void ChangeViewController::keyboardWillHide(const fnd::Notification&) { keyBoardWillHide(); }

void ChangeViewController::keyBoardWillHide() {
    // Back to where the form was before the keyboard came: an offset of (0, -20 - the bar's height)
    // would push the whole form down by that much on every tap on the screen.
    formscroll::keyboardWillHide(*scrollView_, formscroll::screenCentre(), keyboardMoves);
    // Ending editing is what makes the screen tap put the keyboard away. When the hide
    // notification calls this, the keyboard is already leaving.
    view()->endEditing(true);
}

void ChangeViewController::addPhoto() {
    // clickedButtonAtIndex treats index 0 as taking a photo and index 1 as choosing one from the
    // library.
    auto sheet = std::make_shared<ui::ActionSheet>(
        std::nullopt, std::static_pointer_cast<ui::ActionSheetDelegate>(sharedAs<ChangeViewController>()), "取消",
        std::nullopt, std::vector<std::string>{"拍照", "选择照片"});
    sheet->setStyle(ui::ActionSheetStyle::blackTranslucent);
    sheet->showInView(view());
    // The controller keeps the sheet; a later addPhoto replaces it.
    sheet_ = sheet;
}

bool ChangeViewController::isCameraAvailable() {
    return ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::camera);
}

bool ChangeViewController::isRearCameraAvailable() {
    return ui::ImagePickerController::isCameraDeviceAvailable(ui::ImagePickerCameraDevice::rear);
}

bool ChangeViewController::isFrontCameraAvailable() {
    return ui::ImagePickerController::isCameraDeviceAvailable(ui::ImagePickerCameraDevice::front);
}

bool ChangeViewController::isPhotoLibraryAvailable() {
    return ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::photoLibrary);
}

bool ChangeViewController::doesCameraSupportTakingPhotos() {
    return cameraSupportsMediaSourceType(ui::ImagePickerMediaType::image, ui::ImagePickerSourceType::camera);
}

bool ChangeViewController::canUserPickVideosFromPhotoLibrary() {
    return cameraSupportsMediaSourceType(ui::ImagePickerMediaType::movie, ui::ImagePickerSourceType::photoLibrary);
}

bool ChangeViewController::canUserPickPhotosFromPhotoLibrary() {
    return cameraSupportsMediaSourceType(ui::ImagePickerMediaType::image, ui::ImagePickerSourceType::photoLibrary);
}

// Despite the name, this works for any source: it is true only when the source lists the media
// type among those it offers.
bool ChangeViewController::cameraSupportsMediaSourceType(ui::ImagePickerMediaType paramMediaType,
                                                         ui::ImagePickerSourceType paramSourceType) {
    const auto offered = ui::ImagePickerController::availableMediaTypesForSourceType(paramSourceType);
    return std::find(offered.begin(), offered.end(), paramMediaType) != offered.end();
}

void ChangeViewController::clickedButtonAtIndex(ui::ActionSheet&, int buttonIndex) {
    // Any other index does nothing. So does a missing camera or library, with no message shown.
    if (buttonIndex == 0) {
        if (isCameraAvailable() && doesCameraSupportTakingPhotos()) presentPicker(ui::ImagePickerSourceType::camera);
    } else if (buttonIndex == 1) {
        if (isPhotoLibraryAvailable()) presentPicker(ui::ImagePickerSourceType::photoLibrary);
    }
}

void ChangeViewController::presentPicker(ui::ImagePickerSourceType source) {
    auto picker = std::make_shared<ui::ImagePickerController>();
    picker->setSourceType(source);
    // The camera opens on the front device when there is one; otherwise the picker keeps its
    // default.
    if (source == ui::ImagePickerSourceType::camera && isFrontCameraAvailable())
        picker->setCameraDevice(ui::ImagePickerCameraDevice::front);
    picker->setDelegate(std::static_pointer_cast<ui::ImagePickerControllerDelegate>(sharedAs<ChangeViewController>()));
    presentViewController(picker, true, [] { fnd::log("Picker View Controller is presented"); });
}

void ChangeViewController::imagePickerControllerDidFinishPickingPicture(ui::ImagePickerController& picker,
                                                                        const ui::PickedPicture& picked) {
    std::weak_ptr<ChangeViewController> weak = sharedAs<ChangeViewController>();
    const gfx::PictureRef original = picked.originalPicture;
    // The cropper is shown only after the picker has gone, so the two presentations never overlap.
    // The weak capture skips it if the controller is gone by then.
    picker.dismissViewController(true, [weak, original] {
        if (auto self = weak.lock()) self->showCropper(OlderProfileRules::scaledPicture(original));
    });
}

// A square three quarters of the screen wide, centred. On 320 × 568 it is 240 square at (40, 164),
// since 568 / 2 − 3 × 320 / 8 = 284 − 120.
gfx::Rect ChangeViewController::cropFrame(gfx::Size screen) {
    const double side = 3 * screen.width / 4;
    return {screen.width / 8, screen.height / 2 - 3 * screen.width / 8, side, side};
}

void ChangeViewController::showCropper(const gfx::PictureRef& picture) {
    if (!picture) return;  // nothing could be drawn: the head picture stays
    auto cropper =
        std::make_shared<ImageCropperViewController>(picture, cropFrame(ui::Screen::main().size()), cropperLimitScaleRatio);
    cropper->delegate = std::static_pointer_cast<ImageCropperDelegate>(sharedAs<ChangeViewController>());
    presentViewController(cropper, true);
}

void ChangeViewController::imageCropperDidFinished(ImageCropperViewController& cropper,
                                                   const gfx::PictureRef& editedImage) {
    // The picture is turned upright before it is shown and encoded. If that yields none,
    // imageData_ keeps whatever it held before.
    const gfx::PictureRef upright = ImageFixOrientation::fixOrientation(editedImage);
    changeView_->peopleImage->setPicture(upright);
    if (upright) imageData_ = upright->encodeJPEG(pictureQuality);
    cropper.dismissViewController(true);
}

void ChangeViewController::imageCropperDidCancel(ImageCropperViewController& cropper) {
    cropper.dismissViewController(true);
}

void ChangeViewController::uploadUserInfromationWithBtn() {
    // Ignored while submitting() holds, so one confirm cannot start a second round over the first.
    if (submitting()) return;
    const auto& form = *changeView_;
    // Checks the phone, email and ID number fields in that argument order. If any problem comes
    // back, its toast shows and nothing is sent.
    if (auto problem = OlderProfileRules::confirmProblem(textOf(form.numberTwoText), textOf(form.emalAddText),
                                                         textOf(form.numberText))) {
        say(*problem);
        return;
    }
    send();
}

void ChangeViewController::send() {
    const std::string userId = Session::userId();
    // Like the user centre's refresh: nothing goes out for nobody.
    if (!Session::loggedIn() || userId.empty()) return;
    const auto& form = *changeView_;
    const OlderProfileCalls::Profile profile{textOf(form.nameText), textOf(form.numberText),
                                             textOf(form.numberTwoText), textOf(form.addText),
                                             textOf(form.emalAddText)};
    // Reset at the start of each round, so at most one failure toast shows per round.
    failureTold_ = false;
    // Disabled until replied has counted every call back. A logged-out user returns before this
    // line, so the button is never disabled then.
    changeView_->sureBtn->setEnabled(false);
    auto self = sharedAs<ChangeViewController>();
    // Both calls share these handlers: a success reports no failure and a refusal reports the
    // server's message. The strong self keeps the controller alive until each reply arrives.
    auto saved = [self](const AlterPasswordModel&) { self->replied(std::nullopt); };
    auto refused = [self](const AlterPasswordModel&, const std::string& message) { self->replied(message); };
    // The picture goes only when one was cropped. imageData_ is not cleared here, so a later
    // confirm uploads the same picture again.
    if (!imageData_.empty()) {
        // pending_ is raised before each send, so a reply delivered at once cannot reach zero
        // early. With a picture it goes 0 → 2; the first reply brings it to 1 and the second to 0.
        ++pending_;
        pictureTicket_ = OlderProfileCalls::uploadPic(userId, imageData_)
                             .send(&URLDeal::alterModelWithJson, saved, refused,
                                   [self](const GatewayError&) { self->replied(pictureNetworkFailure); });
    }
    ++pending_;
    profileTicket_ = OlderProfileCalls::fillFullInfo(profile, userId)
                         .send(&URLDeal::alterModelWithJson, saved, refused,
                               [self](const GatewayError&) { self->replied(profileNetworkFailure); });
}

// A failure is counted like a success: each call's reply lowers pending_ once.
void ChangeViewController::replied(const std::optional<std::string>& failure) {
    // Only the first failure to arrive is toasted. For example, a picture network failure followed
    // by a profile refusal shows the network message alone.
    if (failure && !failureTold_) {
        failureTold_ = true;
        say(*failure);
    }
    // At zero the button comes back, whatever the outcome of either call.
    if (--pending_ == 0) changeView_->sureBtn->setEnabled(true);
}

}  // namespace zt
