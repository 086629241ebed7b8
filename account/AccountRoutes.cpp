/*
 * Gives each of the thirteen route entries below a factory for its screen. Every factory is a
 * capture-free lambda that builds a new controller with make_shared, so each make() through a
 * route hands back a separate instance. Nothing here runs at load time: the entries hold these
 * factories only once registerAccountRoutes() has been called.
 */
#include "account/AccountRoutes.h"

#include "app/Routes.h"
#include "account/MyCroTableController.h"
#include "account/about/AboutViewController.h"
#include "account/MyViewController.h"
#include "account/oldaccount/MyAccountViewController.h"
#include "account/oldprofile/ChangeViewController.h"
#include "account/oldprofile/ModifyViewController.h"
#include "account/oldusercenter/UserCenterController.h"
#include "account/oldpassword/changePwdViewController.h"
#include "account/password/AlterPasswordViewController.h"
#include "account/records/GKZSlideSwitchDemoViewController.h"
#include "account/records/MyCroViewController.h"
#include "account/perfect/perfectInformationViewController.h"
#include "account/usercenter/UserCenterViewController.h"

#include <memory>

namespace zt {

// The order of the calls carries no meaning, because each set touches only its own entry. The
// lambdas capture nothing, so they stay valid for as long as the entries keep them.
void registerAccountRoutes() {
    routes::MyCroTableController.set([] { return std::make_shared<MyCroTableController>(); });
    routes::MyViewController.set([] { return std::make_shared<MyViewController>(); });
    routes::UserCenterViewController.set([] { return std::make_shared<UserCenterViewController>(); });
    routes::AlterPasswordViewController.set([] { return std::make_shared<AlterPasswordViewController>(); });
    routes::AboutViewController.set([] { return std::make_shared<AboutViewController>(); });
    routes::MyAccountViewController.set([] { return std::make_shared<MyAccountViewController>(); });
    routes::perfectInformationViewController.set(
        [] { return std::make_shared<perfectInformationViewController>(); });
    routes::GKZSlideSwitchDemoViewController.set(
        [] { return std::make_shared<GKZSlideSwitchDemoViewController>(); });
    routes::MyCroViewController.set([] { return std::make_shared<MyCroViewController>(); });
    routes::changePwdViewController.set([] { return std::make_shared<changePwdViewController>(); });
    routes::UserCenterController.set([] { return std::make_shared<UserCenterController>(); });
    routes::ChangeViewController.set([] { return std::make_shared<ChangeViewController>(); });
    routes::ModifyViewController.set([] { return std::make_shared<ModifyViewController>(); });
}

}  // namespace zt
