/*
 * Presents the picker as a navigation stack rooted at a grid of the library's pictures; a tap
 * reads the chosen picture off the main loop, then either pushes a crop screen or finishes
 * straight away. The grid and crop screens reach the picker through their navigation controller
 * and report back through choose(), cancel() and finish(), which forward to the weak delegate or
 * dismiss the picker. Source and camera-device availability and the movie recorder are
 * process-wide hooks held in function-local statics, empty by default. Recording runs on a serial
 * queue and posts its outcome back to the main loop. The choosing_ flag ignores further taps while
 * a read or recording is pending.
 */
#include "platform/ui/ImagePickerController.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SerialQueue.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CropView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"

#include <fmt/format.h>

#include <algorithm>
#include <list>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace ui {
namespace {

constexpr int kColumns = 4;
constexpr double kSpacing = 2;
// Thumbnails kept while the grid is open; the rest are drawn again when they come back.
constexpr std::size_t kThumbnailsKept = 240;
const char* const kCellIdentifier = "photo";

// Empty until setAvailability installs an answer; isSourceTypeAvailable then falls back to the
// built-in one.
ImagePickerController::Availability& availability() {
    static ImagePickerController::Availability answer;
    return answer;
}

ImagePickerController::CameraDeviceAvailability& cameraDeviceAvailability() {
    static ImagePickerController::CameraDeviceAvailability answer;
    return answer;
}

// An empty recorder means no movie recording: canRecordMovie and availableMediaTypesForSourceType
// both test it.
ImagePickerController::MovieRecorder& movieRecorder() {
    static ImagePickerController::MovieRecorder recorder;
    return recorder;
}

// Answers null when the screen is not inside an ImagePickerController, for example after it has
// been popped, so every caller checks it.
std::shared_ptr<ImagePickerController> pickerOf(const ViewController& screen) {
    return std::dynamic_pointer_cast<ImagePickerController>(screen.navigationController());
}

class PhotoCell : public CollectionViewCell {
public:
    explicit PhotoCell(const gfx::Rect& frame) : CollectionViewCell(frame) {
        contentView()->setBackgroundColor(gfx::Color::white(0.9));
        imageView = std::make_shared<ImageView>(contentView()->bounds());
        imageView->setContentMode(gfx::ContentMode::aspectFill);
        imageView->setClipsToBounds(true);
        imageView->setAutoresizingMask(AutoresizingMask::flexibleSize);
        contentView()->addSubview(imageView);
    }
    // Clearing the path makes a thumbnail that arrives late for the previous picture fail the path
    // check in the load callback, so it does not land in the reused cell.
    void prepareForReuse() override {
        CollectionViewCell::prepareForReuse();
        imageView->setPicture(nullptr);
        path.clear();
    }

    std::shared_ptr<ImageView> imageView;
    std::filesystem::path path;  // the picture this cell shows now
};

// The grid of the library's pictures.
class PhotoGridViewController : public ViewController, public CollectionViewDataSource, public CollectionViewDelegate {
public:
    // The grid is made its collection's data source and delegate. Its cells are PhotoCells with
    // flexible size, so the layout's item size from itemSide() decides the grid.
    void viewDidLoad() override {
        auto view = this->view();
        view->setBackgroundColor(gfx::Color::white());
        auto layout = std::make_shared<CollectionViewFlowLayout>();
        layout->minimumInteritemSpacing = kSpacing;
        layout->minimumLineSpacing = kSpacing;
        collection_ = std::make_shared<CollectionView>(view->bounds(), layout);
        collection_->setAutoresizingMask(AutoresizingMask::flexibleSize);
        collection_->setBackgroundColor(gfx::Color::white());
        collection_->registerClassForCellWithReuseIdentifier<PhotoCell>(kCellIdentifier);
        auto self = sharedAs<PhotoGridViewController>();
        collection_->setDataSource(self);
        collection_->setDelegate(self);
        view->addSubview(collection_);

        empty_ = std::make_shared<Label>(view->bounds());
        empty_->setAutoresizingMask(AutoresizingMask::flexibleSize);
        empty_->setText("没有照片");
        empty_->setTextAlignment(gfx::TextAlignment::center);
        empty_->setTextColor(gfx::Color::gray());
        empty_->setFont(gfx::Font::system(17));
        view->addSubview(empty_);

        // The bar button holds its action, so the grid is captured weakly; once the grid is gone
        // the tap does nothing.
        std::weak_ptr<PhotoGridViewController> weak = self;
        navigationItem()->setRightBarButtonItem(
            BarButtonItem::withTitle("取消", BarButtonItemStyle::plain, [weak](BarButtonItem&) {
                if (auto grid = weak.lock()) {
                    if (auto picker = pickerOf(*grid)) picker->cancel();
                }
            }));
    }

