#pragma once
// Where a new head picture comes from, for both user centres: a sheet without title offering the
// album (index 0) and "拍照" (index 1) over "取消", black translucent, in the screen's view; then
// the image picker on the photo library, or on the camera when the device has one (without one, an
// alert says so and nothing else happens). The screen stays the sheet's and the picker's delegate:
// it sends each choice here and receives the picture.

#include "platform/ui/ActionSheet.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ViewController.h"

#include <memory>

namespace zt {

class HeadPictureSheet {
public:
    struct Texts {
        const char* album;  // the first button
        // The alert shown when there is no camera.
        const char* noCameraTitle;
        const char* noCameraMessage;
        const char* noCameraButton;
    };

    HeadPictureSheet(Texts texts, bool allowsEditing) : texts_(texts), allowsEditing_(allowsEditing) {}

    void show(ui::ViewController& screen, const std::shared_ptr<ui::ActionSheetDelegate>& delegate);
    // The sheet on screen (none when none).
    std::shared_ptr<ui::ActionSheet> sheet() const { return sheet_.lock(); }

    void album(ui::ViewController& screen, const std::shared_ptr<ui::ImagePickerControllerDelegate>& delegate) const;
    void camera(ui::ViewController& screen, const std::shared_ptr<ui::ImagePickerControllerDelegate>& delegate) const;

private:
    void present(ui::ViewController& screen, const std::shared_ptr<ui::ImagePickerControllerDelegate>& delegate,
                 ui::ImagePickerSourceType source) const;

    Texts texts_;
    bool allowsEditing_;
    std::weak_ptr<ui::ActionSheet> sheet_;
};

}  // namespace zt
