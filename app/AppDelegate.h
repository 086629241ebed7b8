#pragma once
// The application delegate: the one holder of the program's shared state (the window, the layout
// scale, the push device token, the login state and the logged-in user, the tab bar container).
// Every screen reaches it through the application's delegate (AppDelegate::shared()).
//
// Layout scale: screens are laid out for a 320 x 568 design and stretched by autoSizeScaleX (x and
// widths) and autoSizeScaleY (y and heights). computeLayoutScale() sets both once at launch, before
// any screen of the tab bar builds its views.
//
// Launch: the window, the push kit (and the request for a device token), the map kit, an empty
// user, the layout scale, the guide screen as the window's root (which may already hand over to
// the tab bar), then the share kit. Every way out of the guide ends in loginWithYindao(), which
// uploads the push token for a logged-in user and puts the tab bar in the window for good.
//
// Left unwired: setupNotifiers() (the platform's life-cycle notifications handed on to the
// messaging kit by the forwarders below) and registerChatNotification() (this delegate as a
// listener of the kit's chat manager). Nothing calls them: the kit hears the life cycle only
// through the delegate calls (background, foreground, termination).
//
// The kits are the process-wide ones (kits::PushKit::shared() and the like), so tests install
// recording fakes before the launch. Configured values come from fnd::Settings and FirmSettings.
//
// The login state has one writer: logIn() (a login or the automatic login succeeded), logOut()
// (which also forgets the stored credentials) and editLoginUser() (in-place edits: real-name
// verification, the user centre). Each posts loginUserDidChangeNotification, which per-user screens
// observe. Nothing else assigns loginBool or loginUser.

#include "app/LayoutScale.h"
#include "net/GatewayTicket.h"
#include "net/LoginModel.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Picture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kits/MapKit.h"
#include "platform/kits/MessagingKit.h"
#include "platform/ui/ApplicationDelegate.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class View;
class Window;
}  // namespace ui

namespace kits {
struct NotificationSettings;
}

namespace zt {

class ZQTabBarController;

class AppDelegate : public ui::ApplicationDelegate,
                    public kits::MapGeneralDelegate,
                    public kits::ChatManagerDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
public:
    // The design screen the layouts are written for.
    static constexpr double designWidth = 320;
    static constexpr double designHeight = 568;
    // Screens this high or lower keep the design coordinates unscaled.
    static constexpr double unscaledMaximumHeight = 480;

    // loginBool NO and an empty loginUser from the start.
    AppDelegate();
    ~AppDelegate() override;

    // The application's delegate as an AppDelegate; none while another delegate (or none) is set.
    static std::shared_ptr<AppDelegate> shared();

    // --- Shared state ---
    std::shared_ptr<ui::Window> window;
    // Written once at launch, read by screens afterwards. 1 until the launch computes them.
    std::atomic<float> autoSizeScaleX{1.0f};
    std::atomic<float> autoSizeScaleY{1.0f};
    std::optional<std::string> deviceTokenString;
    // Read-only: the writers below change them (screens read them through Session).
    const bool& loginBool{loginBool_};
    const std::shared_ptr<LoginModel>& loginUser{loginUser_};
    std::shared_ptr<ZQTabBarController> rootViewController;

    // loginUser becomes a new, empty record.
    void initData();

    // --- The login state's writers ---
    // Posted (synchronously, sender this delegate) after every change of the logged-in user.
    static constexpr const char* loginUserDidChangeNotification = "ZTLoginUserDidChange";
    // Logged in as the login reply's record: loginBool set, loginUser replaced by a copy.
    void logIn(const LoginModel& user);
    // Logged out: loginBool cleared, loginUser a new empty record (a screen that kept the old one
    // sees no change in it), and the stored credentials forgotten.
    void logOut();
    // Changes the logged-in user's record in place.
    void editLoginUser(const std::function<void(LoginModel&)>& edit);

    // Makes the window at launch step 1 (the main screen's bounds). The shell that shows the
    // program gives its own window here (the desktop window, or a headless driver's); unset, a new
    // window covering the main screen.
    std::function<std::shared_ptr<ui::Window>()> windowMaker;

    // The map kit's manager, made and started at launch, kept for the whole run.
    const std::shared_ptr<kits::MapKit>& mapManager() const { return mapManager_; }

