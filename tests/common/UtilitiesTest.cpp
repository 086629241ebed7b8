/*
 * Tests several small common helpers: StringPath folders built from fnd::Paths, StringValid's
 * Chinese-only check, PhoneMessage's shared instance, and the keyboard-dismissing tap that
 * ViewControllerDismissKeyboard installs on a screen. The DismissKeyboard fixture resets the
 * shared keyboard state before and after each test. It mounts a view controller's view, holding
 * one text field, as the window's root.
 */
#include "common/PhoneMessage.h"
#include "common/StringPath.h"
#include "common/StringValid.h"
#include "common/ViewControllerDismissKeyboard.h"

#include "platform/foundation/Paths.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "tests/platform/ui/support/UiTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

using zt::StringPath;

namespace {

TEST(StringPathTest, FoldersAndNamesInThem) {
    EXPECT_EQ(StringPath::documentPath(), fnd::Paths::documents().string());
    EXPECT_EQ(StringPath::cachePath(), fnd::Paths::caches().string());
    EXPECT_EQ(StringPath::tempPath(), fnd::Paths::temp().string());
    EXPECT_EQ(StringPath::appendDocumentPath("pic.png"), (fnd::Paths::documents() / "pic.png").string());
    // A name containing a slash becomes two components under the caches folder.
    EXPECT_EQ(StringPath::appendCachePath("a/b"), (fnd::Paths::caches() / "a" / "b").string());
    EXPECT_EQ(StringPath::appendTempPath("x.wav"), (fnd::Paths::temp() / "x.wav").string());
}

// Only non-empty text made entirely of characters from the accepted block passes. Any Latin
// letter, blank or punctuation mark fails the whole string, as do a code point just outside the
// block and the listed circle sign.
TEST(StringValidTest, ChineseOnly) {
    const struct {
        const char* text;
        bool chinese;
    } cases[] = {
        {"张三", true},  {"一", true},      {"龥", true},       {"", false},     {"张三abc", false},
        {"张 三", false}, {"张三。", false}, {"\u9FA6", false}, {"〇", false},
    };
    for (const auto& c : cases) EXPECT_EQ(zt::StringValid::isChinese(c.text), c.chinese) << c.text;
}

TEST(PhoneMessageTest, OneInstanceThatReportsThePlatformsModel) {
    // Six threads ask for the instance at once and each stores the address it got. Every address
    // must equal the one a later call returns.
    std::vector<const zt::PhoneMessage*> seen(6);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // seen is sized before the threads start and each thread writes only its own slot, so the
        // vector is never resized concurrently.
        threads.emplace_back([&seen, i] { seen[i] = &zt::PhoneMessage::sharePhoneMessage(); });
    }
    for (auto& t : threads) t.join();
    for (const auto* instance : seen) EXPECT_EQ(instance, &zt::PhoneMessage::sharePhoneMessage());
    EXPECT_EQ(zt::PhoneMessage::sharePhoneMessage().getPhoneModel(), ui::Application::deviceModel());
}

// A screen with a text field in a window.
class DismissKeyboard : public testsupport::ManualClockTest {
protected:
    void SetUp() override {
        ManualClockTest::SetUp();
        // Keyboard state outlives any one window, so it is reset before the screen is built and
        // again in TearDown.
        ui::Keyboard::reset();
        window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
        screen = std::make_shared<ui::ViewController>();
        window->setRootView(screen->view());
        field = ui::View::create<ui::TextField>(gfx::Rect{20, 20, 200, 30});
        screen->view()->addSubview(field);
    }
    void TearDown() override {
        ui::Keyboard::reset();
        ManualClockTest::TearDown();
    }

    void tapAt(gfx::Point p) {
        window->sendTouches(ui::TouchPhase::began, {p});
        window->sendTouches(ui::TouchPhase::ended, {p});
    }

    std::vector<std::shared_ptr<ui::GestureRecognizer>> recognizers() const {
        return screen->view()->gestureRecognizers();
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ui::TextField> field;
};

TEST_F(DismissKeyboard, ATapAnywhereClosesTheKeyboardOnlyWhileItIsUp) {
    // Calling setup twice must still leave one recognizer. It starts disabled because no keyboard
    // is up.
    zt::ViewControllerDismissKeyboard::setupForDismissKeyboard(*screen);
    zt::ViewControllerDismissKeyboard::setupForDismissKeyboard(*screen);  // once is enough
    ASSERT_EQ(recognizers().size(), 1u);
    const auto tap = recognizers()[0];
    EXPECT_FALSE(tap->isEnabled());

    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(ui::Keyboard::isVisible());
    // The recognizer switches on as the field takes first responder and the keyboard appears.
    EXPECT_TRUE(tap->isEnabled());

    // The point lies well below the field, which spans 20 to 50 in height, so the tap lands on the
    // screen's own view.
    tapAt({160, 400});
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(ui::Keyboard::isVisible());
    EXPECT_FALSE(tap->isEnabled());
}

TEST_F(DismissKeyboard, TheTapKeepsNothingAliveAndGoesWithTheView) {
    zt::ViewControllerDismissKeyboard::setupForDismissKeyboard(*screen);
    // Only weak references are kept, so the checks below see whether anything else still owns
    // these objects.
    std::weak_ptr<ui::GestureRecognizer> tap = recognizers()[0];
    std::weak_ptr<ui::ViewController> weakScreen = screen;
    std::weak_ptr<ui::View> view = screen->view();

    // The window lets go of the root view first, then the field and the controller are released.
    window->setRootView(nullptr);
    field.reset();
    screen.reset();
    EXPECT_TRUE(weakScreen.expired());
    EXPECT_TRUE(view.expired());
    EXPECT_TRUE(tap.expired());

    // A later keyboard reaches no observer of the closed screen.
    auto other = ui::View::create<ui::TextField>(gfx::Rect{0, 0, 100, 30});
    window->addSubview(other);
    EXPECT_TRUE(other->becomeFirstResponder());
    EXPECT_TRUE(other->resignFirstResponder());
}

}  // namespace
