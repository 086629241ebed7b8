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
// Likewise no camera device (rear or front) is available unless a test says so; the picker uses
// the rear one unless told to use another that is available.
//
// Movies: with the camera source and the movie among its media types the picker offers "录像",
// which records a movie (the camera stand-in installed with setMovieRecorder(), off the main loop)
// into the picker's temporary folder and hands it over as a picked movie. That file is the picker's
// own copy: the receiver may delete it (isTemporaryMovie() tells such a file from any other).
// stopVideoCapture() asks a recording under way to end; what was recorded is handed over as usual.

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Picture.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PhotoLibrary.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fnd {
class SerialQueue;
}

namespace ui {

class ImagePickerController;

enum class ImagePickerSourceType { photoLibrary, camera };
enum class ImagePickerMediaType { image, movie };
enum class ImagePickerCameraDevice { rear, front };

// A picked picture, or a picked movie (mediaType movie: only `path`, the movie's file).
struct PickedPicture {
    gfx::PictureRef originalPicture;
    // With editing allowed: the square the user chose, and where it lies in the original (points).
    gfx::PictureRef editedPicture;
    gfx::Rect cropRect;
    std::filesystem::path path;  // the file it came from
    ImagePickerMediaType mediaType = ImagePickerMediaType::image;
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
    using CameraDeviceAvailability = std::function<bool(ImagePickerCameraDevice device)>;
    // Writes a movie to the path; nothing when it did, else the reason. Runs off the main loop;
    // `stop` turns true when the recording is to end where it is.
    using MovieRecorder = std::function<std::optional<std::string>(const std::filesystem::path& output,
                                                                   const std::atomic<bool>& stop)>;

    static bool isSourceTypeAvailable(ImagePickerSourceType source);
    // Empty restores the desktop's answer: the photo library yes, the camera no.
    static void setAvailability(Availability availability);
    // What a source offers: nothing when it is not available; the library holds pictures only; the
    // camera takes pictures, and movies once a recorder is installed.
    static std::vector<ImagePickerMediaType> availableMediaTypesForSourceType(ImagePickerSourceType source);
    static bool isCameraDeviceAvailable(ImagePickerCameraDevice device);
    // Empty restores the desktop's answer: no camera device.
    static void setCameraDeviceAvailability(CameraDeviceAvailability availability);
    // The camera's movie recording; without one "录像" is not offered.
    static void setMovieRecorder(MovieRecorder recorder);
    // Where recorded movies are put (in the program's own cache folder, 0700; made on demand).
    static std::filesystem::path temporaryFolder();
    // True only for a regular file (not a link) directly inside temporaryFolder().
    static bool isTemporaryMovie(const std::filesystem::path& path);

    ImagePickerController();
    ~ImagePickerController() override;

    ImagePickerSourceType sourceType() const { return sourceType_; }
    void setSourceType(ImagePickerSourceType source);
    // What may be picked; the image alone unless set.
    const std::vector<ImagePickerMediaType>& mediaTypes() const { return mediaTypes_; }
    void setMediaTypes(std::vector<ImagePickerMediaType> types) { mediaTypes_ = std::move(types); }
    // The camera source with the movie among the media types, and a recorder installed.
    bool canRecordMovie() const;
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
    // The camera the picker takes pictures with: the rear one unless set. A device that is not
    // available is not taken (logged).
    ImagePickerCameraDevice cameraDevice() const { return cameraDevice_; }
    void setCameraDevice(ImagePickerCameraDevice device);

    // The pictures shown; PhotoLibrary::create() of the default folder unless one is set before
    // the picker is shown.
    std::shared_ptr<PhotoLibrary> library();
    void setLibrary(std::shared_ptr<PhotoLibrary> library) { library_ = std::move(library); }

    std::shared_ptr<ImagePickerControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // The grid's answers. A chosen picture is read off the main loop first; taps meanwhile are
    // ignored.
    void choose(const PhotoAsset& asset);
    // "录像": records a movie and, once written, finishes with it; a failure is logged and the picker
    // stays. Taps meanwhile are ignored.
    void recordMovie();
    // Ends the recording under way, if any.
    void stopVideoCapture();
    bool isCapturingVideo() const { return static_cast<bool>(stopCapture_); }
    void cancel();
    void finish(const PickedPicture& picked);

    void loadView() override;

private:
    void chosen(const PhotoAsset& asset, gfx::PictureRef picture);
    void recorded(const std::filesystem::path& path, const std::optional<std::string>& error);

    ImagePickerSourceType sourceType_ = ImagePickerSourceType::photoLibrary;
    std::vector<ImagePickerMediaType> mediaTypes_{ImagePickerMediaType::image};
    bool allowsEditing_ = false;
    ImagePickerCameraDevice cameraDevice_ = ImagePickerCameraDevice::rear;
    bool choosing_ = false;
    // The stop signal of the recording under way; none while nothing records.
    std::shared_ptr<std::atomic<bool>> stopCapture_;
    std::unique_ptr<fnd::SerialQueue> recording_;
    std::shared_ptr<PhotoLibrary> library_;
    std::weak_ptr<ImagePickerControllerDelegate> delegate_;
};

}  // namespace ui