    // The title and the left button are set again on every appearance, from the picker's settings
    // at that moment. The left button is removed when recording is not possible.
    void viewWillAppear(bool animated) override {
        ViewController::viewWillAppear(animated);
        if (auto picker = pickerOf(*this)) {
            setTitle(picker->sourceType() == ImagePickerSourceType::camera ? "相机" : "照片");
            if (picker->canRecordMovie()) {
                std::weak_ptr<ImagePickerController> weakPicker = picker;
                navigationItem()->setLeftBarButtonItem(
                    BarButtonItem::withTitle("录像", BarButtonItemStyle::plain, [weakPicker](BarButtonItem&) {
                        if (auto p = weakPicker.lock()) p->recordMovie();
                    }));
            } else {
                navigationItem()->setLeftBarButtonItem(nullptr);
            }
            // Read when the grid first comes up, from the library set by then.
            if (!loaded_) {
                loaded_ = true;
                assets_ = picker->library()->assets();
                // Shows the empty-library label only when there are no assets.
                empty_->setHidden(!assets_.empty());
                collection_->reloadData();
            }
        }
    }

    int collectionViewNumberOfItemsInSection(CollectionView&, int) override { return static_cast<int>(assets_.size()); }

    std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(CollectionView& collection,
                                                                             const IndexPath& indexPath) override {
        auto cell = std::dynamic_pointer_cast<PhotoCell>(
            collection.dequeueReusableCellWithReuseIdentifierForIndexPath(kCellIdentifier, indexPath));
        const auto index = static_cast<std::size_t>(indexPath.item());
        // A cell that is not a PhotoCell, or an index past the assets, is returned as it is,
        // without a picture.
        if (!cell || index >= assets_.size()) return cell;
        const PhotoAsset& asset = assets_[index];
        cell->path = asset.path;
        // A cached thumbnail is shown at once, and the lookup marks it as the most recently used.
        if (auto kept = thumbnail(asset.path.string())) {
            cell->imageView->setPicture(kept);
            return cell;
        }
        cell->imageView->setPicture(nullptr);
        auto picker = pickerOf(*this);
        if (!picker) return cell;
        std::weak_ptr<PhotoCell> weakCell = cell;
        std::weak_ptr<PhotoGridViewController> weakGrid = sharedAs<PhotoGridViewController>();
        const std::filesystem::path path = asset.path;
        // The thumbnail is asked for at the cell's side and the screen's scale. Both the cell and
        // the grid are captured weakly so that a pending load keeps neither alive.
        picker->library()->loadThumbnail(asset, itemSide(), Screen::main().scale(),
                                         [weakCell, weakGrid, path](gfx::PictureRef picture) {
                                             if (!picture) return;
                                             if (auto grid = weakGrid.lock()) grid->keep(path.string(), picture);
                                             // The cell may show another picture by now.
                                             auto cell = weakCell.lock();
                                             if (cell && cell->path == path) cell->imageView->setPicture(picture);
                                         });
        return cell;
    }

    gfx::Size collectionViewLayoutSizeForItemAtIndexPath(CollectionView&, CollectionViewFlowLayout&,
                                                         const IndexPath&) override {
        return {itemSide(), itemSide()};
    }

