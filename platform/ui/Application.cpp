/*
 * Keeps each window's root screen in a process-wide list keyed by the window's address, and swaps
 * roots with the appearance calls, closing what the old root presented. Application moves through
 * the life-cycle states, telling the delegate first and then posting the matching notification,
 * and passes URL, token and notification events on to the delegate. Opening a URL checks the
 * scheme and control characters, then starts the opener through the test launcher or posix_spawnp,
 * and reaps the child from the main run loop.
 */
#include "platform/ui/Application.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/foundation/Ascii.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

// The process environment, handed unchanged to the spawned opener.
extern char** environ;

namespace ui {
namespace {

// The window is held weakly so that the list never keeps a window alive; the controller is owned
// here.
struct RootSlot {
    std::weak_ptr<Window> window;
    const Window* address = nullptr;
    std::shared_ptr<ViewController> controller;
};

std::vector<RootSlot>& rootSlots() {
    static std::vector<RootSlot> slots;
    return slots;
}

// Expired slots are pruned before the address match, so a new window at a freed address never
// finds a stale slot. The returned pointer points into the vector and is invalidated by any later
// call that erases or appends.
RootSlot* slotFor(const Window& window, bool create) {
    auto& slots = rootSlots();
    std::erase_if(slots, [](const RootSlot& s) { return s.window.expired(); });
    for (auto& s : slots) {
        if (s.address == &window) return &s;
    }
    if (!create) return nullptr;
    auto shared = const_cast<Window&>(window).sharedAs<Window>();
    // Without a shared owner no slot is made, and the caller logs.
    if (!shared) return nullptr;
    slots.push_back({shared, &window, nullptr});
    return &slots.back();
}

void warnAll(ViewController& vc) {
    // Keeps the controller alive through its own handler; the children are copied first, then
    // warned depth-first after their parent.
    auto keep = vc.sharedAs<ViewController>();
    vc.didReceiveMemoryWarning();
    auto children = vc.childViewControllers();
    for (auto& c : children) warnAll(*c);
}

// Reaps the opener in the background so that it leaves no zombie.
void reap(pid_t pid) {
    int status = 0;
    // waitpid with WNOHANG answers 0 while the child still runs; in that case it is polled again a
    // second later. Any other answer (reaped, or -1) ends the polling.
    if (waitpid(pid, &status, WNOHANG) == 0) {
        fnd::RunLoop::main().after(1.0, [pid] { reap(pid); });
    }
}

bool spawn(const std::vector<std::string>& args) {
    if (args.empty()) return false;
    std::vector<char*> argv;
    // The argv pointers point into the strings of args and stay valid only for this call.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp looks the program up on the PATH; a nonzero rc is the error number.
    const int rc = posix_spawnp(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        fnd::log("ui: could not start {} (error {})", args[0], rc);
        return false;
    }
    reap(pid);
    return true;
}

}  // namespace

void setRootViewController(Window& window, std::shared_ptr<ViewController> controller) {
    RootSlot* slot = slotFor(window, true);
    if (!slot) {
        fnd::log("ui: a root screen needs a window held by shared_ptr");
        return;
    }
    auto old = slot->controller;
    // Setting the same controller again, or null over null, does nothing.
    if (old == controller) return;
    slot->controller = controller;

    if (old) {
        ViewController::finishModalTransitions();
        // What the old root presented goes with it.
        for (auto p = old->presentedViewController(); p; p = p->presentedViewController()) {
            p->leaveScreenAtOnce();
            if (p->isViewLoaded()) p->view()->removeFromSuperview();
        }
        old->beginAppearanceTransition(false, false);
        // The root view is cleared only if it is still the old root's view.
        if (old->isViewLoaded() && window.rootView() == old->view()) window.setRootView(nullptr);
        if (old->isViewLoaded()) old->view()->setHidden(false);
        old->endAppearanceTransition();
    }
    if (!controller) return;

    // Loading may replace the root again (a start-up screen that hands over at once).
    auto view = controller->view();
    slot = slotFor(window, false);
    if (!slot || slot->controller != controller) return;
    controller->beginAppearanceTransition(true, false);
    window.setRootView(view);
    controller->endAppearanceTransition();
}

std::shared_ptr<ViewController> rootViewController(const Window& window) {
    RootSlot* slot = slotFor(window, false);
    return slot ? slot->controller : nullptr;
}

Application& Application::shared() {
    static Application app;
    return app;
}

std::shared_ptr<Window> Application::keyWindow() const { return Window::keyWindow(); }

void Application::setRootViewController(std::shared_ptr<ViewController> controller) {
    auto window = keyWindow();
    if (!window) {
        fnd::log("ui: no key window for the root screen");
        return;
    }
    ui::setRootViewController(*window, std::move(controller));
}

std::shared_ptr<ViewController> Application::rootViewController() const {
    auto window = keyWindow();
    return window ? ui::rootViewController(*window) : nullptr;
}

bool Application::launch(std::shared_ptr<ApplicationDelegate> delegate, const LaunchOptions& options) {
    delegate_ = std::move(delegate);
    state_ = ApplicationState::inactive;
    // Copied so that a delegate replaced during a callback stays alive for this call.
    auto d = delegate_;
    // A refused launch returns before any notification, and the state stays inactive.
    if (d && !d->didFinishLaunchingWithOptions(*this, options)) return false;
    post(didFinishLaunchingNotification);
    state_ = ApplicationState::active;
    if (d) d->didBecomeActive(*this);
    post(didBecomeActiveNotification);
    return true;
}

int Application::run(std::shared_ptr<ApplicationDelegate> delegate, const LaunchOptions& options) {
    // A failed launch returns 1 without terminate(); otherwise terminate() always follows the
    // loop.
    if (!launch(std::move(delegate), options)) return 1;
    int status = 0;
    if (runner_) {
        status = runner_();
    } else {
        fnd::RunLoop::main().run();
    }
    terminate();
    return status;
}

void Application::enterBackground() {
    if (state_ == ApplicationState::background) return;
    auto d = delegate_;
    // From active it passes through inactive with willResignActive; from inactive it goes straight
    // to the background.
    if (state_ == ApplicationState::active) {
        state_ = ApplicationState::inactive;
        if (d) d->willResignActive(*this);
        post(willResignActiveNotification);
    }
    state_ = ApplicationState::background;
    if (d) d->didEnterBackground(*this);
    post(didEnterBackgroundNotification);
}

void Application::enterForeground() {
    if (state_ == ApplicationState::active) return;
    auto d = delegate_;
    // Only the way back from the background sends willEnterForeground; from inactive it only
    // becomes active.
    if (state_ == ApplicationState::background) {
        state_ = ApplicationState::inactive;
        if (d) d->willEnterForeground(*this);
        post(willEnterForegroundNotification);
    }
    state_ = ApplicationState::active;
    if (d) d->didBecomeActive(*this);
    post(didBecomeActiveNotification);
}

void Application::terminate() {
    if (auto d = delegate_) d->willTerminate(*this);
    post(willTerminateNotification);
}

void Application::simulateMemoryWarning() {
    auto root = rootViewController();
    // The root and each screen it presents, in chain order, each with all its children.
    for (auto vc = root; vc; vc = vc->presentedViewController()) warnAll(*vc);
    post(didReceiveMemoryWarningNotification);
}

void Application::post(const char* name) { fnd::NotificationCenter::defaultCenter().post(name, this); }

bool Application::deliverOpenURL(const std::string& url, const std::string& sourceApplication,
                                 const fnd::UserInfo& annotation) {
    auto d = delegate_;
    return d && d->openURLSourceApplicationAnnotation(*this, url, sourceApplication, annotation);
}

void Application::deliverDeviceToken(const std::vector<std::uint8_t>& token) {
    if (auto d = delegate_) d->didRegisterForRemoteNotificationsWithDeviceToken(*this, token);
}

void Application::deliverRegistrationFailure(const std::string& error) {
    if (auto d = delegate_) d->didFailToRegisterForRemoteNotificationsWithError(*this, error);
}

void Application::deliverRemoteNotification(const fnd::UserInfo& userInfo) {
    if (auto d = delegate_) d->didReceiveRemoteNotification(*this, userInfo);
}

void Application::deliverLocalNotification(const LocalNotification& notification) {
    if (auto d = delegate_) d->didReceiveLocalNotification(*this, notification);
}

bool Application::canOpenURL(std::string_view url) {
    const auto colon = url.find(':');
    // No colon, or an empty scheme such as ":x", is refused.
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string scheme = fnd::Ascii::lowered(url.substr(0, colon));
    if (scheme != "http" && scheme != "https" && scheme != "tel" && scheme != "sms") return false;
    // Nothing that a terminal or the opener could read as more than one address.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

bool Application::openURL(const std::string& url) {
    if (!canOpenURL(url)) {
        fnd::log("ui: refused to open a URL of an unsupported kind");
        return false;
    }
    // The URL is one argument of the opener: no shell ever reads it.
    const std::vector<std::string> argv{"xdg-open", url};
    // A launcher set by tests takes the place of spawning.
    return launcher_ ? launcher_(argv) : spawn(argv);
}

}  // namespace ui
