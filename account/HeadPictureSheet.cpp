/*
 * Carries out the flow the header describes. show() builds a new sheet on each call and keeps only
 * a weak reference to it. album() and camera() both go through present(), which builds a new
 * picker, sets its source, editing flag and delegate, and presents it animated from the screen
 * passed in.
 */
#include "account/HeadPictureSheet.h"

#include "platform/ui/AlertView.h"

#include <optional>
#include <string>
#include <vector>

namespace zt {

void HeadPictureSheet::show(ui::ViewController& screen, const std::shared_ptr<ui::ActionSheetDelegate>& delegate) {
    // There is no title and no destructive button, so passing the album text first and "拍照" second
    // fixes the button indices the delegate receives.
    auto sheet = std::make_shared<ui::ActionSheet>(std::nullopt, delegate, "取消", std::nullopt,
                                                   std::vector<std::string>{texts_.album, "拍照"});
    sheet->setStyle(ui::ActionSheetStyle::blackTranslucent);
    sheet->showInView(screen.view());
    // The reference is weak, so the sheet lives only as long as something else holds it; after
    // that, sheet() returns null.
    sheet_ = sheet;
}

void HeadPictureSheet::album(ui::ViewController& screen,
                             const std::shared_ptr<ui::ImagePickerControllerDelegate>& delegate) const {
    present(screen, delegate, ui::ImagePickerSourceType::photoLibrary);
}

void HeadPictureSheet::camera(ui::ViewController& screen,
                              const std::shared_ptr<ui::ImagePickerControllerDelegate>& delegate) const {
    if (!ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::camera)) {
        // The weak delegate is empty, so nothing hears the alert's button.
        auto alert = std::make_shared<ui::AlertView>(texts_.noCameraTitle, texts_.noCameraMessage,
                                                     std::weak_ptr<ui::AlertViewDelegate>(), texts_.noCameraButton);
        alert->show();
        return;
    }
    present(screen, delegate, ui::ImagePickerSourceType::camera);
}

void HeadPictureSheet::present(ui::ViewController& screen,
                               const std::shared_ptr<ui::ImagePickerControllerDelegate>& delegate,
                               ui::ImagePickerSourceType source) const {
    auto picker = std::make_shared<ui::ImagePickerController>();
    picker->setSourceType(source);
    picker->setAllowsEditing(allowsEditing_);
    picker->setDelegate(delegate);
    screen.presentViewController(picker, true);
}

}  // namespace zt