    void collectionViewDidSelectItemAtIndexPath(CollectionView& collection, const IndexPath& indexPath) override {
        // Selection is cleared at once without animation; a tap only chooses and does not leave a
        // selected cell.
        collection.deselectItemAtIndexPath(indexPath, false);
        const auto index = static_cast<std::size_t>(indexPath.item());
        if (index >= assets_.size()) return;
        if (auto picker = pickerOf(*this)) picker->choose(assets_[index]);
    }

private:
    // Four columns with three gaps between them. For example, a width of 320 gives floor((320 −
    // 2·3) / 4) = floor(78.5) = 78. The result is never below 1, and the screen's width is used
    // before the collection exists.
    double itemSide() const {
        const double width = collection_ ? collection_->bounds().width() : Screen::main().bounds().width();
        return std::max(1.0, std::floor((width - kSpacing * (kColumns - 1)) / kColumns));
    }

    gfx::PictureRef thumbnail(const std::string& path) {
        auto it = thumbnails_.find(path);
        if (it == thumbnails_.end()) return nullptr;
        // Moves this path's entry in uses_ to the back, the most recently used end. splice relinks
        // the node, so the iterator stored in Kept stays valid.
        uses_.splice(uses_.end(), uses_, it->second.use);
        return it->second.picture;
    }

    void keep(const std::string& path, gfx::PictureRef picture) {
        if (auto it = thumbnails_.find(path); it != thumbnails_.end()) {
            // Replacing the picture of an entry already kept leaves its place in the use order
            // unchanged.
            it->second.picture = std::move(picture);
            return;
        }
        uses_.push_back(path);
        thumbnails_[path] = {std::move(picture), std::prev(uses_.end())};
        // Once a new entry makes 241, the one at the front of uses_, which has gone longest
        // without use, is evicted from both containers.
        if (thumbnails_.size() > kThumbnailsKept) {
            thumbnails_.erase(uses_.front());
            uses_.pop_front();
        }
    }

    // `use` points at this path's node in uses_; std::list iterators stay valid while other nodes
    // are spliced or erased, so the map and list stay paired.
    struct Kept {
        gfx::PictureRef picture;
        std::list<std::string>::iterator use;
    };

    std::shared_ptr<CollectionView> collection_;
    std::shared_ptr<Label> empty_;
    std::vector<PhotoAsset> assets_;
    bool loaded_ = false;
    std::unordered_map<std::string, Kept> thumbnails_;
    std::list<std::string> uses_;
};

// Moving the chosen picture under the square before confirming.
class PhotoCropViewController : public ViewController {
public:
    PhotoCropViewController(PhotoAsset asset, gfx::PictureRef picture)
        : asset_(std::move(asset)), picture_(std::move(picture)) {}

    void viewDidLoad() override {
        setTitle("移动照片");
        auto view = this->view();
        view->setBackgroundColor(gfx::Color::black());
        crop_ = std::make_shared<CropView>(view->bounds());
        crop_->setAutoresizingMask(AutoresizingMask::flexibleSize);
        crop_->setPicture(picture_);
        view->addSubview(crop_);

        std::weak_ptr<PhotoCropViewController> weak = sharedAs<PhotoCropViewController>();
        navigationItem()->setLeftBarButtonItem(
            BarButtonItem::withTitle("取消", BarButtonItemStyle::plain, [weak](BarButtonItem&) {
                auto self = weak.lock();
                // Goes back to the grid without telling the delegate; only the grid's own cancel
                // button cancels the picker.
                if (auto picker = self ? pickerOf(*self) : nullptr) picker->popViewController(true);
            }));
        navigationItem()->setRightBarButtonItem(
            BarButtonItem::withTitle("选取", BarButtonItemStyle::done, [weak](BarButtonItem&) {
                if (auto self = weak.lock()) self->confirm();
            }));
    }

private:
    // The picked result carries both the full picture and the crop, with the crop rectangle from
    // the CropView; mediaType stays image.
    void confirm() {
        auto picker = pickerOf(*this);
        if (!picker) return;
        PickedPicture picked;
        picked.originalPicture = picture_;
        picked.editedPicture = crop_->croppedPicture();
        picked.cropRect = crop_->cropRect();
        picked.path = asset_.path;
        picker->finish(picked);
    }

    PhotoAsset asset_;
    gfx::PictureRef picture_;
    std::shared_ptr<CropView> crop_;
};

}  // namespace

// The default bodies only close the picker; a delegate that overrides them must dismiss the picker
// itself.
void ImagePickerControllerDelegate::imagePickerControllerDidFinishPickingPicture(ImagePickerController& picker,
                                                                                 const PickedPicture&) {
    picker.dismissViewController(true);
}

