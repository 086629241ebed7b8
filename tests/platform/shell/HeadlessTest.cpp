#include "platform/shell/Headless.h"

#include "platform/foundation/RunLoop.h"
#include "platform/gfx/Picture.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using gfx::Point;
using gfx::Rect;

namespace {

// Records the phases it receives and where, in its own coordinates.
class TouchLog : public ui::View {
public:
    using ui::View::View;
    std::vector<std::pair<ui::TouchPhase, Point>> seen;

    void touchesBegan(const ui::TouchSet& t, const ui::Event&) override { note(ui::TouchPhase::began, t); }
    void touchesMoved(const ui::TouchSet& t, const ui::Event&) override { note(ui::TouchPhase::moved, t); }
    void touchesEnded(const ui::TouchSet& t, const ui::Event&) override { note(ui::TouchPhase::ended, t); }
    void touchesCancelled(const ui::TouchSet& t, const ui::Event&) override { note(ui::TouchPhase::cancelled, t); }

private:
    void note(ui::TouchPhase phase, const ui::TouchSet& touches) {
        seen.push_back({phase, touches.front()->locationInView(this)});
    }
};

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.installManualClock();
        root = ui::View::create();
        h.setRootView(root);
    }

    shell::Headless h;
    std::shared_ptr<ui::View> root;
};

}  // namespace

TEST_F(HeadlessTest, tapOnViewHitsItsCentreThroughNestedOffsets) {
    auto outer = ui::View::create(Rect{20, 100, 200, 200});
    auto inner = ui::View::create<TouchLog>(Rect{10, 10, 40, 20});
    outer->addSubview(inner);
    root->addSubview(outer);
    outer->setBounds({0, -30, 200, 200});  // scrolled: the inner view shows 30 points lower

    const double start = fnd::now();
    ASSERT_TRUE(h.tap(*inner));
    ASSERT_EQ(inner->seen.size(), 2u);
    EXPECT_EQ(inner->seen[0].first, ui::TouchPhase::began);
    EXPECT_EQ(inner->seen[1].first, ui::TouchPhase::ended);
    EXPECT_EQ(inner->seen[0].second, (Point{20, 10}));
    EXPECT_GT(fnd::now(), start);  // the finger stayed down for a moment

    // A view outside the window cannot be tapped.
    auto stray = ui::View::create<TouchLog>(Rect{0, 0, 10, 10});
    EXPECT_FALSE(h.tap(*stray));
    EXPECT_TRUE(stray->seen.empty());
}

TEST_F(HeadlessTest, tapOnPointGoesBehindViewWithInteractionOff) {
    auto behind = ui::View::create<TouchLog>(Rect{0, 0, 375, 667});
    auto cover = ui::View::create<TouchLog>(Rect{50, 50, 100, 100});
    root->addSubview(behind);
    root->addSubview(cover);

    h.tapAt({100, 100});
    EXPECT_EQ(cover->seen.size(), 2u);
    EXPECT_TRUE(behind->seen.empty());

    cover->seen.clear();
    cover->setUserInteractionEnabled(false);
    h.tapAt({100, 100});
    EXPECT_TRUE(cover->seen.empty());
    ASSERT_EQ(behind->seen.size(), 2u);
    EXPECT_EQ(behind->seen[1].second, (Point{100, 100}));
}

