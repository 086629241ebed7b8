#pragma once
// A full-screen browser of chat pictures: one photo at a time, from a data source that it asks for
// the count and for each photo (an image, or an address loaded when shown). A swipe goes to the
// next or the previous photo, a pinch zooms the photo within kMinZoom..kMaxZoom, a counter
// "n / m" tells where the user is, and a tap closes the browser.

#include "platform/gfx/Picture.h"
#include "platform/ui/ViewController.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class ImageView;
class Label;
}

namespace zt {

struct PhotoBrowserPhoto {
    gfx::PictureRef image;
    std::string url;  // used when there is no image
};

class PhotoBrowserDataSource {
public:
    virtual ~PhotoBrowserDataSource() = default;
    virtual std::size_t numberOfPhotosInPhotoBrowser() const = 0;
    virtual std::optional<PhotoBrowserPhoto> photoBrowserPhotoAtIndex(std::size_t index) const = 0;
};

class PhotoBrowser : public ui::ViewController {
public:
    explicit PhotoBrowser(std::weak_ptr<PhotoBrowserDataSource> dataSource);

    void viewDidLoad() override;
    // The photos fill the screen: the container's bar is hidden.
    void viewWillAppear(bool animated) override;
    // Asks the data source again and shows the photo at the current index.
    void reloadData();

    std::size_t currentIndex() const { return currentIndex_; }
    void setCurrentPhotoIndex(std::size_t index);
    std::size_t photoCount() const { return count_; }
    // The photo shown, as the data source gave it.
    const std::optional<PhotoBrowserPhoto>& shownPhoto() const { return shown_; }

    static constexpr double kMinZoom = 1;
    static constexpr double kMaxZoom = 3;
    double zoomScale() const { return zoom_; }
    // Clamped to kMinZoom..kMaxZoom; the photo scales about the middle of the screen.
    void setZoomScale(double scale);
    // "n / m" of the photo shown; empty without photos.
    std::string counterText() const;
    void showNextPhoto();
    void showPreviousPhoto();
    // Closes the browser: it, or the container it was presented in, is dismissed.
    void close();

    bool displayActionButton = true;
    bool displayNavArrows = false;
    bool displaySelectionButtons = false;
    bool alwaysShowControls = false;
    bool zoomPhotosToFill = true;
    bool enableGrid = true;
    bool startOnGrid = false;

private:
    void show();
    void addGestures();

    std::weak_ptr<PhotoBrowserDataSource> dataSource_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> counter_;
    double zoom_ = kMinZoom;
    double pinchStart_ = kMinZoom;
    std::size_t currentIndex_ = 0;
    std::size_t count_ = 0;
    std::optional<PhotoBrowserPhoto> shown_;
};

}  // namespace zt
