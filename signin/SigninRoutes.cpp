/*
 * Fills the sign-in routes with factories that each make a fresh screen per call. The login and
 * real-name factories also pass on the delegate they are given, which the screen keeps only as a
 * weak pointer. Until this runs, these routes have no factories set by this code.
 */
#include "signin/SigninRoutes.h"

#include "app/Routes.h"
#include "signin/ForgetPwdViewController.h"
#include "signin/LoginViewController.h"
#include "signin/realname/RealAuthenViewController.h"
#include "signin/registration/RegisteredViewController.h"

#include <memory>

namespace zt {

void registerSigninRoutes() {
    // Each call builds a separate login screen; the weak delegate is moved into it unchanged.
    routes::LoginViewController.set([](std::weak_ptr<LoginDelegate> delegate) {
        auto login = std::make_shared<LoginViewController>();
        login->setDelegate(std::move(delegate));
        return login;
    });
    routes::RegisteredViewController.set([] { return std::make_shared<RegisteredViewController>(); });
    routes::ForgetPwdViewController.set([] { return std::make_shared<ForgetPwdViewController>(); });
    routes::RealAuthenViewController.set([](std::weak_ptr<RealAuthenDelegate> delegate) {
        auto screen = std::make_shared<RealAuthenViewController>();
        screen->setDelegate(std::move(delegate));
        return screen;
    });
}

}  // namespace zt
