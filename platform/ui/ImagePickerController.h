#pragma once
// The picker of pictures, presented modally: a grid of the user's pictures (see PhotoLibrary),
// newest first, where a tap chooses one. With editing allowed a crop screen follows, where the
// user moves the picture under a square (CropView) and confirms with "选取" or goes back to the
// grid with "取消"; "取消" on the grid cancels the picker.
//
// The delegate is held weakly and hears the outcome. Its default bodies close the picker
// (animated), as does a picker without a delegate; a delegate that answers closes it itself.
//
// The desktop has no camera: isSourceTypeAvailable() answers false for it unless a test installs
// another answer. A picker asked for a source that is not available keeps the one it has (logged).
// With the camera source (available only in tests) the picker shows its library all the same.

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Picture.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PhotoLibrary.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace ui {

class ImagePickerController;

enum class ImagePickerSourceType { photoLibrary, camera };

struct PickedPicture {
    gfx::PictureRef originalPicture;
    // With editing allowed: the square the user chose, and where it lies in the original (points).
    gfx::PictureRef editedPicture;
    gfx::Rect cropRect;
    std::filesystem::path path;  // the file it came from
};

class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerControllerDidFinishPickingPicture(ImagePickerController& picker,
                                                              const PickedPicture& picked);
    virtual void imagePickerControllerDidCancel(ImagePickerController& picker);
};

class ImagePickerController : public NavigationController {
public:
    using Availability = std::function<bool(ImagePickerSourceType source)>;

    static bool isSourceTypeAvailable(ImagePickerSourceType source);
    // Empty restores the desktop's answer: the photo library yes, the camera no.
    static void setAvailability(Availability availability);

    ImagePickerController();
    ~ImagePickerController() override;

    ImagePickerSourceType sourceType() const { return sourceType_; }
    void setSourceType(ImagePickerSourceType source);
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool allows) { allowsEditing_ = allows; }

    // The pictures shown; PhotoLibrary::create() of the default folder unless one is set before
    // the picker is shown.
    std::shared_ptr<PhotoLibrary> library();
    void setLibrary(std::shared_ptr<PhotoLibrary> library) { library_ = std::move(library); }

    std::shared_ptr<ImagePickerControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // The grid's answers. A chosen picture is read off the main loop first; taps meanwhile are
    // ignored.
    void choose(const PhotoAsset& asset);
    void cancel();
    void finish(const PickedPicture& picked);

    void loadView() override;

private:
    void chosen(const PhotoAsset& asset, gfx::PictureRef picture);

    ImagePickerSourceType sourceType_ = ImagePickerSourceType::photoLibrary;
    bool allowsEditing_ = false;
    bool choosing_ = false;
    std::shared_ptr<PhotoLibrary> library_;
    std::weak_ptr<ImagePickerControllerDelegate> delegate_;
};

}  // namespace ui
