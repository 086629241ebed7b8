/*
 * Carries out the delegate's work: the launch order, the three login-state writers, the forwarding
 * of platform events to the push, share and messaging kits, and the frame helpers that multiply
 * design coordinates by the stored factors. Each login writer replaces or edits the record in
 * loginUser_ and then posts one change notification, so observers read the new state from
 * loginBool and loginUser. setLayoutScale writes the scale factors as atomics, and the frame
 * helpers read them on every call. The launch computes them before it sets the root screen.
 */
#include "app/AppDelegate.h"

#include "app/Routes.h"
#include "app/ZQTabBarController.h"
#include "net/GatewayCall.h"
#include "net/FirmSettings.h"
#include "net/Services.h"
#include "net/StoredCredentials.h"
#include "net/ToolOperation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"
#include "platform/kits/MessagingKit.h"
#include "platform/kits/PushKit.h"
#include "platform/kits/Reachability.h"
#include "platform/kits/ShareKit.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace zt {
namespace {

// Used three times: by the pre-8.0 registration, inside the interactive settings and by
// registerRemoteNotification, so a change here alters all three requests.
constexpr unsigned allNotificationTypes =
    kits::NotificationType::badge | kits::NotificationType::sound | kits::NotificationType::alert;

}  // namespace

// Starts with a non-null empty record, so loginUser can be dereferenced before any login.
AppDelegate::AppDelegate() : loginUser_(std::make_shared<LoginModel>()) {}

AppDelegate::~AppDelegate() = default;

std::shared_ptr<AppDelegate> AppDelegate::shared() {
    return std::dynamic_pointer_cast<AppDelegate>(ui::Application::shared().delegate());
}

// Unlike the writers below, this posts no change notification and leaves loginBool_ as it is.
void AppDelegate::initData() { loginUser_ = std::make_shared<LoginModel>(); }

void AppDelegate::logIn(const LoginModel& user) {
    // The flag and the record are both set before the post, so an observer of the notification
    // already sees loginBool true and the new user.
    loginBool_ = true;
    // A fresh copy rather than an edit of the old record, so a screen that kept the previous
    // pointer keeps the previous user.
    loginUser_ = std::make_shared<LoginModel>(user);
    loginUserChanged();
}

void AppDelegate::logOut() {
    loginBool_ = false;
    loginUser_ = std::make_shared<LoginModel>();
    // The state is cleared and the notification posted even when the credentials cannot be
    // removed; that failure is only logged.
    if (!StoredCredentials::remove()) fnd::log("log-out: the keychain kept the stored password");
    loginUserChanged();
}

void AppDelegate::editLoginUser(const std::function<void(LoginModel&)>& edit) {
    // Recreates the record if it is null, so the edit always has a target; otherwise the same
    // object is edited, and every holder of loginUser sees the change.
    if (!loginUser_) loginUser_ = std::make_shared<LoginModel>();
    edit(*loginUser_);
    loginUserChanged();
}

void AppDelegate::loginUserChanged() {
    fnd::NotificationCenter::defaultCenter().post(loginUserDidChangeNotification, this);
}

bool AppDelegate::didFinishLaunchingWithOptions(ui::Application&, const ui::LaunchOptions& options) {
    const fnd::Settings& settings = fnd::Settings::current();

    // The shell's window is used when one is given; a maker that returns null falls back to a
    // window covering the main screen.
    if (windowMaker) window = windowMaker();
    if (!window) window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window->setBackgroundColor(gfx::Color::white());

    registerPushKitWith(options);
    registerRemoteNotification();
    // Forms check the network before they send; the answer is ready by the first press.
    kits::Reachability::watch(FirmSettings::current().reachabilityHost());

    mapManager_ = kits::MapKit::create();
    // A null kit or a failed start is only logged; the launch goes on, and mapManager() may then
    // hold null or a kit that did not start.
    if (!mapManager_ || !mapManager_->start(settings.mapKey, weak_from_this())) fnd::log("manager start failed!");

    initData();

    // The guide may hand over to the tab bar while it loads, and the tab bar's screens lay
    // themselves out with the scale as they load: so the scale comes first.
    computeLayoutScale();

    window->makeKeyAndVisible();
    // make() returns null when no guide maker is registered; in that case the tab bar is installed
    // directly.
    if (auto guide = routes::yindaoViewController.make()) {
        ui::setRootViewController(*window, guide);
    } else {
        // Without a guide there is nothing to wait for.
        loginWithYindao();
    }

    auto share = kits::ShareKit::shared();
    share->setAppKey(settings.pushAppKey);
    const std::string& productAddress = FirmSettings::current().productWebAddress;
    // The share kit takes the push app key as its own key, and WeChat and QQ both get the product
    // web address.
    share->setWeChatConfiguration(settings.wechatAppId, settings.wechatAppSecret, productAddress);
    share->setQQConfiguration(settings.qqAppId, settings.qqAppKey, productAddress);
    share->openWeiboSingleSignOn(settings.weiboRedirectUrl);
    return true;
}

