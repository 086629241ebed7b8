#pragma once
// A cell of a cycling picture banner: one picture filling the cell, by asset name or fetched from a
// web address.

#include "platform/ui/CollectionViewCell.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class ImageView;
}

namespace zt {

class CycleViewCell : public ui::CollectionViewCell {
public:
    explicit CycleViewCell(const gfx::Rect& frame = {});
    ~CycleViewCell() override;

    const std::optional<std::string>& imageURL() const { return imageURL_; }
    // Fetches the picture at the address off the main thread and shows it in imageView() when it
    // arrives, unless another address or name has been set meanwhile. The cell must be held by a
    // std::shared_ptr for the picture to arrive.
    void setImageURL(std::optional<std::string> url);

    const std::optional<std::string>& imageName() const { return imageName_; }
    // Shows the asset of that name.
    void setImageName(std::optional<std::string> name);

    // Made on first use and added to the content view; fills the cell.
    std::shared_ptr<ui::ImageView> imageView();
    // Not filled by the cell.
    std::weak_ptr<ui::ImageView> iconView;

    void layoutSubviews() override;

private:
    std::optional<std::string> imageURL_;
    std::optional<std::string> imageName_;
    std::weak_ptr<ui::ImageView> imageView_;
    // Bumped by every new picture source, so that a late fetch does not cover a newer picture.
    std::uint64_t generation_ = 0;
};

}  // namespace zt
