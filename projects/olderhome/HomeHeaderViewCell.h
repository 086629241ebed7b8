#pragma once
// A collection cell that shows one picture over its whole area, also after it is resized.

#include "platform/gfx/Picture.h"
#include "platform/ui/CollectionViewCell.h"

#include <memory>

namespace ui {
class ImageView;
}

namespace zt {

class HomeHeaderViewCell : public ui::CollectionViewCell {
public:
    using ui::CollectionViewCell::CollectionViewCell;
    ~HomeHeaderViewCell() override;

    const gfx::PictureRef& image() const { return image_; }
    void setImage(gfx::PictureRef picture);
    // Made on first use and held by the content view.
    std::shared_ptr<ui::ImageView> imageView();

    void layoutSubviews() override;

private:
    gfx::PictureRef image_;
    std::weak_ptr<ui::ImageView> imageView_;
};

}  // namespace zt
