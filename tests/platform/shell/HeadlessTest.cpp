/*
 * Tests shell::Headless, which drives a window with no display. Its helpers tap, drag, swipe,
 * long-press, type, advance the clock, find views and write PNG files. The fixture installs a
 * manual clock before building the root view, so touch timing, gesture speeds and timers move only
 * when these helpers or advance() move the clock. TouchLog records the touch phases a view
 * receives, and DigitsOnly is a text delegate that filters edits. Parameterised suites check where
 * a pager comes to rest after a drag, and the PNG pixel size for each device profile.
 */
#include "platform/shell/Headless.h"

#include "platform/foundation/RunLoop.h"
#include "platform/gfx/Picture.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

using gfx::Point;
using gfx::Rect;

namespace {

// Records the phases it receives and where, in its own coordinates.
class TouchLog : public ui::View {
public:
    using ui::View::View;
    // One entry per touch callback, in arrival order, each holding its phase and the first touch's
    // location.
    std::vector<std::pair<ui::TouchPhase, Point>> seen;

    void touchesBegan(const ui::TouchSet& t, const ui::Event&) override { note(ui::TouchPhase::began, t); }
    void touchesMoved(const ui::TouchSet& t, const ui::Event&) override { note(ui::TouchPhase::moved, t); }
    void touchesEnded(const ui::TouchSet& t, const ui::Event&) override { note(ui::TouchPhase::ended, t); }
    void touchesCancelled(const ui::TouchSet& t, const ui::Event&) override { note(ui::TouchPhase::cancelled, t); }

private:
    // Only the first touch of the set is recorded, which is enough for the one-finger helpers used
    // here.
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

// Outer sits at (20, 100), and its bounds origin of y = -30 moves its content 30 points down.
// Inner's frame (10, 10, 40, 20) therefore shows at window (30, 140). The tap at its centre lands
// at (20, 10) in inner's own coordinates.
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

// Cover is added last, so it sits on top and takes the tap at (100, 100). Once its interaction is
// off, hit testing passes through to behind.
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
    // Behind's frame starts at the origin, so its local point equals the window point.
    EXPECT_EQ(behind->seen[1].second, (Point{100, 100}));
}

// The button is found by its exact title. A title that is not shown gives nullptr.
TEST_F(HeadlessTest, tapOnButtonFiresTouchUpInsideOnce) {
    auto button = ui::View::create<ui::Button>(gfx::Rect{100, 300, 120, 44});
    button->setTitle("登录");
    root->addSubview(button);
    int insides = 0, downs = 0;
    button->addAction(ui::ControlEvent::touchUpInside, [&](ui::Control&) { ++insides; });
    button->addAction(ui::ControlEvent::touchDown, [&](ui::Control&) { ++downs; });

    ASSERT_EQ(h.buttonWithTitle("登录"), button);
    EXPECT_EQ(h.buttonWithTitle("注册"), nullptr);
    ASSERT_TRUE(h.tap(*button));
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(insides, 1);
    EXPECT_FALSE(button->isHighlighted());

    // A finger that slides far off before lifting is no tap.
    h.drag(button->center(), {button->centerX(), button->centerY() + 200}, 4, 0.2);
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(insides, 1);

    // A disabled button sends neither action, so the count stays at 1.
    button->setEnabled(false);
    h.tap(*button);
    EXPECT_EQ(insides, 1);
}

namespace {

// Accepts only digits, and records what it was asked.
class DigitsOnly : public ui::TextFieldDelegate {
public:
    std::vector<std::string> offered;
    int returns = 0;
    // Allows the edit only if every character is a digit. An empty replacement has no non-digit,
    // so deletions are always allowed.
    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField&, ui::TextRange,
                                                                const std::string& replacement) override {
        offered.push_back(replacement);
        return replacement.find_first_not_of("0123456789") == std::string::npos;
    }
    // Counts the return key, gives up focus, and returns false.
    bool textFieldShouldReturn(ui::TextField& field) override {
        ++returns;
        field.resignFirstResponder();
        return false;
    }
};

}  // namespace

