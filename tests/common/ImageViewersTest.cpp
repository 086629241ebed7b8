/*
 * Tests two viewers that enlarge a thumbnail's picture over the key window, and a cell that shows
 * a picture from an asset or a downloaded address. The ImageViewers fixture makes a 320 x 568 key
 * window holding a screen view 64 points down, with one thumbnail at {10, 20}, so that thumbnail's
 * place in the window is {10, 84, 100, 50}. Tests move the manual clock by one animation duration
 * to finish each grow or shrink, and tap the window to close the top-most backdrop. The CycleCell
 * fixture serves small PNGs from a loopback server and routes every HTTP outcome through the main
 * run loop while counting them, so a test can wait until a given number of replies has been
 * handled.
 */
#include "common/CycleViewCell.h"
#include "common/ShowImageView.h"
#include "common/SuoFangImage.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/gfx/Assets.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/Picture.h"
#include "platform/kits/HttpClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include "tests/net/support/LoopbackServer.h"
#include "tests/platform/ui/support/UiTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using gfx::Rect;
using zt::ShowImageView;
using zt::SuoFangImage;

namespace {

// The picture is solid red, drawn at scale 1. The viewers only use its size, which sets the aspect
// of the enlarged frame.
gfx::PictureRef pictureOf(gfx::Size size) {
    return gfx::Picture::draw(size, 1, [&](gfx::Painter& p) { p.fillRect({{0, 0}, size}, gfx::Color::red()); });
}

// A key window on a 320 x 568 screen with a picture in a screen that starts below the bars.
class ImageViewers : public testsupport::ManualClockTest {
protected:
    void SetUp() override {
        ManualClockTest::SetUp();
        ui::Screen::main().setProfile(ui::DeviceProfile::phone320x568);
        window = std::make_shared<ui::Window>();
        window->makeKeyWindow();
        // Because the screen starts at y 64, a thumbnail at y 20 sits at y 84 in window
        // coordinates. That is the frame the enlarged picture grows from and shrinks back to.
        screen = ui::View::create(Rect{0, 64, 320, 504});
        window->addSubview(screen);
        thumb = addThumb({10, 20, 100, 50}, {200, 100});
    }
    void TearDown() override {
        ManualClockTest::TearDown();
        // The main screen is shared by every test, so its profile is set back after each one. The
        // 320 x 568 profile must not carry into other suites.
        ui::Screen::main().setProfile(ui::DeviceProfile::phone375x667);
    }

    std::shared_ptr<ui::ImageView> addThumb(const Rect& frame, gfx::Size pictureSize) {
        auto view = ui::View::create<ui::ImageView>(frame);
        view->setPicture(pictureOf(pictureSize));
        screen->addSubview(view);
        return view;
    }

    void tapAt(gfx::Point p) {
        window->sendTouches(ui::TouchPhase::began, {p});
        window->sendTouches(ui::TouchPhase::ended, {p});
    }

    // The enlarged picture is looked up by its tag. The result is null when no view under the
    // backdrop carries that tag.
    static std::shared_ptr<ui::View> pictureOn(const std::shared_ptr<ui::View>& backdrop) {
        return backdrop->viewWithTag(SuoFangImage::pictureTag);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> screen;
    std::shared_ptr<ui::ImageView> thumb;
};

TEST_F(ImageViewers, EnlargedFrameIsFullWidthCentredVertically) {
    const struct {
        gfx::Size picture;
        gfx::Size screen;
        Rect frame;
    } cases[] = {
        {{200, 100}, {320, 568}, {0, 204, 320, 160}},
        {{100, 100}, {375, 667}, {0, 146, 375, 375}},
        {{160, 640}, {320, 568}, {0, -356, 320, 1280}},  // taller than the screen: centred all the same
    };
    // The picture is scaled to the screen width and centred on the height. For 200 x 100 on a 320
    // x 568 screen: height 100 * 320 / 200 = 160, y = (568 - 160) / 2 = 204. For 160 x 640: height
    // 1280, y = (568 - 1280) / 2 = -356.
    for (const auto& c : cases) EXPECT_EQ(SuoFangImage::enlargedFrame(c.picture, c.screen), c.frame);
}

TEST_F(ImageViewers, EnlargesOverTheWindowAndReturnsToItsPlaceOnATap) {
    auto backdrop = SuoFangImage::showImage(thumb);
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->superview(), window);
    EXPECT_EQ(backdrop->frame(), (Rect{0, 0, 320, 568}));
    EXPECT_EQ(backdrop->backgroundColor(), gfx::Color::black());
    auto picture = pictureOn(backdrop);
    ASSERT_TRUE(picture && picture != backdrop);
    // Before any time passes, the presentation layer is still at the thumbnail's window place and
    // the backdrop is fully transparent.
    EXPECT_EQ(picture->presentation().frame(), (Rect{10, 84, 100, 50}));  // grows from the thumbnail's place
    EXPECT_EQ(backdrop->presentation().alpha, 0);

