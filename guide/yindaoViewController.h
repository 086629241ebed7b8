#pragma once
// The window's first screen at every start. On the first start it shows the guide pages and waits
// for "立即体验"; on later starts ("ifyindao" = "1") it shows the launch picture with a spinner and
// logs in silently with the stored credentials, when there are any, with the same request as the
// login screen. Every way out ends in AppDelegate::loginWithYindao(); the guide shows no message
// and never writes the stored credentials (a successful login only removes a password that an
// earlier version left in plain text in the user defaults).

#include "guide/ZRQIntroView.h"
#include "net/GatewayCall.h"
#include "net/LoginModel.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace zt {

class yindaoViewController : public ui::ViewController, public ZRQIntroViewDelegate {
public:
    static constexpr const char* guideSeenKey = "ifyindao";
    static constexpr const char* launchPicture = "default-1";
    static constexpr double spinnerSize = 30;

    void viewDidLoad() override;
    // The two faces of the screen, chosen by viewDidLoad.
    void showLaunchPicture();
    void showGuidePages();

    // Posts the login request with the stored phone number and password.
    void loginNetworkRequestPassword(const std::string& phone, const std::string& password);
    // Applies the login reply: logged in as its record (AppDelegate::logIn) when its status is
    // "SUCCESS" (any case), else logged out; then leaves the guide.
    void getLoginWithModel(const LoginModel& model);
    // Stores "ifyindao" = "1" (written to storage first), then leaves the guide.
    void onDoneButtonPressed() override;

    std::shared_ptr<ZRQIntroView> introView;
    std::shared_ptr<ui::ActivityIndicatorView> activity;
    // The launch picture of a later start.
    std::shared_ptr<ui::ImageView> launchImageView;

private:
    // Removes the spinner and hands over to the tab bar.
    void finish();

    GatewayTicket loginTicket_;
};

}  // namespace zt
