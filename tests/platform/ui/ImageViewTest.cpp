// Image views: frame animations on the clock, template tinting, touches passing through, and pictures
// by address through a loader.
#include "platform/ui/ImageView.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using ui::ImageView;

gfx::PictureRef square(gfx::Color color) {
    // Solid 10 x 10 square; distinct colours give pictures that the tests can tell apart.
    return gfx::Picture::draw({10, 10}, 1, [&](gfx::Painter& p) { p.fillRect({0, 0, 10, 10}, color); });
}

class ImageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With a manual clock, RunLoop::advance is the only thing that moves animations forward.
        fnd::setClock(std::make_shared<fnd::ManualClock>());
        // Eight frames with reds from 30 to 240, each a separate picture.
        for (int i = 1; i <= 8; ++i) frames.push_back(square(gfx::Color::rgb(i * 30, 0, 0)));
    }
    void TearDown() override {
        // Runs the loop on while the manual clock is still installed, so timers left by a test
        // fire before the clock is removed.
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
    // 0.8 over eight frames gives 0.1 per frame, so after tick t frames[t % 8] shows: tick 8 wraps
    // to frames[0], and tick 10 shows frames[2].
    view->setAnimationDuration(0.8);
    view->startAnimating();
    EXPECT_EQ(view->displayedPicture(), frames[0]);
    for (int tick = 1; tick <= 10; ++tick) {
        fnd::RunLoop::main().advance(0.1);
        EXPECT_EQ(view->displayedPicture(), frames[tick % 8]) << tick;
    }
    view->stopAnimating();
    EXPECT_FALSE(view->isAnimating());
    // Stopping brings back the picture set with setPicture, which the animation only covered.
    EXPECT_EQ(view->displayedPicture(), still);
}

TEST_F(ImageViewTest, RepeatCountEndsTheAnimation) {
    auto view = std::make_shared<ImageView>();
    view->setAnimationPictures(frames);
    view->setAnimationDuration(0.8);
    // One pass of 0.8: at 0.75 the last frame is still showing, and by 0.85 the animation has
    // ended by itself.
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
    // The running animation must not hold the view; the later advance checks that its timer firing
    // for a destroyed view is harmless.
    view.reset();
    EXPECT_TRUE(weak.expired());
    fnd::RunLoop::main().advance(1);
}

TEST_F(ImageViewTest, TemplatePicturesTakeTheTintColour) {
    auto view = std::make_shared<ImageView>(gfx::Rect{0, 0, 10, 10});
    // A template picture is drawn in the tint colour instead of its own black; the plain one below
    // keeps black.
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
    // An image view ignores touches by default, so the hit falls through to the window until
    // interaction is enabled.
    EXPECT_EQ(window->hitTest({10, 10}), window);
    view->setUserInteractionEnabled(true);
    EXPECT_EQ(window->hitTest({10, 10}), view);
}

// A loader that keeps every request for the test to answer.
class Addresses : public ImageViewTest {
protected:
    void SetUp() override {
        ImageViewTest::SetUp();
        // Keeps each address and its completion so a test can answer requests later, in any order,
        // through answers[i].
        view->setImageLoader([this](const std::string& url, std::function<void(gfx::PictureRef)> done) {
            asked.push_back(url);
            answers.push_back(std::move(done));
        });
    }

    std::shared_ptr<ImageView> view = std::make_shared<ImageView>(gfx::Rect{0, 0, 50, 50});
    gfx::PictureRef placeholder = square(gfx::Color::white(0.5));
    std::vector<std::string> asked;
    std::vector<std::function<void(gfx::PictureRef)>> answers;
};

TEST_F(Addresses, ThePlaceholderStaysForAddressesThatCannotBeLoaded) {
    // Empty, non-http schemes, a missing or blank host, a space in the host and no scheme are all
    // refused before the loader; imageURL still records what was asked.
    for (const char* url : {"", "file:///etc/passwd", "ftp://example.test/a.png", "http://", "https:///a.png",
                            "http://exa mple.test/a.png", "example.test/a.png", "javascript:alert(1)"}) {
        SCOPED_TRACE(url);
        view->setImageWithURL(url, placeholder);
        EXPECT_EQ(view->picture(), placeholder);
        EXPECT_EQ(view->imageURL(), url);
    }
    EXPECT_TRUE(asked.empty());

    // The scheme is matched regardless of case, so this one reaches the loader.
    view->setImageWithURL("HTTPS://example.test/a.png", placeholder);
    ASSERT_EQ(asked.size(), 1u);
    // A null answer leaves the placeholder in place.
    answers[0](nullptr);  // 404, not a picture ...
    EXPECT_EQ(view->picture(), placeholder);
}

TEST_F(Addresses, OnlyTheLastAddressIsShown) {
    auto older = square(gfx::Color::red());
    auto newer = square(gfx::Color::blue());
    view->setImageWithURL("http://example.test/older.png", placeholder);
    view->setImageWithURL("http://example.test/newer.png", placeholder);
    ASSERT_EQ(asked.size(), 2u);
    answers[1](newer);
    EXPECT_EQ(view->picture(), newer);
    // Only the answer for the latest address is applied; older answers arriving later are dropped.
    answers[0](older);  // late, for the record the row showed before
    EXPECT_EQ(view->picture(), newer);

    // A picture set directly also wins over an answer still to come.
    auto fixed = square(gfx::Color::green());
    view->setImageWithURL("http://example.test/late.png", placeholder);
    // setPicture clears the address, so the pending answer for late.png no longer matches and is
    // ignored.
    view->setPicture(fixed);
    answers[2](older);
    EXPECT_EQ(view->picture(), fixed);
    EXPECT_EQ(view->imageURL(), "");
}

TEST_F(Addresses, APictureAtHandShowsAtOnceAndALateOneAfterTheViewIsHarmless) {
    auto ready = square(gfx::Color::red());
    // This loader answers inside the call, so the picture is shown before setImageWithURL returns
    // and the placeholder is never kept.
    view->setImageLoader([&](const std::string&, std::function<void(gfx::PictureRef)> done) { done(ready); });
    view->setImageWithURL("http://example.test/a.png", placeholder);
    EXPECT_EQ(view->picture(), ready);

    std::function<void(gfx::PictureRef)> pending;
    view->setImageLoader([&](const std::string&, std::function<void(gfx::PictureRef)> done) { pending = std::move(done); });
    view->setImageWithURL("http://example.test/b.png", nullptr);
    EXPECT_EQ(view->picture(), nullptr);
    std::weak_ptr<ImageView> weak = view;
    // The pending completion must not keep the view alive, and calling it after the view is gone
    // must do nothing harmful.
    view.reset();
    EXPECT_TRUE(weak.expired());
    pending(ready);
}

TEST_F(Addresses, TheDefaultLoaderServesViewsWithoutOne) {
    std::vector<std::string> seen;
    // The default loader serves only views without a loader of their own; it is cleared afterwards
    // because it is static and would reach later tests.
    ImageView::setDefaultImageLoader([&](const std::string& url, std::function<void(gfx::PictureRef)>) { seen.push_back(url); });
    auto plain = std::make_shared<ImageView>();
    plain->setImageWithURL("http://example.test/d.png");
    view->setImageWithURL("http://example.test/own.png");
    ImageView::setDefaultImageLoader({});
    EXPECT_EQ(seen, std::vector<std::string>{"http://example.test/d.png"});
    EXPECT_EQ(asked, std::vector<std::string>{"http://example.test/own.png"});
}

}  // namespace