void ImagePickerControllerDelegate::imagePickerControllerDidCancel(ImagePickerController& picker) {
    picker.dismissViewController(true);
}

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType source) {
    // An installed answer decides everything; without one only the photo library is available.
    if (const auto& answer = availability()) return answer(source);
    return source == ImagePickerSourceType::photoLibrary;
}

void ImagePickerController::setAvailability(Availability answer) { availability() = std::move(answer); }

std::vector<ImagePickerMediaType> ImagePickerController::availableMediaTypesForSourceType(ImagePickerSourceType source) {
    if (!isSourceTypeAvailable(source)) return {};
    // For example, the camera with a recorder installed offers image and movie; the library offers
    // only image, and an unavailable source offers nothing.
    if (source == ImagePickerSourceType::camera && movieRecorder())
        return {ImagePickerMediaType::image, ImagePickerMediaType::movie};
    return {ImagePickerMediaType::image};
}

bool ImagePickerController::isCameraDeviceAvailable(ImagePickerCameraDevice device) {
    if (const auto& answer = cameraDeviceAvailability()) return answer(device);
    return false;
}

void ImagePickerController::setCameraDeviceAvailability(CameraDeviceAvailability answer) {
    cameraDeviceAvailability() = std::move(answer);
}

void ImagePickerController::setMovieRecorder(MovieRecorder recorder) { movieRecorder() = std::move(recorder); }

std::filesystem::path ImagePickerController::temporaryFolder() { return fnd::Paths::caches() / "picker"; }

bool ImagePickerController::isTemporaryMovie(const std::filesystem::path& path) {
    std::error_code error;
    // symlink_status does not follow links, so a link placed in the folder is rejected even when
    // it points at a regular file. A missing path leaves a not-found status and also answers
    // false.
    if (path.empty() || !std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error))) return false;
    const auto folder = std::filesystem::canonical(temporaryFolder(), error);
    if (error) return false;
    // Both sides are made canonical so that relative paths or ".." steps compare equal. Only the
    // direct parent is compared, so a file in a subfolder of the temporary folder answers false.
    const auto parent = std::filesystem::canonical(std::filesystem::absolute(path).parent_path(), error);
    return !error && parent == folder;
}

bool ImagePickerController::canRecordMovie() const {
    return sourceType_ == ImagePickerSourceType::camera && movieRecorder() &&
           std::find(mediaTypes_.begin(), mediaTypes_.end(), ImagePickerMediaType::movie) != mediaTypes_.end();
}

void ImagePickerController::recordMovie() {
    // Ignored while a picture is being read or another recording runs, since both set choosing_.
    if (choosing_ || !canRecordMovie()) return;
    const auto folder = temporaryFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The folder is restricted to its owner before anything is written into it; an error there
    // logs and gives up without recording.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    if (error) {
        fnd::log("image picker: no folder for the movie: {}", error.message());
        return;
    }
    // The millisecond time plus a counter that grows for the whole process gives names like
    // "movie-<ms>-3.mov". The loop still skips any name that already exists.
    static unsigned counter = 0;
    std::filesystem::path path;
    do {
        path = folder / fmt::format("movie-{}-{}.mov", static_cast<long long>(fnd::now() * 1000), ++counter);
    } while (std::filesystem::exists(path));
    choosing_ = true;
    // A new flag for each recording; isCapturingVideo() answers true from here until recorded()
    // runs.
    stopCapture_ = std::make_shared<std::atomic<bool>>(false);
    // The queue is made on the first recording and reused for later ones, so recordings run one at
    // a time.
    if (!recording_) recording_ = std::make_unique<fnd::SerialQueue>("camera");
    std::weak_ptr<ImagePickerController> weak = sharedAs<ImagePickerController>();
    // The recorder is copied into the task, so installing another recorder does not affect a
    // recording under way. The shared stop flag stays alive for the worker even after stopCapture_
    // is reset.
    recording_->async([weak, path, recorder = movieRecorder(), stop = stopCapture_] {
        const auto failure = recorder(path, *stop);
        // The outcome is handed back on the main loop. The weak capture lets a picker that is
        // already gone get nothing.
        fnd::RunLoop::main().post([weak, path, failure] {
            if (auto self = weak.lock()) self->recorded(path, failure);
        });
    });
}

