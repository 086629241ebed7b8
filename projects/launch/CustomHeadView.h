#pragma once
// The header strip above each group of the product view and of the launch form: a grouped-table
// grey background, an icon at (5, 5, 30, 20) shown whole, and a title from x 40 in the system font
// of 17. Fixed sizes: the strip does not follow the layout scale.

#include "platform/gfx/Picture.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace zt {

class CustomHeadView : public ui::View {
public:
    static constexpr gfx::Color groupedBackground() { return gfx::Color::rgb(239, 239, 244); }

    explicit CustomHeadView(const gfx::Rect& frame);

    void updataWithImageTitle(gfx::PictureRef image, const std::string& title);

    const std::shared_ptr<ui::View>& backView() const { return backView_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Label>& title() const { return title_; }

private:
    std::shared_ptr<ui::View> backView_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> title_;
};

}  // namespace zt
