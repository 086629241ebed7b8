#pragma once
// Where one screen opens a screen of another folder: one typed route per such screen, with the
// record it is handed. The folder that owns a screen fills its route at start (registerAppScreens
// calls each folder's registration); the opener only names the route, so no folder includes
// another folder's screens.
//
//     if (auto detail = routes::detailsViewController.make(row)) navigationController()->push...
//
// A route without a maker logs and makes nothing. Tests replace a route for their own scope:
//
//     auto fake = routes::HomeViewController.replaceForScope([] { return std::make_shared<Probe>(); });
//
// Main thread only, like every screen.

#include "platform/foundation/Log.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace ui {
class ViewController;
}

namespace kits {
struct CallSession;
}

namespace zt {

struct CrowdInfoModel;
struct CrowdDetailInfoModel;
class LoginDelegate;
class RealAuthenDelegate;

template <class... Args>
class Route {
public:
    using Maker = std::function<std::shared_ptr<ui::ViewController>(Args...)>;

    explicit Route(std::string_view name) : name_(name) {}
    Route(const Route&) = delete;
    Route& operator=(const Route&) = delete;

    std::string_view name() const { return name_; }
    bool has() const { return static_cast<bool>(maker_); }

    // The owning folder's maker; an empty one takes the route away.
    void set(Maker maker) { maker_ = std::move(maker); }

    // A new screen, or none (logged) while nothing fills the route.
    std::shared_ptr<ui::ViewController> make(Args... args) const {
        if (!maker_) {
            fnd::log("routes: nothing opens {} yet", name_);
            return nullptr;
        }
        return maker_(std::forward<Args>(args)...);
    }

    // Puts `maker` in place until the returned object goes, then brings back what was there.
    class Scoped {
    public:
        Scoped(Route& route, Maker maker) : route_(&route), previous_(std::move(route.maker_)) {
            route.maker_ = std::move(maker);
        }
        ~Scoped() {
            if (route_) route_->maker_ = std::move(previous_);
        }
        Scoped(Scoped&& other) noexcept : route_(std::exchange(other.route_, nullptr)), previous_(std::move(other.previous_)) {}
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;
        Scoped& operator=(Scoped&&) = delete;

    private:
        Route* route_;
        Maker previous_;
    };
    [[nodiscard]] Scoped replaceForScope(Maker maker) { return Scoped(*this, std::move(maker)); }

private:
    std::string_view name_;
    Maker maker_;
};

namespace routes {

// Start-up and the tab bar's screens (the core creates these).
inline Route<> yindaoViewController{"yindaoViewController"};
inline Route<> HomeViewController{"HomeViewController"};
inline Route<> MyCroTableController{"MyCroTableController"};
inline Route<> FriendViewController{"FriendViewController"};
inline Route<> MyViewController{"MyViewController"};
inline Route<> YouthViewController{"YouthViewController"};
inline Route<> SellingViewController{"SellingViewController"};

// Sign-in. The login screen reports to the screen that put it up, held weakly.
inline Route<std::weak_ptr<LoginDelegate>> LoginViewController{"LoginViewController"};
inline Route<> RegisteredViewController{"RegisteredViewController"};
inline Route<> ForgetPwdViewController{"ForgetPwdViewController"};
// Real-name verification, to present in a navigation controller of its own; it reports to the
// screen that put it up, held weakly (app/Gates.h puts it up for every folder).
inline Route<std::weak_ptr<RealAuthenDelegate>> RealAuthenViewController{"RealAuthenViewController"};

// Projects: the detail opened from a row of the home list.
inline Route<const CrowdInfoModel&> detailsViewController{"detailsViewController"};

// Opened from the project detail with its record, for a project open for support.
inline Route<const CrowdDetailInfoModel&> SureSpurtViewController{"SureSpurtViewController"};
inline Route<const CrowdDetailInfoModel&> ShareViewController{"ShareViewController"};

// Projects: the product introduction, opened by the detail header's arrow with the home list's row;
// the catalogue of products from which a project is launched.
inline Route<const CrowdInfoModel&> BeganChipsViewController{"BeganChipsViewController"};
inline Route<> CrowdListViewController{"CrowdListViewController"};

// The older order confirmation (with its number of shares) and its bank-card pay, the older
// friends'-help payment view, the consignment list: no screen of the program opens them.
inline Route<const std::string&> sureViewController{"sureViewController"};
inline Route<> PayViewController{"PayViewController"};
inline Route<> GoPayView{"GoPayView"};
// The picture viewer, to present in a navigation controller of its own; no screen opens it.
inline Route<> PictureInfoViewController{"PictureInfoViewController"};
// The project figures of the interface files, with their sample texts; no screen opens it.
inline Route<> detailsView{"detailsView"};
// The older home row and banner views, in a plain list; no screen opens it.
inline Route<> HomeCell{"HomeCell"};
// The older product page, with the project row whose product it shows; no screen opens it.
inline Route<const CrowdInfoModel&> beganCroController{"beganCroController"};

// Opened from the "我的" tab's rows.
inline Route<> MyFriendViewController{"MyFriendViewController"};
inline Route<> UserCenterViewController{"UserCenterViewController"};
inline Route<> AlterPasswordViewController{"AlterPasswordViewController"};

// Older "我的" screens that no screen opens: reached only by their routes.
inline Route<> changePwdViewController{"changePwdViewController"};
inline Route<> MyAccountViewController{"MyAccountViewController"};
inline Route<> AboutViewController{"AboutViewController"};
inline Route<> perfectInformationViewController{"perfectInformationViewController"};
inline Route<> GKZSlideSwitchDemoViewController{"GKZSlideSwitchDemoViewController"};
inline Route<> MyCroViewController{"MyCroViewController"};
// The older user centre, its profile editor (here with an empty profile) and the empty profile screen.
inline Route<> UserCenterController{"UserCenterController"};
inline Route<> ChangeViewController{"ChangeViewController"};
inline Route<> ModifyViewController{"ModifyViewController"};

// The chat: the conversation list, and the chat screen of one chatter with a conversation type (0
// one-to-one). No screen of the program opens them; the driver and the tests do.
inline Route<> MessageListController{"MessageListController"};
inline Route<const std::string&, std::int64_t> ChatViewController{"ChatViewController"};
// The chat: the screen of one call, to present modally, with the kit's call session and whether the
// other party called. No screen of the program opens it.
inline Route<std::shared_ptr<kits::CallSession>, bool> CallViewController{"CallViewController"};

}  // namespace routes

}  // namespace zt