    // --- Launch and leaving the guide ---
    bool didFinishLaunchingWithOptions(ui::Application& app, const ui::LaunchOptions& options) override;
    // Uploads the push token when logged in, makes the tab bar (once) and puts it in the window.
    void loginWithYindao();
    // Posts "morve.app.api.usertoken" with the user's id and the token known now (unsigned).
    void commitDeviceToken();
    static std::string encodeUrlString(std::string_view text);
    // Starts the push kit with its app key and channel and asks it for a device token.
    void registerPushKitWith(const ui::LaunchOptions& options);
    // Clears the badge and, on systems from 8.0 on, asks for badge, sound and alert (no categories).
    void registerRemoteNotification();
    // The settings the push kit registers on systems from 8.0 on: badge, sound and alert with the
    // category "category1" of the actions "Accept" and "Reject".
    static kits::NotificationSettings interactiveNotificationSettings();

    // --- Returning URLs: every one goes to the share kit, whose answer is the answer ---
    bool handleOpenURL(ui::Application& app, const std::string& url) override;
    bool openURLSourceApplicationAnnotation(ui::Application& app, const std::string& url,
                                            const std::string& sourceApplication,
                                            const fnd::UserInfo& annotation) override;

    // --- Life cycle, handed on to the messaging kit ---
    void willResignActive(ui::Application& app) override;
    void didEnterBackground(ui::Application& app) override;
    void willEnterForeground(ui::Application& app) override;
    void didBecomeActive(ui::Application& app) override;
    // Logs the messaging kit off (keeping the device bound), then tells it.
    void willTerminate(ui::Application& app) override;
    ui::InterfaceOrientationMask supportedInterfaceOrientationsForWindow(ui::Application& app,
                                                                         ui::Window* window) override;

    // --- Push ---
    // The token goes to the push kit, is kept as 64 lower-case hexadecimal digits (for 32 bytes)
    // and goes to the messaging kit.
    void didRegisterForRemoteNotificationsWithDeviceToken(ui::Application& app,
                                                         const std::vector<std::uint8_t>& token) override;
    // Tells the messaging kit and shows an alert; the token stays unknown.
    void didFailToRegisterForRemoteNotificationsWithError(ui::Application& app, const std::string& error) override;
    // Stops the push kit's own alert for received notifications.
    void didReceiveRemoteNotification(ui::Application& app, const fnd::UserInfo& userInfo) override;
    // Posts "KNotificationUpdateConversion" (the conversation list refreshes if it is on screen).
    void didReceiveLocalNotification(ui::Application& app, const ui::LocalNotification& notification) override;

    // --- The platform's life-cycle notifications, handed on to the messaging kit ---
    // Observes the nine notifications below with their forwarders (from any sender).
    void setupNotifiers();
    // Each passes its event to the kit's callback of the same name; the kit takes no application.
    void appDidEnterBackgroundNotif(const fnd::Notification& notif);
    void appWillEnterForeground(const fnd::Notification& notif);
    void appDidFinishLaunching(const fnd::Notification& notif);
    void appDidBecomeActiveNotif(const fnd::Notification& notif);
    void appWillResignActiveNotif(const fnd::Notification& notif);
    void appDidReceiveMemoryWarning(const fnd::Notification& notif);
    void appWillTerminateNotif(const fnd::Notification& notif);
    void appProtectedDataWillBecomeUnavailableNotif(const fnd::Notification& notif);
    void appProtectedDataDidBecomeAvailableNotif(const fnd::Notification& notif);

    // --- This delegate as a listener of the messaging kit's chat manager (it answers no event) ---
    // Removes it first, so that it is listed once.
    void registerChatNotification();
    void unRegisterChatNotification();

    // The name of the notification a local notification posts.
    static constexpr const char* updateConversionNotification = "KNotificationUpdateConversion";

    // The factors for a screen of that size: width / 320 and height / 568, each divided in double
    // and kept as float, for a screen taller than 480 points; 1 and 1 otherwise.
    static LayoutScale layoutScaleForScreenSize(gfx::Size size);
    // Sets both factors from the main screen's size.
    void computeLayoutScale();
    void setLayoutScale(LayoutScale scale);

    // --- Frame operations for screens laid out in design coordinates ---
    // The frame becomes (x * sx, y * sy, width * sx, height * sy).
    void restFrameWithView(ui::View& view) const;
    // Only the frame's height changes.
    void resetFrameHeight(ui::View& view, double height) const;
    // The height follows the picture's aspect at the view's present width; without a picture, or
    // with one of no width, nothing changes.
    void resetImageVIewFrameImage(ui::View& view, const gfx::PictureRef& image) const;
    // Only the frame's y changes.
    void resetFrameOrignY(ui::View& view, double y) const;
    // The centre moves to (its present x, centerY).
    void resetCenterCenterY(ui::View& view, double centerY) const;

private:
    void loginUserChanged();

    bool loginBool_ = false;
    std::shared_ptr<LoginModel> loginUser_;

    std::shared_ptr<kits::MapKit> mapManager_;
    GatewayTicket deviceTokenTicket_;
};

}  // namespace zt