void AppDelegate::loginWithYindao() {
    if (loginBool) commitDeviceToken();
    // Made once and reused, so a second call puts the same tab bar back rather than building a new
    // one.
    if (!rootViewController) rootViewController = std::make_shared<ZQTabBarController>();
    // The root is set only when it differs, so a repeated call leaves the window's hierarchy
    // alone; without a window the tab bar is made but not shown.
    if (window && ui::rootViewController(*window) != rootViewController) {
        ui::setRootViewController(*window, rootViewController);
    }
}

// Each call overwrites deviceTokenTicket_ with the new request's ticket. With no logged-in record,
// the user id passed is std::nullopt.
void AppDelegate::commitDeviceToken() {
    // Only a refusal is noted, with the reply's "message"; a transport failure is let go.
    deviceTokenTicket_ = GatewayCall(services::usertoken)
                             .value("userid", loginUser ? loginUser->user_id : std::nullopt)
                             .value("type", "1")
                             .value("token_id", deviceTokenString)
                             .refusal(Refusal::message)
                             .send(zt::rawReply, nullptr, [](const nlohmann::json&, const std::string& message) {
                                 fnd::log("send deviceToken faile:{}", message);
                             });
}

// A static forwarder to the free function zt::encodeUrlString.
std::string AppDelegate::encodeUrlString(std::string_view text) { return zt::encodeUrlString(text); }

void AppDelegate::registerPushKitWith(const ui::LaunchOptions& options) {
    const fnd::Settings& settings = fnd::Settings::current();
    auto push = kits::PushKit::shared();
    push->start(settings.pushAppKey, options);
    push->setChannel(settings.pushChannel);
    // The kit leaves the badge alone; registerRemoteNotification clears it at launch.
    push->setBadgeClear(false);
    // compareVersions is negative only when the system version is older. For example, "7.1"
    // against "8.0" takes the type-mask call, while "8.0" itself and anything later take the
    // settings call with the category.
    if (fnd::Text::compareVersions(ui::Application::systemVersion(), "8.0") < 0) {
        push->registerForRemoteNotificationTypes(allNotificationTypes);
    } else {
        push->registerForRemoteNotificationsWithSettings(interactiveNotificationSettings());
    }
    push->setLogEnabled(true);
}

kits::NotificationSettings AppDelegate::interactiveNotificationSettings() {
    // Accept opens the app in the foreground with both trailing flags false; Reject runs in the
    // background with both flags true.
    kits::NotificationAction accept{"action1_identifier", "Accept", kits::NotificationActionActivation::foreground,
                                    false, false};
    kits::NotificationAction reject{"action2_identifier", "Reject", kits::NotificationActionActivation::background,
                                    true, true};
    return {allNotificationTypes, {{"category1", {accept, reject}}}};
}

void AppDelegate::registerRemoteNotification() {
    // The badge is reset on every system version; only the settings registration depends on the
    // version.
    ui::Application::shared().setApplicationIconBadgeNumber(0);
    if (fnd::Text::compareVersions(ui::Application::systemVersion(), "8.0") >= 0) {
        kits::PushKit::shared()->registerUserNotificationSettings({allNotificationTypes, {}});
    }
}

bool AppDelegate::handleOpenURL(ui::Application&, const std::string& url) {
    return kits::ShareKit::shared()->handleOpenURL(url);
}

bool AppDelegate::openURLSourceApplicationAnnotation(ui::Application&, const std::string& url, const std::string&,
                                                     const fnd::UserInfo&) {
    return kits::ShareKit::shared()->handleOpenURL(url);
}

void AppDelegate::willResignActive(ui::Application&) {}

