// Image views: frame animations on the clock, template tinting, and touches passing through.
#include "platform/ui/ImageView.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using ui::ImageView;

gfx::PictureRef square(gfx::Color color) {
    return gfx::Picture::draw({10, 10}, 1, [&](gfx::Painter& p) { p.fillRect({0, 0, 10, 10}, color); });
}

class ImageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::setClock(std::make_shared<fnd::ManualClock>());
        for (int i = 1; i <= 8; ++i) frames.push_back(square(gfx::Color::rgb(i * 30, 0, 0)));
    }
    void TearDown() override {
        fnd::RunLoop::main().advance(5);
        fnd::setClock(nullptr);
    }
    std::vector<gfx::PictureRef> frames;
};

TEST_F(ImageViewTest, FrameAnimationCyclesOnTheClock) {
    auto view = std::make_shared<ImageView>(gfx::Rect{0, 0, 50, 50});
    auto still = square(gfx::Color::blue());
    view->setPicture(still);
    view->setAnimationPictures(frames);
    view->setAnimationDuration(0.8);
    view->startAnimating();
    EXPECT_EQ(view->displayedPicture(), frames[0]);
    for (int tick = 1; tick <= 10; ++tick) {
        fnd::RunLoop::main().advance(0.1);
        EXPECT_EQ(view->displayedPicture(), frames[tick % 8]) << tick;
    }
    view->stopAnimating();
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(view->displayedPicture(), still);
}

TEST_F(ImageViewTest, RepeatCountEndsTheAnimation) {
    auto view = std::make_shared<ImageView>();
    view->setAnimationPictures(frames);
    view->setAnimationDuration(0.8);
    view->setAnimationRepeatCount(1);
    view->startAnimating();
    fnd::RunLoop::main().advance(0.75);
    EXPECT_TRUE(view->isAnimating());
    fnd::RunLoop::main().advance(0.1);
    EXPECT_FALSE(view->isAnimating());
}

TEST_F(ImageViewTest, AnimationDoesNotKeepTheViewAlive) {
    auto view = std::make_shared<ImageView>();
    view->setAnimationPictures(frames);
    view->startAnimating();
    std::weak_ptr<ImageView> weak = view;
    view.reset();
    EXPECT_TRUE(weak.expired());
    fnd::RunLoop::main().advance(1);
}

TEST_F(ImageViewTest, TemplatePicturesTakeTheTintColour) {
    auto view = std::make_shared<ImageView>(gfx::Rect{0, 0, 10, 10});
    view->setPicture(square(gfx::Color::black())->withRenderingMode(gfx::RenderingMode::asTemplate));
    view->setTintColor(gfx::Color::rgb(255, 217, 22));
    gfx::Canvas canvas({10, 10});
    gfx::Painter painter(canvas);
    view->renderTree(painter);
    EXPECT_EQ(canvas.pixel(5, 5), gfx::Color::rgb(255, 217, 22));

    view->setPicture(square(gfx::Color::black()));
    canvas.clear();
    view->renderTree(painter);
    EXPECT_EQ(canvas.pixel(5, 5), gfx::Color::black());
}

TEST_F(ImageViewTest, TouchesPassThroughUnlessInteractionIsOn) {
    auto window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 100, 100});
    auto view = std::make_shared<ImageView>(gfx::Rect{0, 0, 50, 50});
    window->addSubview(view);
    EXPECT_EQ(window->hitTest({10, 10}), window);
    view->setUserInteractionEnabled(true);
    EXPECT_EQ(window->hitTest({10, 10}), view);
}

}  // namespace
