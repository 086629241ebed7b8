#include "app/screens/registerAppScreens.h"

#include "account/MyCroTableController.h"
#include "account/MyViewController.h"
#include "app/AppScreens.h"
#include "app/screens/yindaoViewController.h"
#include "community/YouthViewController.h"
#include "friends/FriendViewController.h"
#include "projects/HomeViewController.h"
#include "projects/SellingViewController.h"
#include "signin/LoginViewController.h"

#include <memory>

namespace zt {
namespace {

template <class T>
AppScreens::Maker makerOf() {
    return [] { return std::make_shared<T>(); };
}

}  // namespace

void registerAppScreens() {
    AppScreens::setMaker(AppScreen::yindaoViewController, makerOf<yindaoViewController>());
    AppScreens::setMaker(AppScreen::HomeViewController, makerOf<HomeViewController>());
    AppScreens::setMaker(AppScreen::MyCroTableController, makerOf<MyCroTableController>());
    AppScreens::setMaker(AppScreen::FriendViewController, makerOf<FriendViewController>());
    AppScreens::setMaker(AppScreen::MyViewController, makerOf<MyViewController>());
    AppScreens::setMaker(AppScreen::YouthViewController, makerOf<YouthViewController>());
    AppScreens::setMaker(AppScreen::SellingViewController, makerOf<SellingViewController>());
    AppScreens::setMaker(AppScreen::LoginViewController, makerOf<LoginViewController>());
}

}  // namespace zt