void AppDelegate::didEnterBackground(ui::Application&) { kits::MessagingKit::shared()->applicationDidEnterBackground(); }

void AppDelegate::willEnterForeground(ui::Application&) {
    kits::MessagingKit::shared()->applicationWillEnterForeground();
}

void AppDelegate::didBecomeActive(ui::Application&) {}

void AppDelegate::willTerminate(ui::Application&) {
    auto messaging = kits::MessagingKit::shared();
    // The logoff result only decides the log line; applicationWillTerminate runs whether or not
    // the logoff succeeded.
    if (messaging->chatManager().logoffWithUnbindDeviceToken(false).succeeded()) fnd::log("退出成功");
    messaging->applicationWillTerminate();
}

ui::InterfaceOrientationMask AppDelegate::supportedInterfaceOrientationsForWindow(ui::Application&, ui::Window*) {
    // Portrait for every window; the window argument is not read.
    return ui::InterfaceOrientationMask::portrait;
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(ui::Application&,
                                                                   const std::vector<std::uint8_t>& token) {
    kits::PushKit::shared()->registerDeviceToken(token);
    // Each successful registration overwrites the stored text, and the messaging kit receives the
    // same raw bytes as the push kit.
    deviceTokenString = kits::PushKit::tokenText(token);
    kits::MessagingKit::shared()->applicationDidRegisterForRemoteNotificationsWithDeviceToken(token);
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(ui::Application&, const std::string& error) {
    // deviceTokenString is not touched here, so whatever value it already had remains.
    kits::MessagingKit::shared()->applicationDidFailToRegisterForRemoteNotificationsWithError(error);
    // No translations are carried, so the texts are their keys.
    auto alert = std::make_shared<ui::AlertView>("apns.failToRegisterApns", error, std::weak_ptr<ui::AlertViewDelegate>{},
                                                 std::string("ok"));
    alert->show();
}

void AppDelegate::didReceiveRemoteNotification(ui::Application&, const fnd::UserInfo&) {
    fnd::log("远程通知");
    // Called on every remote notification; the payload is not read.
    kits::PushKit::shared()->setAutoAlert(false);
}

void AppDelegate::didReceiveLocalNotification(ui::Application&, const ui::LocalNotification&) {
    fnd::log("本地通知");
    // Posted without a sender; the local notification itself is not read.
    fnd::NotificationCenter::defaultCenter().post(updateConversionNotification);
}

void AppDelegate::setupNotifiers() {
    using App = ui::Application;
    auto& center = fnd::NotificationCenter::defaultCenter();
    // shared_from_this requires that a shared_ptr already owns this delegate; otherwise it throws
    // std::bad_weak_ptr.
    const auto self = shared_from_this();
    center.addObserver(self, App::didEnterBackgroundNotification, nullptr, &AppDelegate::appDidEnterBackgroundNotif);
    center.addObserver(self, App::willEnterForegroundNotification, nullptr, &AppDelegate::appWillEnterForeground);
    center.addObserver(self, App::didFinishLaunchingNotification, nullptr, &AppDelegate::appDidFinishLaunching);
    center.addObserver(self, App::didBecomeActiveNotification, nullptr, &AppDelegate::appDidBecomeActiveNotif);
    center.addObserver(self, App::willResignActiveNotification, nullptr, &AppDelegate::appWillResignActiveNotif);
    center.addObserver(self, App::didReceiveMemoryWarningNotification, nullptr,
                       &AppDelegate::appDidReceiveMemoryWarning);
    center.addObserver(self, App::willTerminateNotification, nullptr, &AppDelegate::appWillTerminateNotif);
    center.addObserver(self, App::protectedDataWillBecomeUnavailableNotification, nullptr,
                       &AppDelegate::appProtectedDataWillBecomeUnavailableNotif);
    center.addObserver(self, App::protectedDataDidBecomeAvailableNotification, nullptr,
                       &AppDelegate::appProtectedDataDidBecomeAvailableNotif);
}

void AppDelegate::appDidEnterBackgroundNotif(const fnd::Notification&) {
    kits::MessagingKit::shared()->applicationDidEnterBackground();
}

void AppDelegate::appWillEnterForeground(const fnd::Notification&) {
    kits::MessagingKit::shared()->applicationWillEnterForeground();
}

void AppDelegate::appDidFinishLaunching(const fnd::Notification&) {
    kits::MessagingKit::shared()->applicationDidFinishLaunching();
}

void AppDelegate::appDidBecomeActiveNotif(const fnd::Notification&) {
    kits::MessagingKit::shared()->applicationDidBecomeActive();
}

void AppDelegate::appWillResignActiveNotif(const fnd::Notification&) {
    kits::MessagingKit::shared()->applicationWillResignActive();
}

void AppDelegate::appDidReceiveMemoryWarning(const fnd::Notification&) {
    kits::MessagingKit::shared()->applicationDidReceiveMemoryWarning();
}

void AppDelegate::appWillTerminateNotif(const fnd::Notification&) {
    kits::MessagingKit::shared()->applicationWillTerminate();
}

void AppDelegate::appProtectedDataWillBecomeUnavailableNotif(const fnd::Notification&) {
    kits::MessagingKit::shared()->applicationProtectedDataWillBecomeUnavailable();
}

void AppDelegate::appProtectedDataDidBecomeAvailableNotif(const fnd::Notification&) {
    kits::MessagingKit::shared()->applicationProtectedDataDidBecomeAvailable();
}

void AppDelegate::registerChatNotification() {
    auto& chatManager = kits::MessagingKit::shared()->chatManager();
    chatManager.removeDelegate(this);
    // weak_from_this does not extend the delegate's lifetime, and it is empty when no shared_ptr
    // owns the delegate.
    chatManager.addDelegate(std::weak_ptr<kits::ChatManagerDelegate>(weak_from_this()));
}

void AppDelegate::unRegisterChatNotification() { kits::MessagingKit::shared()->chatManager().removeDelegate(this); }

LayoutScale AppDelegate::layoutScaleForScreenSize(gfx::Size size) {
    // Only the height is tested. For example, 375 x 667 gives 375 / 320 = 1.171875 and 667 / 568 ≈
    // 1.1743; 320 x 480 is not above 480 and keeps 1 and 1; 320 x 568 also yields 1 and 1 through
    // the division.
    if (size.height > unscaledMaximumHeight) {
        return {static_cast<float>(size.width / designWidth), static_cast<float>(size.height / designHeight)};
    }
    return {1.0f, 1.0f};
}

void AppDelegate::computeLayoutScale() { setLayoutScale(layoutScaleForScreenSize(ui::Screen::main().size())); }

void AppDelegate::setLayoutScale(LayoutScale scale) {
    // Frames already set keep the old factors; only later helper calls use the new ones.
    autoSizeScaleX = static_cast<float>(scale.x);
    autoSizeScaleY = static_cast<float>(scale.y);
}

void AppDelegate::restFrameWithView(ui::View& view) const {
    // Each factor is read once per call, widened to double and applied to the current frame, so
    // two calls on one view scale it twice. For example, with sx 1.171875 and sy 1.1743, the frame
    // (10, 20, 100, 40) becomes about (11.72, 23.49, 117.19, 46.97).
    const double sx = autoSizeScaleX.load();
    const double sy = autoSizeScaleY.load();
    const gfx::Rect f = view.frame();
    view.setFrame({f.origin.x * sx, f.origin.y * sy, f.size.width * sx, f.size.height * sy});
}

void AppDelegate::resetFrameHeight(ui::View& view, double height) const {
    gfx::Rect f = view.frame();
    // No scale factor is applied to the given height.
    f.size.height = height;
    view.setFrame(f);
}

void AppDelegate::resetImageVIewFrameImage(ui::View& view, const gfx::PictureRef& image) const {
    if (!image) return;
    const gfx::Size picture = image->size();
    // Returning here avoids a division by zero below; a picture with zero height is allowed and
    // gives the view zero height.
    if (picture.width == 0) return;
    gfx::Rect f = view.frame();
    // For example, a view 300 wide with a 600 x 400 picture gets height 300 * 400 / 600 = 200; the
    // origin and width stay the same.
    f.size.height = f.size.width * picture.height / picture.width;
    view.setFrame(f);
}

void AppDelegate::resetFrameOrignY(ui::View& view, double y) const {
    gfx::Rect f = view.frame();
    f.origin.y = y;
    view.setFrame(f);
}

void AppDelegate::resetCenterCenterY(ui::View& view, double centerY) const {
    view.setCenter({view.center().x, centerY});
}

}  // namespace zt