void ImagePickerController::stopVideoCapture() {
    // Only raises the flag; the recording ends when the recorder sees it, and its result still
    // arrives through recorded().
    if (stopCapture_) *stopCapture_ = true;
}

void ImagePickerController::recorded(const std::filesystem::path& path, const std::optional<std::string>& error) {
    // Clearing choosing_ and the stop flag first makes the picker accept taps again whether or not
    // the recording failed.
    choosing_ = false;
    stopCapture_.reset();
    if (error) {
        fnd::log("image picker: the movie could not be recorded: {}", *error);
        return;
    }
    PickedPicture picked;
    picked.mediaType = ImagePickerMediaType::movie;
    picked.path = path;
    finish(picked);
}

ImagePickerController::ImagePickerController() : NavigationController(std::make_shared<PhotoGridViewController>()) {}

ImagePickerController::~ImagePickerController() {
    // The recording's queue is finished before the picker goes: a recording that waits to be
    // stopped would never let it go.
    stopVideoCapture();
}

// An unavailable source is logged and the current one kept.
void ImagePickerController::setSourceType(ImagePickerSourceType source) {
    if (!isSourceTypeAvailable(source)) {
        fnd::log("image picker: the {} is not available here",
                 source == ImagePickerSourceType::camera ? "camera" : "photo library");
        return;
    }
    sourceType_ = source;
}

void ImagePickerController::setCameraDevice(ImagePickerCameraDevice device) {
    if (!isCameraDeviceAvailable(device)) {
        fnd::log("image picker: the {} camera is not available here", device == ImagePickerCameraDevice::front ? "front" : "rear");
        return;
    }
    cameraDevice_ = device;
}

// The default library is created on first use; setLibrary must come before the grid first appears,
// since the grid reads the assets only once.
std::shared_ptr<PhotoLibrary> ImagePickerController::library() {
    if (!library_) library_ = PhotoLibrary::create();
    return library_;
}

void ImagePickerController::loadView() {
    NavigationController::loadView();
    view()->setBackgroundColor(gfx::Color::white());
}

void ImagePickerController::choose(const PhotoAsset& asset) {
    // Taps that arrive while a picture is still being read are dropped.
    if (choosing_) return;
    choosing_ = true;
    std::weak_ptr<ImagePickerController> weak = sharedAs<ImagePickerController>();
    library()->loadPicture(asset, [weak, asset](gfx::PictureRef picture) {
        if (auto self = weak.lock()) self->chosen(asset, std::move(picture));
    });
}

void ImagePickerController::chosen(const PhotoAsset& asset, gfx::PictureRef picture) {
    choosing_ = false;
    // A picture that cannot be read is logged; choosing_ is already cleared, so another tap can
    // try again.
    if (!picture) {
        fnd::log("image picker: {} could not be read", asset.path.filename().string());
        return;
    }
    // With editing allowed, the crop screen is pushed and finishes later through confirm();
    // without it, the original picture is handed over with no edited picture and an empty crop
    // rectangle.
    if (allowsEditing_) {
        pushViewController(std::make_shared<PhotoCropViewController>(asset, std::move(picture)), true);
        return;
    }
    PickedPicture picked;
    picked.originalPicture = std::move(picture);
    picked.path = asset.path;
    finish(picked);
}

void ImagePickerController::cancel() {
    // Holds a strong reference so that the picker outlives the delegate callback, even if the
    // delegate drops its own reference while dismissing.
    auto keep = sharedAs<ImagePickerController>();
    if (auto d = delegate_.lock()) {
        d->imagePickerControllerDidCancel(*this);
    } else {
        dismissViewController(true);
    }
}

void ImagePickerController::finish(const PickedPicture& picked) {
    // Same strong reference as in cancel(), held across the delegate callback or the default
    // dismissal.
    auto keep = sharedAs<ImagePickerController>();
    if (auto d = delegate_.lock()) {
        d->imagePickerControllerDidFinishPickingPicture(*this, picked);
    } else {
        dismissViewController(true);
    }
}

}  // namespace ui
