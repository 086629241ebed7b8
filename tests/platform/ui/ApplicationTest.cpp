// The application: launch and life cycle calls, memory warnings, and opening URLs outside.
#include "platform/foundation/NotificationCenter.h"
#include "platform/shell/Headless.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ui;
using Lines = std::vector<std::string>;

namespace {

// Records each callback it hears in calls. launchOK sets what launching returns, and only URLs
// that start with "wx" are accepted.
struct Delegate : ApplicationDelegate {
    Lines calls;
    bool launchOK = true;
    bool didFinishLaunchingWithOptions(Application&, const LaunchOptions&) override {
        calls.push_back("launch");
        return launchOK;
    }
    bool handleOpenURL(Application&, const std::string& url) override {
        calls.push_back("open " + url);
        return url.starts_with("wx");
    }
    void willResignActive(Application&) override { calls.push_back("willResignActive"); }
    void didEnterBackground(Application&) override { calls.push_back("didEnterBackground"); }
    void willEnterForeground(Application&) override { calls.push_back("willEnterForeground"); }
    void didBecomeActive(Application&) override { calls.push_back("didBecomeActive"); }
    void willTerminate(Application&) override { calls.push_back("willTerminate"); }
};

// Application::shared is one object for every test, so teardown clears the delegate, loop runner
// and launcher that a test set.
class App : public ::testing::Test {
protected:
    void TearDown() override {
        app.setDelegate(nullptr);
        app.setLoopRunner({});
        app.setLauncher({});
    }

    Application& app = Application::shared();
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
};

TEST_F(App, runLaunchesHandsOverToTheLoopAndTerminates) {
    // Each step of the life cycle is also posted, from the application, after the delegate heard it.
    auto posted = fnd::NotificationCenter::defaultCenter().addObserver(
        "", &app, [this](const fnd::Notification& note) { delegate->calls.push_back(note.name); });
    // run calls this runner once, between launch and termination, and returns whatever the runner
    // returns.
    int loops = 0;
    app.setLoopRunner([&] {
        ++loops;
        EXPECT_EQ(app.applicationState(), ApplicationState::active);
        app.enterBackground();
        app.enterBackground();  // already there: nothing more
        app.enterForeground();
        return 7;
    });
    // The runner's 7 comes back from run unchanged.
    EXPECT_EQ(app.run(delegate), 7);
    EXPECT_EQ(loops, 1);
    // The observer writes into the delegate's list, so each delegate call is followed by its
    // notification. enterBackground goes through willResignActive then didEnterBackground, and
    // enterForeground through willEnterForeground then didBecomeActive.
    EXPECT_EQ(delegate->calls,
              (Lines{"launch", Application::didFinishLaunchingNotification,
                     "didBecomeActive", Application::didBecomeActiveNotification,
                     "willResignActive", Application::willResignActiveNotification,
                     "didEnterBackground", Application::didEnterBackgroundNotification,
                     "willEnterForeground", Application::willEnterForegroundNotification,
                     "didBecomeActive", Application::didBecomeActiveNotification,
                     "willTerminate", Application::willTerminateNotification}));
}

TEST_F(App, aFailedLaunchRunsNoLoop) {
    delegate->launchOK = false;
    app.setLoopRunner([] {
        ADD_FAILURE() << "the loop ran";
        return 0;
    });
    // A launch that returns false makes run return 1 without calling the runner.
    EXPECT_EQ(app.run(delegate), 1);
}

TEST_F(App, incomingURLsReachTheDelegateAndPlatformFactsAreFixed) {
    app.setDelegate(delegate);
    // deliverOpenURL returns whatever the delegate's handleOpenURL answers, and the second
    // argument may be left out.
    EXPECT_TRUE(app.deliverOpenURL("wx1234://pay", "com.tencent.xin"));
    EXPECT_FALSE(app.deliverOpenURL("other://x"));
    // Both URLs reach the delegate, the refused one as well.
    EXPECT_EQ(delegate->calls, (Lines{"open wx1234://pay", "open other://x"}));
    EXPECT_EQ(Application::systemVersion(), "9.3");
    EXPECT_FALSE(Application::deviceModel().empty());
    EXPECT_EQ(delegate->supportedInterfaceOrientationsForWindow(app, nullptr), InterfaceOrientationMask::portrait);
    EXPECT_EQ(static_cast<unsigned>(InterfaceOrientationMask::portrait), 2u);
}

TEST_F(App, onlyWebAndPhoneAddressesLeaveTheProgramAsOneArgument) {
    std::vector<std::vector<std::string>> started;
    // The launcher receives the argument vector that openURL would start, so no program actually
    // runs.
    app.setLauncher([&](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return true;
    });
    struct Case {
        std::string url;
        bool allowed;
    };
    // Accepted are http and https in any letter case, tel and sms. Other schemes, text without a
    // scheme, empty text and text with a line break are refused.
    const std::vector<Case> cases = {
        {"http://example.test/a?b=1&c=2", true},
        {"HTTPS://example.test/", true},
        {"tel://4008008888", true},
        {"sms:10086", true},
        {"https://example.test/x y; rm -rf ~ $(id)", true},  // handed on whole, never to a shell
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:a@example.test", false},
        {"ftp://example.test/", false},
        {"-psn_0_1", false},
        {"example.test", false},
        {"", false},
        {"http://example.test/\nsecond", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        started.clear();
        EXPECT_EQ(app.openURL(c.url), c.allowed);
        if (c.allowed) {
            // An accepted URL is passed as one argument after the opener's name, exactly as given.
            EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{"xdg-open", c.url}}));
        } else {
            // A refused URL never reaches the launcher.
            EXPECT_TRUE(started.empty());
        }
    }
}

TEST_F(App, memoryWarningsReachShownAndPresentedScreens) {
    struct Counting : ViewController {
        int warnings = 0;
        void didReceiveMemoryWarning() override { ++warnings; }
    };
    // The headless shell's manual clock lets runUntilIdle finish the presentation without real
    // waiting.
    shell::Headless headless;
    headless.installManualClock();
    auto root = std::make_shared<Counting>();
    auto nav = std::make_shared<NavigationController>(root);
    auto modal = std::make_shared<Counting>();
    app.setRootViewController(nav);
    EXPECT_EQ(app.rootViewController(), nav);
    // The modal is presented from the root inside the navigation controller, so both the shown and
    // the presented screen must get the warning.
    root->presentViewController(modal, false);
    headless.runUntilIdle();
    int posted = 0;
    auto observation = fnd::NotificationCenter::defaultCenter().addObserver(
        Application::didReceiveMemoryWarningNotification, &app, [&](const fnd::Notification&) {
            // This check inside the observer proves the controllers are told before the
            // notification is posted.
            EXPECT_EQ(modal->warnings, 1) << "the screens hear it first";
            ++posted;
        });
    app.simulateMemoryWarning();
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(root->warnings, 1);
    EXPECT_EQ(modal->warnings, 1);
    // The shared application would otherwise keep these screens after the test.
    app.setRootViewController(nullptr);
}

}  // namespace