// Typing fails while nothing is focused. After the tap, "13a8" arrives one key at a time and only
// the a is refused. "0x" is offered as one edit and refused whole, and "0" is accepted, giving
// 1380.
TEST_F(HeadlessTest, typingGoesThroughTheFocusedFieldsDelegate) {
    auto field = ui::View::create<ui::TextField>(gfx::Rect{20, 100, 300, 40});
    auto other = ui::View::create<ui::TextField>(gfx::Rect{20, 160, 300, 40});
    auto rules = std::make_shared<DigitsOnly>();
    field->setDelegate(rules);
    root->addSubview(field);
    root->addSubview(other);

    EXPECT_FALSE(h.type("138"));  // nothing has the focus yet
    ASSERT_TRUE(h.tap(*field));
    ASSERT_TRUE(field->isFirstResponder());

    EXPECT_TRUE(h.type("13a8"));  // key by key: the letter alone is refused
    EXPECT_TRUE(h.commitText("0x"));  // one edit: refused as a whole
    EXPECT_TRUE(h.commitText("0"));
    EXPECT_EQ(field->text(), "1380");
    EXPECT_EQ(rules->offered, (std::vector<std::string>{"1", "3", "a", "8", "0x", "0"}));

    // Two deletions remove 0 and 8, leaving 13.
    EXPECT_TRUE(h.pressDelete(2));
    EXPECT_EQ(field->text(), "13");
    EXPECT_EQ(rules->offered.back(), "");  // a deletion is offered as an empty replacement

    EXPECT_TRUE(h.pressReturn());
    EXPECT_EQ(rules->returns, 1);
    EXPECT_FALSE(field->isFirstResponder());
    // After return, the field has given up focus, so typing fails and neither field changes.
    EXPECT_FALSE(h.type("9"));
    EXPECT_EQ(field->text(), "13");
    EXPECT_TRUE(other->text().empty());
}

// Each key adds one whole user-visible character, and each accepted key fires editingChanged once,
// so there are three snapshots of the text.
TEST_F(HeadlessTest, typingSendsWholeCharactersOnePerKey) {
    auto field = ui::View::create<ui::TextField>(gfx::Rect{20, 100, 300, 40});
    root->addSubview(field);
    ASSERT_TRUE(h.tap(*field));
    std::vector<std::string> edits;
    field->addAction(ui::ControlEvent::editingChanged,
                     [&](ui::Control& c) { edits.push_back(static_cast<ui::TextField&>(c).text()); });

    // A Chinese character, a flag (two code points) and a family (joined code points) are one key each.
    ASSERT_TRUE(h.type("房🇨🇳👨‍👩‍👧"));
    EXPECT_EQ(edits, (std::vector<std::string>{"房", "房🇨🇳", "房🇨🇳👨‍👩‍👧"}));
}

// A drag through the window's touch routing on a 320-wide pager ends exactly on a page.
struct PagingCase {
    double fromX, toX, seconds;
    double expectedOffset;
};

class HeadlessPagingTest : public HeadlessTest, public ::testing::WithParamInterface<PagingCase> {};

// The pager spans window y 100 to 250 and four pages of 320 points, and starts on page 1 at offset
// 320. Its content view covers every page so the touches hit something inside the pager.
TEST_P(HeadlessPagingTest, dragEndsOnPageBoundary) {
    const auto& c = GetParam();
    auto pager = ui::View::create<ui::ScrollView>(gfx::Rect{0, 100, 320, 150});
    pager->setPagingEnabled(true);
    pager->setContentSize({320 * 4, 150});
    pager->addSubview(ui::View::create(gfx::Rect{0, 0, 320 * 4, 150}));  // touches land on content
    root->addSubview(pager);
    pager->setContentOffset({320, 0});

    h.drag({c.fromX, 175}, {c.toX, 175}, 8, c.seconds);
    // Right after the drag the offset is not a whole number of pages. The manual clock must
    // advance before the pager settles.
    EXPECT_NE(std::fmod(pager->contentOffset().x, 320), 0);  // still between pages: it settles on the clock
    h.advance(1.0);
    EXPECT_EQ(pager->contentOffset(), (Point{c.expectedOffset, 0}));
    EXPECT_FALSE(pager->isDragging());
    EXPECT_FALSE(pager->isDecelerating());
}

