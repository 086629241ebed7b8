#pragma once
// Screens of other subsystems that the core itself creates: the guide shown at launch, the six
// screens of the tab bar, the "我的" screen that the base screen can push, and the login screen. Those screens derive from the
// core's base screen, so the core cannot name their classes without a dependency cycle; instead the
// program registers one maker per screen at start (registerAppScreens() in app/screens/), and the
// core creates them here.

#include <functional>
#include <memory>

namespace ui {
class ViewController;
}

namespace zt {

enum class AppScreen {
    yindaoViewController,
    HomeViewController,
    MyCroTableController,
    FriendViewController,
    MyViewController,
    YouthViewController,
    SellingViewController,
    LoginViewController,
};

class AppScreens {
public:
    using Maker = std::function<std::shared_ptr<ui::ViewController>()>;

    // Replaces the maker of that screen; an empty maker removes it.
    static void setMaker(AppScreen screen, Maker maker);
    static bool hasMaker(AppScreen screen);
    // A new screen from its maker; none (logged) while nothing is registered for it.
    static std::shared_ptr<ui::ViewController> make(AppScreen screen);
    // Forgets every maker (tests).
    static void clear();
};

}  // namespace zt
