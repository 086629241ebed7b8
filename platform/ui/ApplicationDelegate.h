#pragma once
// What the program answers to the application: launch, URLs handed to it, the life cycle, and
// notifications. Every operation has an empty default, so a delegate overrides only what it uses.

#include "platform/foundation/NotificationCenter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ui {

class Application;
class Window;

// Orientations as a mask; the program supports portrait only.
enum class InterfaceOrientationMask : unsigned {
    portrait = 1u << 1,
    landscapeLeft = 1u << 4,
    landscapeRight = 1u << 3,
    portraitUpsideDown = 1u << 2,
};

// Options the program was launched with (for example a notification that started it).
using LaunchOptions = fnd::UserInfo;

struct LocalNotification {
    std::string alertBody;
    fnd::UserInfo userInfo;
};

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    // The program sets up its window here; false reports a launch that failed.
    virtual bool didFinishLaunchingWithOptions(Application& app, const LaunchOptions& options) {
        (void)app;
        (void)options;
        return true;
    }

    // A URL handed to the program. The long form is the one the application calls; its default
    // answers with the short form.
    virtual bool handleOpenURL(Application& app, const std::string& url) {
        (void)app;
        (void)url;
        return false;
    }
    virtual bool openURLSourceApplicationAnnotation(Application& app, const std::string& url,
                                                    const std::string& sourceApplication,
                                                    const fnd::UserInfo& annotation) {
        (void)sourceApplication;
        (void)annotation;
        return handleOpenURL(app, url);
    }

    virtual void willResignActive(Application& app) { (void)app; }
    virtual void didEnterBackground(Application& app) { (void)app; }
    virtual void willEnterForeground(Application& app) { (void)app; }
    virtual void didBecomeActive(Application& app) { (void)app; }
    virtual void willTerminate(Application& app) { (void)app; }

    virtual InterfaceOrientationMask supportedInterfaceOrientationsForWindow(Application& app, Window* window) {
        (void)app;
        (void)window;
        return InterfaceOrientationMask::portrait;
    }

    virtual void didRegisterForRemoteNotificationsWithDeviceToken(Application& app,
                                                                 const std::vector<std::uint8_t>& token) {
        (void)app;
        (void)token;
    }
    virtual void didFailToRegisterForRemoteNotificationsWithError(Application& app, const std::string& error) {
        (void)app;
        (void)error;
    }
    virtual void didReceiveRemoteNotification(Application& app, const fnd::UserInfo& userInfo) {
        (void)app;
        (void)userInfo;
    }
    virtual void didReceiveLocalNotification(Application& app, const LocalNotification& notification) {
        (void)app;
        (void)notification;
    }
};

}  // namespace ui