// Worked cases: 300 to 80 moves 220 points, more than half of 320, so the pager goes to page 2
// (640). 300 to 250 moves only 50 points but in 0.1 s, so it also goes to 640. 300 to 260 in 1.0 s
// returns to 320. 40 to 300 moves 260 points right, to page 0. 20 to 310 in 0.05 s also ends on
// page 0.
INSTANTIATE_TEST_SUITE_P(Drags, HeadlessPagingTest,
                         ::testing::Values(PagingCase{300, 80, 0.3, 640},     // past half a page: next
                                           PagingCase{300, 250, 0.1, 640},    // short but quick: next
                                           PagingCase{300, 260, 1.0, 320},    // short and slow: back
                                           PagingCase{40, 300, 0.3, 0},       // to the previous page
                                           PagingCase{20, 310, 0.05, 0}));    // a fling turns one page only

// A tap fires the tap recogniser but not the long press. A 0.2 s hold does not begin the long
// press and a 1.0 s hold does. The pan handler records translation and velocity only when the
// gesture ends.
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

    // The swipe moves 300 points down, and the release speed equals the 1500 the swipe was asked
    // for.
    h.swipe({300, 100}, {300, 400}, 1500);
    EXPECT_NEAR(translation.y, 300, 1e-9);
    EXPECT_NEAR(velocity.y, 1500, 0.01);
}

// The posted work runs on runUntilIdle. The 2-second timer fires only once the advances add up to
// 2.0 (1.9 + 0.1).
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
    // find<T> goes depth first in subview order, so b inside a is reached before c.
    EXPECT_EQ(h.find<TouchLog>(), b);  // depth first: b inside a comes before c
    EXPECT_EQ(h.find<TouchLog>([](TouchLog& v) { return v.tag() == 7; }), c);

    auto label = ui::View::create<ui::Label>();
    label->setAttributedText(gfx::AttributedText{"已筹 80%", {}});
    c->addSubview(label);
    // Labels match only on their whole text, so a prefix finds nothing.
    EXPECT_EQ(h.labelWithText("已筹 80%"), label);
    EXPECT_EQ(h.labelWithText("已筹"), nullptr);
}

// The picture has the profile's pixel size and shows what the views draw.
struct ProfileCase {
    ui::DeviceProfile profile;
    int pixelWidth;
    int pixelHeight;
};

class HeadlessPictureTest : public ::testing::TestWithParam<ProfileCase> {};

// The nested folder is emptied first, and writePNG must create its missing parents. Point (30, 30)
// lies inside the red square from 10 to 60, and point (100, 100) is outside it, showing the white
// background.
TEST_P(HeadlessPictureTest, pngHasProfilePixelSize) {
    shell::Headless h(GetParam().profile);
    auto root = ui::View::create();
    h.setRootView(root);
    auto red = ui::View::create(Rect{10, 10, 50, 50});
    red->setBackgroundColor(gfx::Color::red());
    root->addSubview(red);

    // Cases run in parallel processes: each writes to its own folder.
    const auto dir = std::filesystem::path(::testing::TempDir()) /
                     ("headless-shots-" + std::to_string(GetParam().pixelWidth) + "-" + std::to_string(getpid())) /
                     "nested";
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

// The parent folder under /proc cannot be created, so writePNG returns false.
TEST(HeadlessPicture, unwritablePathFails) {
    shell::Headless h;
    EXPECT_FALSE(h.writePNG("/proc/no-such-place/window.png"));
}
