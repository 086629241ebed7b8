#pragma once
// A picture preview with a delete button: it enlarges a picture on screen as SuoFangImage does, over
// itself as the black backdrop, with "删除" at its top right. A tap on the backdrop shrinks the
// picture back; the delete button does the same and at once posts "DeleteButtonClicked" on the
// default notification centre (no sender, no user info).

#include "platform/gfx/Geometry.h"
#include "platform/ui/View.h"

#include <memory>

namespace ui {
class Button;
class GestureRecognizer;
class ImageView;
}  // namespace ui

namespace zt {

class ShowImageView : public ui::View {
public:
    static constexpr const char* deleteButtonClickedNotification = "DeleteButtonClicked";

    explicit ShowImageView(const gfx::Rect& frame = {});
    ~ShowImageView() override;

    // Enlarges the picture of the image view; answers the preview. Nothing (and no preview)
    // without a key window or without a picture of some size.
    static std::shared_ptr<ShowImageView> showImage(const std::shared_ptr<ui::ImageView>& imageView);
    static void deleteButtonClicked(ui::Button& button);
    static void hideImage(ui::GestureRecognizer& tap);

    // Where the picture returns to: its place when it was enlarged, in window coordinates.
    const gfx::Rect& returnRect() const { return returnRect_; }
    std::shared_ptr<ui::Button> deleteButton() const { return deleteButton_.lock(); }

private:
    gfx::Rect returnRect_;
    std::weak_ptr<ui::Button> deleteButton_;
};

}  // namespace zt