TEST_F(HeadlessTest, gesturesReachRecognisersWithClockTime) {
    auto target = ui::View::create(Rect{0, 0, 375, 667});
    root->addSubview(target);
    int taps = 0, presses = 0;
    Point translation, velocity;
    target->addGestureRecognizer(ui::GestureRecognizer::make<ui::TapGestureRecognizer>(
        [&](ui::TapGestureRecognizer&) { ++taps; }));
    auto press = ui::GestureRecognizer::make<ui::LongPressGestureRecognizer>([&](ui::LongPressGestureRecognizer& g) {
        if (g.state() == ui::GestureState::began) ++presses;
    });
    target->addGestureRecognizer(press);
    target->addGestureRecognizer(ui::GestureRecognizer::make<ui::PanGestureRecognizer>(
        [&](ui::PanGestureRecognizer& g) {
            if (g.state() != ui::GestureState::ended) return;
            translation = g.translationInView(nullptr);
            velocity = g.velocityInView(nullptr);
        }));

    h.tapAt({100, 100});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(presses, 0);

    h.longPressAt({100, 100}, 0.2);  // shorter than the recogniser's minimum
    EXPECT_EQ(presses, 0);
    h.longPressAt({100, 100}, 1.0);
    EXPECT_EQ(presses, 1);

    // 200 points right in 10 steps over 0.5 s: the release carries the speed of the last step.
    h.drag({50, 300}, {250, 300}, 10, 0.5);
    EXPECT_NEAR(translation.x, 200, 1e-9);
    EXPECT_NEAR(translation.y, 0, 1e-9);
    EXPECT_NEAR(velocity.x, 400, 0.01);  // clock dates are large: float noise

    h.swipe({300, 100}, {300, 400}, 1500);
    EXPECT_NEAR(translation.y, 300, 1e-9);
    EXPECT_NEAR(velocity.y, 1500, 0.01);
}

TEST_F(HeadlessTest, advanceFiresTimersAndRunsPostedWork) {
    int fired = 0, posted = 0;
    fnd::RunLoop::main().after(2.0, [&] { ++fired; });
    fnd::RunLoop::main().post([&] { ++posted; });
    h.runUntilIdle();
    EXPECT_EQ(posted, 1);
    h.advance(1.9);
    EXPECT_EQ(fired, 0);
    h.advance(0.1);
    EXPECT_EQ(fired, 1);
}

TEST_F(HeadlessTest, findsViewsByTagAndPredicate) {
    auto a = ui::View::create(Rect{0, 0, 10, 10});
    auto b = ui::View::create<TouchLog>(Rect{0, 0, 10, 10});
    auto c = ui::View::create<TouchLog>(Rect{0, 0, 10, 10});
    a->addSubview(b);
    root->addSubview(a);
    root->addSubview(c);
    c->setTag(7);

    EXPECT_EQ(h.viewWithTag(7), c);
    EXPECT_EQ(h.viewWithTag(8), nullptr);
    EXPECT_EQ(h.find<TouchLog>(), b);  // depth first: b inside a comes before c
    EXPECT_EQ(h.find<TouchLog>([](TouchLog& v) { return v.tag() == 7; }), c);
}

// The picture has the profile's pixel size and shows what the views draw.
struct ProfileCase {
    ui::DeviceProfile profile;
    int pixelWidth;
    int pixelHeight;
};

class HeadlessPictureTest : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(HeadlessPictureTest, pngHasProfilePixelSize) {
    shell::Headless h(GetParam().profile);
    auto root = ui::View::create();
    h.setRootView(root);
    auto red = ui::View::create(Rect{10, 10, 50, 50});
    red->setBackgroundColor(gfx::Color::red());
    root->addSubview(red);

    const auto dir = std::filesystem::path(::testing::TempDir()) / "headless-shots" / "nested";
    std::filesystem::remove_all(dir.parent_path());
    const std::string path = (dir / "window.png").string();
    ASSERT_TRUE(h.writePNG(path));  // folders are made on the way

    auto picture = gfx::Picture::fromFile(path);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), GetParam().pixelWidth);
    EXPECT_EQ(picture->pixelHeight(), GetParam().pixelHeight);
    const double s = h.scale();
    EXPECT_EQ(picture->pixel(int(30 * s), int(30 * s)), gfx::Color::red());
    EXPECT_EQ(picture->pixel(int(100 * s), int(100 * s)), gfx::Color::white());
    std::filesystem::remove_all(dir.parent_path());
}

INSTANTIATE_TEST_SUITE_P(Profiles, HeadlessPictureTest,
                         ::testing::Values(ProfileCase{ui::DeviceProfile::phone375x667, 750, 1334},
                                           ProfileCase{ui::DeviceProfile::phone320x480, 640, 960},
                                           ProfileCase{ui::DeviceProfile::phone414x736, 1242, 2208}));

TEST(HeadlessPicture, unwritablePathFails) {
    shell::Headless h;
    EXPECT_FALSE(h.writePNG("/proc/no-such-place/window.png"));
}
