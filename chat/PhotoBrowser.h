#pragma once
// A full-screen browser of chat pictures: one photo at a time, from a data source that it asks for
// the count and for each photo (an image, or an address loaded when shown).

#include "platform/gfx/Picture.h"
#include "platform/ui/ViewController.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class ImageView;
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
    // Asks the data source again and shows the photo at the current index.
    void reloadData();

    std::size_t currentIndex() const { return currentIndex_; }
    void setCurrentPhotoIndex(std::size_t index);
    std::size_t photoCount() const { return count_; }
    // The photo shown, as the data source gave it.
    const std::optional<PhotoBrowserPhoto>& shownPhoto() const { return shown_; }

    bool displayActionButton = true;
    bool displayNavArrows = false;
    bool displaySelectionButtons = false;
    bool alwaysShowControls = false;
    bool zoomPhotosToFill = true;
    bool enableGrid = true;
    bool startOnGrid = false;

private:
    void show();

    std::weak_ptr<PhotoBrowserDataSource> dataSource_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::size_t currentIndex_ = 0;
    std::size_t count_ = 0;
    std::optional<PhotoBrowserPhoto> shown_;
};

}  // namespace zt
