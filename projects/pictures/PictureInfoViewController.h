#pragma once
// "查看图片": a full-screen viewer of the seven sample pictures that come with the program, paged
// sideways, each with the caption "介绍" and a pinch zoom of its own (kept within bounds), and a
// page counter that changes when a page settles. The left item dismisses it. No screen opens it.

#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class ImageView;
class Label;
class PinchGestureRecognizer;
}  // namespace ui

namespace zt {

class PictureInfoViewController : public ui::ViewController, public ui::ScrollViewDelegate {
public:
    static constexpr const char* caption = "介绍";
    static const std::vector<std::string>& pictureNames();

    PictureInfoViewController();
    ~PictureInfoViewController() override;

    const std::shared_ptr<ui::ScrollView>& pcScrollView() const { return pcScrollView_; }
    const std::shared_ptr<ui::Label>& imagePageLabel() const { return imagePageLabel_; }
    const std::shared_ptr<ui::Label>& detailLabel() const { return detailLabel_; }
    const std::shared_ptr<ui::ImageView>& pcIV() const { return pcIV_; }
    const std::shared_ptr<ui::PinchGestureRecognizer>& pinGesture() const { return pinGesture_; }
    const std::vector<std::string>& pcNames() const { return pcNames_; }
    // The picture views, in page order.
    const std::vector<std::shared_ptr<ui::ImageView>>& pictureViews() const { return pictureViews_; }

    void viewDidLoad() override;
    void initView();
    void pinchAction(ui::PinchGestureRecognizer& recognizer);
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void returnBack();

private:
    std::shared_ptr<ui::ScrollView> pcScrollView_;
    std::shared_ptr<ui::Label> imagePageLabel_;
    std::shared_ptr<ui::Label> detailLabel_;
    std::vector<std::string> pcNames_;
    std::shared_ptr<ui::ImageView> pcIV_;
    std::shared_ptr<ui::PinchGestureRecognizer> pinGesture_;
    std::vector<std::shared_ptr<ui::ImageView>> pictureViews_;
};

}  // namespace zt
