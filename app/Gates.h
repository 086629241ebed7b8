#pragma once
// The two gates a screen puts up before an action that needs a logged-in or a verified user. Every
// screen goes through these helpers, so the rules of both gates live here once.
//
// Login gate, requireLogin(opener, then, gaveUp): with AppDelegate loginBool set, `then` runs at
// once. Otherwise the login screen (routes::LoginViewController) is presented modally from the
// opener; `then` runs at loginSuccess (the login screen is then about to leave: a push goes on
// below it, and a real-name gate put up from `then` waits until it has gone), `gaveUp` at
// loginCancel.
//
// Real-name gate, requireRealName(opener, then, closed): with loginUser userStatus "1", `then` runs
// at once. Otherwise the real-name screen (routes::RealAuthenViewController) is presented as the
// root of a new navigation controller, as soon as nothing covers the opener any more (a login
// screen still on its way out has gone first). `then` runs at commitRealAuten, `closed` at
// closeRealAuthen, where the caller shows its own toast; both come after the real-name screen has
// gone. The real-name request needs the user's id: put the login gate up first.
//
//     auto weak = weak_from_this();
//     Gates::requireLogin(self, [weak] {
//         Gates::requireRealName(lockedScreen(weak), [weak] { ... push ... },
//                                [weak] { ... toast ... });
//     });
//
// A gate lives until its screen reports or goes; each continuation runs at most once, and none
// after the opener has gone. Continuations should hold their screen weakly. Main thread only.

#include "platform/foundation/WeakCall.h"

#include <functional>
#include <memory>
#include <type_traits>

namespace ui {
class ViewController;
}

namespace zt {

class Gates {
public:
    // How often a real-name gate looks whether the opener is uncovered (seconds on the clock).
    static constexpr double uncoveredPollInterval = 0.05;

    static void requireLogin(const std::shared_ptr<ui::ViewController>& opener, std::function<void()> then,
                             std::function<void()> gaveUp = {});
    static void requireRealName(const std::shared_ptr<ui::ViewController>& opener, std::function<void()> then,
                                std::function<void()> closed = {});

    // The same with members of the opener as continuations, called while it lives:
    //     Gates::requireLogin(sharedAs<Screen>(), &Screen::loginSuccess, &Screen::loginCancel);
    template <class Screen, class Base>
    static void requireLogin(const std::shared_ptr<Screen>& opener, void (Base::*then)(),
                             void (Base::*gaveUp)() = nullptr) {
        requireLogin(opener, member(opener, then), member(opener, gaveUp));
    }
    template <class Screen, class Base>
    static void requireRealName(const std::shared_ptr<Screen>& opener, void (Base::*then)(),
                                void (Base::*closed)() = nullptr) {
        requireRealName(opener, member(opener, then), member(opener, closed));
    }

    // Whether the shared state has a logged-in user, and a verified one.
    static bool isLoggedIn();
    static bool isVerified();

private:
    template <class Screen, class Base>
    static std::function<void()> member(const std::shared_ptr<Screen>& opener, void (Base::*method)()) {
        static_assert(std::is_base_of_v<Base, Screen>);
        if (!method) return {};
        return fnd::weakCall(std::weak_ptr<Base>(opener), method);
    }
};

}  // namespace zt
