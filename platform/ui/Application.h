#pragma once
// The running program as the platform sees it: its delegate, the key window and its root screen,
// the life-cycle state, the badge number, and opening URLs outside the program.
//
// The shell drives it: run() launches (the delegate's didFinishLaunchingWithOptions, then
// didBecomeActive) and hands over to the shell's loop; the shell reports going to the background,
// coming back and quitting through the entry points below.
//
// The platform's identity is fixed: systemVersion() answers "9.3" and deviceModel() "Zitong
// Desktop", so that code comparing versions behaves as on a current phone system.

#include "platform/ui/ApplicationDelegate.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class ViewController;
class Window;

enum class ApplicationState { active, inactive, background };

// The window's root screen: loads its view at once, makes it the window's root view and sends it
// the appearance calls, sending the old root the disappearance calls (and closing what it
// presented). May be called again from inside the new root's viewDidLoad; the latest call wins.
void setRootViewController(Window& window, std::shared_ptr<ViewController> controller);
std::shared_ptr<ViewController> rootViewController(const Window& window);

class Application {
public:
    // Starts a program with these arguments (argv[0] is the program, found on the PATH); true when
    // it started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    // Runs the program's loop until it quits; answers the exit status.
    using LoopRunner = std::function<int()>;

    static Application& shared();

    // The life cycle, each posted on the default notification centre (sender: the application)
    // right after the delegate heard the same event.
    static constexpr const char* didBecomeActiveNotification = "ui.ApplicationDidBecomeActive";
    static constexpr const char* didFinishLaunchingNotification = "ui.ApplicationDidFinishLaunching";
    static constexpr const char* willResignActiveNotification = "ui.ApplicationWillResignActive";
    static constexpr const char* didEnterBackgroundNotification = "ui.ApplicationDidEnterBackground";
    static constexpr const char* willEnterForegroundNotification = "ui.ApplicationWillEnterForeground";
    static constexpr const char* willTerminateNotification = "ui.ApplicationWillTerminate";
    // Posted by simulateMemoryWarning() after the screens heard it.
    static constexpr const char* didReceiveMemoryWarningNotification = "ui.ApplicationDidReceiveMemoryWarning";
    // The desktop never locks the user's files away, so the platform itself posts neither.
    static constexpr const char* protectedDataWillBecomeUnavailableNotification =
        "ui.ApplicationProtectedDataWillBecomeUnavailable";
    static constexpr const char* protectedDataDidBecomeAvailableNotification =
        "ui.ApplicationProtectedDataDidBecomeAvailable";

    // The application keeps its delegate for the whole run.
    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ApplicationDelegate>& delegate() const { return delegate_; }

    std::shared_ptr<Window> keyWindow() const;
    // On the key window (nothing without one).
    void setRootViewController(std::shared_ptr<ViewController> controller);
    std::shared_ptr<ViewController> rootViewController() const;

    ApplicationState applicationState() const { return state_; }
    int applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(int number) { badge_ = number; }

    static std::string systemVersion() { return "9.3"; }
    static std::string deviceModel() { return "Zitong Desktop"; }

    // --- Launch and life cycle (the shell's entry points) ---
    // Sets the delegate, launches (didFinishLaunchingWithOptions, then didBecomeActive) and runs the
    // loop: the runner the shell set, else the main run loop until it quits. Answers the exit
    // status; 1 when the launch failed.
    int run(std::shared_ptr<ApplicationDelegate> delegate, const LaunchOptions& options = {});
    // Only the launch, for shells and tests that run the loop themselves.
    bool launch(std::shared_ptr<ApplicationDelegate> delegate, const LaunchOptions& options = {});
    void setLoopRunner(LoopRunner runner) { runner_ = std::move(runner); }
    void enterBackground();   // willResignActive, didEnterBackground
    void enterForeground();   // willEnterForeground, didBecomeActive
    void terminate();         // willTerminate
    // Sends didReceiveMemoryWarning to the root screen, what it presents, and all their children.
    void simulateMemoryWarning();

    // --- Handed on to the delegate ---
    bool deliverOpenURL(const std::string& url, const std::string& sourceApplication = {},
                        const fnd::UserInfo& annotation = {});
    void deliverDeviceToken(const std::vector<std::uint8_t>& token);
    void deliverRegistrationFailure(const std::string& error);
    void deliverRemoteNotification(const fnd::UserInfo& userInfo);
    void deliverLocalNotification(const LocalNotification& notification);

    // --- Leaving the program ---
    // Only http, https, tel and sms addresses can be opened (scheme compared without case).
    static bool canOpenURL(std::string_view url);
    // Hands the URL to the desktop (xdg-open, started directly with the URL as its one argument,
    // never through a shell). False for other schemes, for text with control characters, or when
    // the opener cannot be started.
    bool openURL(const std::string& url);
    // Replaces the way programs are started (tests record instead); empty restores posix_spawnp.
    void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }

private:
    Application() = default;
    void post(const char* name);

    std::shared_ptr<ApplicationDelegate> delegate_;
    ApplicationState state_ = ApplicationState::inactive;
    int badge_ = 0;
    Launcher launcher_;
    LoopRunner runner_;
};

}  // namespace ui