    loop().advance(SuoFangImage::animationDuration);
    EXPECT_EQ(picture->presentation().frame(), (Rect{0, 204, 320, 160}));
    EXPECT_EQ(backdrop->presentation().alpha, 1);

    // The point {160, 500} is below the enlarged picture, which spans y 204 to 364, so the tap
    // lands on the backdrop. The model frame jumps back to the thumbnail's place at once, while
    // the backdrop stays in the window until the return animation ends.
    tapAt({160, 500});
    EXPECT_EQ(picture->frame(), (Rect{10, 84, 100, 50}));
    EXPECT_EQ(backdrop->superview(), window);  // until the picture is back
    loop().advance(SuoFangImage::animationDuration);
    EXPECT_EQ(backdrop->superview(), nullptr);
    // Once the backdrop is removed, the screen is again the window's top subview.
    EXPECT_EQ(window->subviews().back(), screen);
}

TEST_F(ImageViewers, EachEnlargedPictureReturnsToItsOwnPlace) {
    // A second picture enlarged before the first is closed.
    auto second = addThumb({200, 300, 80, 80}, {50, 50});
    auto first = SuoFangImage::showImage(thumb);
    // Three backdrops are stacked: the first viewer on the first thumbnail, then the
    // delete-capable preview and the first viewer again on the second thumbnail. The taps must
    // close them in the reverse order.
    auto preview = ShowImageView::showImage(second);
    auto last = SuoFangImage::showImage(second);
    ASSERT_TRUE(first && preview && last);
    loop().advance(SuoFangImage::animationDuration);

    // Taps close the top-most backdrop each time.
    const Rect thumbPlace{10, 84, 100, 50};
    const Rect secondPlace{200, 364, 80, 80};
    tapAt({160, 500});
    EXPECT_EQ(pictureOn(last)->frame(), secondPlace);
    loop().advance(SuoFangImage::animationDuration);
    tapAt({160, 500});
    EXPECT_EQ(pictureOn(preview)->frame(), secondPlace);
    loop().advance(SuoFangImage::animationDuration);
    tapAt({160, 500});
    EXPECT_EQ(pictureOn(first)->frame(), thumbPlace);
    loop().advance(SuoFangImage::animationDuration);
    // After all three returns, nothing but the screen is left in the window.
    EXPECT_EQ(window->subviews(), std::vector<std::shared_ptr<ui::View>>{screen});
}

TEST_F(ImageViewers, DeleteAnnouncesAtOnceAndShrinksThePreviewAway) {
    int posted = 0;
    bool inWindowWhenPosted = false;
    std::shared_ptr<ShowImageView> preview;
    auto observation = fnd::NotificationCenter::defaultCenter().addObserver(
        ShowImageView::deleteButtonClickedNotification, nullptr, [&](const fnd::Notification& note) {
            ++posted;
            // This records whether the preview is still on screen when the notice arrives. It
            // shows that the post comes before the shrink animation, not after it.
            inWindowWhenPosted = preview && preview->superview() != nullptr;
            EXPECT_EQ(note.sender, nullptr);
            EXPECT_TRUE(note.userInfo.empty());
        });

    preview = ShowImageView::showImage(thumb);
    ASSERT_TRUE(preview);
    loop().advance(SuoFangImage::animationDuration);
    auto remove = preview->deleteButton();
    ASSERT_TRUE(remove);
    // The button's right edge is at 320, the window's width, and it sits 10 points from the top.
    EXPECT_EQ(remove->frame(), (Rect{260, 10, 60, 40}));
    EXPECT_EQ(remove->currentTitle(), "删除");
    EXPECT_EQ(remove->currentTitleColor(), gfx::Color::white());

    // One tap posts exactly once and sets the picture's frame back to the thumbnail's place. The
    // preview leaves the window only after the animation, and no second notice is posted then.
    tapAt(remove->center());
    EXPECT_EQ(posted, 1);
    EXPECT_TRUE(inWindowWhenPosted);
    EXPECT_EQ(pictureOn(preview)->frame(), (Rect{10, 84, 100, 50}));
    loop().advance(SuoFangImage::animationDuration);
    EXPECT_EQ(preview->superview(), nullptr);
    EXPECT_EQ(posted, 1);
}

TEST_F(ImageViewers, NothingIsShownWithoutAPictureOrAKeyWindow) {
    auto empty = addThumb({0, 0, 40, 40}, {0, 0});
    // The thumbnail is made with a 0 x 0 picture and then cleared, so it has no picture at all.
    empty->setPicture(nullptr);
    EXPECT_FALSE(SuoFangImage::showImage(empty));
    EXPECT_FALSE(ShowImageView::showImage(empty));
    EXPECT_FALSE(SuoFangImage::showImage(nullptr));

    auto other = std::make_shared<ui::Window>();
    other->makeKeyWindow();
    // Making another window key and then dropping both windows leaves no key window. Both viewers
    // then return null even for a thumbnail that has a picture.
    window.reset();
    other.reset();
    ASSERT_FALSE(ui::Window::keyWindow());
    EXPECT_FALSE(SuoFangImage::showImage(thumb));
    EXPECT_FALSE(ShowImageView::showImage(thumb));
}

class CycleCell : public testsupport::ManualClockTest {
protected:
    void SetUp() override {
        ManualClockTest::SetUp();
        // The captured name picks the body: "red" serves the red PNG and any other name serves the
        // blue one.
        server.server().Get(R"(/(\w+)\.png)", [this](const httplib::Request& request, httplib::Response& response) {
            const auto& bytes = request.matches[1] == "red" ? red : blue;
            response.set_content(std::string(bytes.begin(), bytes.end()), "image/png");
        });
        server.server().Get("/missing.png", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
        });
        server.start();
        // Counts the outcomes handed to the main loop, so a test knows when every reply has been seen.
        kits::HttpClient::Options options;
        // Each outcome is posted to the main loop, and the counter rises only after the cell's
        // handler has run. Failures and replies for a released cell are counted too.
        options.deliver = [this](std::function<void()> task) {
            fnd::RunLoop::main().post([this, task = std::move(task)] {
                task();
                ++delivered;
            });
        };
        // Installed as the shared client so the cell's fetches go through this deliver hook, which
        // the waits below rely on.
        kits::HttpClient::setShared(std::make_shared<kits::HttpClient>(options));
    }
    void TearDown() override {
        kits::HttpClient::setShared(nullptr);
        ManualClockTest::TearDown();
    }

