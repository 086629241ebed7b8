/*
 * Shows the sample pictures in a paging scroll view. viewDidLoad clears the names and runs
 * initView, which sets up the black bar, the title and back item, and one picture with a caption
 * per name, side by side. Each picture's pinch recognizer calls pinchAction, which asks
 * pictureviewer::zoomStep for a bounded factor. As the scroll view's delegate, the controller
 * recomputes the counter with pageNumber when scrolling stops, and returnBack dismisses through
 * the navigation controller when there is one.
 */
#include "projects/pictures/PictureInfoViewController.h"

#include "app/BarButtonItemExtension.h"
#include "app/ScreenLayout.h"
#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "projects/pictures/PictureViewerRules.h"

#include <filesystem>

namespace zt {

const std::vector<std::string>& PictureInfoViewController::pictureNames() {
    // The list is built on the first call; its order is the page order and its size is the
    // counter's total.
    static const std::vector<std::string> names{"pp.jpeg", "ppp.png", "pppp.jpeg", "ppp.jpeg",
                                                "oo.jpg",  "ooo.jpg", "oooo.jpg"};
    return names;
}

PictureInfoViewController::PictureInfoViewController() = default;

PictureInfoViewController::~PictureInfoViewController() = default;

void PictureInfoViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    pcNames_.clear();
    initView();
}

void PictureInfoViewController::initView() {
    const auto s = screenlayout::scale();
    const auto screen = screenlayout::screen();
    view()->setBackgroundColor(gfx::Color::black());
    if (auto navigation = navigationController()) navigation->navigationBar()->setBarTintColor(gfx::Color::black());

    auto title = ui::View::create<ui::Label>(gfx::Rect{0, 0, 100, 44});
    title->setBackgroundColor(gfx::Color::clear());
    title->setFont(gfx::Font::boldSystem(16));
    title->setTextColor(gfx::Color::white());
    title->setTextAlignment(gfx::TextAlignment::center);
    title->setText("查看图片");
    navigationItem()->setTitleView(title);
    navigationItem()->setLeftBarButtonItem(BarButtonItemExtension::itemWithImageHighlightedImageTargetAction(
        "还回白色@x", "", sharedAs<PictureInfoViewController>(), &PictureInfoViewController::returnBack, "返回"));

    // Sizes are in 320 x 568 design points times the layout scale.
    pcScrollView_ = ui::View::create<ui::ScrollView>(gfx::Rect{0, 0, 320 * s.x, 568 * s.y});
    // The delegate is held weakly, so the scroll view, which the controller's view owns, does not
    // keep the controller alive.
    pcScrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedAs<PictureInfoViewController>()));
    pcScrollView_->setPagingEnabled(true);
    view()->addSubview(pcScrollView_);

    pcNames_ = pictureNames();
    std::weak_ptr<PictureInfoViewController> weak = sharedAs<PictureInfoViewController>();
    const std::filesystem::path folder = gfx::Assets::directory();
    for (std::size_t i = 0; i < pcNames_.size(); ++i) {
        // Pages sit side by side: with s.x = 1.5, the third picture (i = 2) starts at x 960.
        const double x = static_cast<double>(i) * 320 * s.x;
        auto picture = ui::View::create<ui::ImageView>(
            gfx::Rect{x, 0, 320 * s.x, pictureviewer::pictureHeight(screen.height, s.y)});
        // Only the vertical centre moves, to 60 points above the screen's middle; x stays at the
        // page's centre.
        picture->setCenter({picture->center().x, screen.height / 2 - 60});
        // The names carry their file types, so they are read as files of the assets folder.
        picture->setPicture(gfx::Picture::fromFile((folder / pcNames_[i]).string(), 2.0));
        picture->setContentMode(gfx::ContentMode::aspectFit);
        picture->setUserInteractionEnabled(true);
        auto pinch = ui::GestureRecognizer::make<ui::PinchGestureRecognizer>(
            fnd::weakCall(weak, &PictureInfoViewController::pinchAction));
        picture->addGestureRecognizer(pinch);

        auto label = ui::View::create<ui::Label>(
            gfx::Rect{x, pictureviewer::captionY(screen.height, s.y), 320 * s.x, 100 * s.y});
        label->setNumberOfLines(0);
        label->setFont(gfx::Font::system(15));
        label->setTextColor(gfx::Color::white());
        label->setBackgroundColor(gfx::Color::clear());
        label->setText(caption);
        pcScrollView_->addSubview(label);
        pcScrollView_->addSubview(picture);
        // These three are overwritten on each pass and end up holding the last page's caption,
        // picture and recognizer; pictureViews_ keeps every picture.
        detailLabel_ = label;
        pcIV_ = picture;
        pinGesture_ = pinch;
        pictureViews_.push_back(picture);
    }

    imagePageLabel_ = ui::View::create<ui::Label>(gfx::Rect{270 * s.x, 10 * s.y, 40 * s.x, 40 * s.y});
    imagePageLabel_->setTextColor(gfx::Color::white());
    // The counter starts at page 1, e.g. "1/7" for the seven names.
    imagePageLabel_->setText(pictureviewer::counterText(1, pcNames_.size()));
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(imagePageLabel_));

    // The content width is the screen width times the page count, the same width
    // scrollViewDidEndDecelerating divides the offset by.
    pcScrollView_->setContentSize({screen.width * static_cast<double>(pcNames_.size()), 0});
}

void PictureInfoViewController::pinchAction(ui::PinchGestureRecognizer& recognizer) {
    // The recognizer's own view is the picture that was pinched, so each picture zooms on its own.
    auto pinched = recognizer.view();
    if (!pinched) return;
    const gfx::AffineTransform current = pinched->transform();
    // The current zoom is read from the transform's a, its x scale. Example: at 4 with a pinch
    // scale of 2, zoomStep returns 1.25 and the picture reaches 5.
    const double factor = pictureviewer::zoomStep(current.a, recognizer.scale());
    pinched->setTransform(current.scaled(factor, factor));
    // Resetting to 1 makes the next callback's scale relative to this step; without it, each step
    // would reapply the whole pinch so far.
    recognizer.setScale(1);
}

void PictureInfoViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    const double width = screenlayout::screen().width;
    // Example: an offset of 640 on a 320-wide screen gives page 3, shown as "3/7".
    imagePageLabel_->setText(
        pictureviewer::counterText(pictureviewer::pageNumber(scrollView.contentOffset().x, width, pcNames_.size()),
                                   pcNames_.size()));
}

void PictureInfoViewController::returnBack() {
    // When the controller is embedded, the navigation controller is asked to dismiss; otherwise
    // the controller itself is.
    auto presenter = navigationController() ? std::static_pointer_cast<ui::ViewController>(navigationController())
                                            : sharedAs<ui::ViewController>();
    presenter->dismissViewController(true);
}

}  // namespace zt