    bool waitForReplies(int count) {
        // Runs the main loop until exactly `count` replies have been handled, with 10 as the
        // limit. It returns false if the limit passes first.
        return loop().runUntil([&] { return delivered == count; }, 10);
    }
    gfx::Color shownColour() {
        auto picture = cell->imageView()->picture();
        // A cell without a picture reports clear, which never equals red or blue. That way an
        // absent picture fails the colour checks.
        return picture ? picture->pixel(0, 0) : gfx::Color::clear();
    }

    static std::vector<std::uint8_t> png(gfx::Color color) {
        // The picture is encoded at 4 x 2, so a shown size of 4 x 2 proves the picture came from
        // the download rather than from an asset.
        return gfx::Picture::draw({4, 2}, 1, [&](gfx::Painter& p) { p.fillRect({0, 0, 4, 2}, color); })->encodePNG();
    }

    testsupport::LoopbackServer server;
    std::vector<std::uint8_t> red = png(gfx::Color::red());
    std::vector<std::uint8_t> blue = png(gfx::Color::blue());
    std::shared_ptr<zt::CycleViewCell> cell = ui::View::create<zt::CycleViewCell>(Rect{0, 0, 320, 150});
    int delivered = 0;
};

TEST_F(CycleCell, ThePictureFillsTheCellFromAnAssetOrAnAddress) {
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->imageView()->superview(), cell->contentView());
    EXPECT_EQ(cell->imageView()->frame(), (Rect{0, 0, 320, 150}));
    cell->setFrame({0, 0, 200, 90});
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->imageView()->frame(), (Rect{0, 0, 200, 90}));

    cell->setImageName("yindao1");
    EXPECT_EQ(cell->imageView()->picture(), gfx::Assets::named("yindao1"));

    cell->setImageURL(server.url("/red.png"));
    ASSERT_TRUE(waitForReplies(1));
    EXPECT_EQ(shownColour(), gfx::Color::red());
    EXPECT_EQ(cell->imageView()->picture()->size(), (gfx::Size{4, 2}));
    EXPECT_EQ(cell->imageURL(), server.url("/red.png"));
    // The weak icon reference stays empty after an address has loaded.
    EXPECT_TRUE(cell->iconView.expired());
}

TEST_F(CycleCell, OnlyTheLatestAddressShowsAndAFailedFetchChangesNothing) {
    cell->setImageURL(server.url("/red.png"));
    cell->setImageURL(server.url("/blue.png"));  // the cell was reused before the first arrived
    // Both replies must be handled before checking, because they may arrive in either order. Only
    // the reply for the address set last may change the picture.
    ASSERT_TRUE(waitForReplies(2));               // in whichever order, the red one is dropped
    EXPECT_EQ(shownColour(), gfx::Color::blue());

    cell->setImageURL(server.url("/missing.png"));
    ASSERT_TRUE(waitForReplies(3));
    // The 404 reply is counted but leaves the earlier blue picture in place.
    EXPECT_EQ(shownColour(), gfx::Color::blue());

    // A cell that is gone takes no picture.
    cell->setImageURL(server.url("/red.png"));
    // The cell is released while its request is in flight. The wait still ends because the reply
    // is counted even with no cell to take it.
    cell.reset();
    ASSERT_TRUE(waitForReplies(4));
}

}  // namespace
