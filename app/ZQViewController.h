#pragma once
// The base of nearly every screen: a back item without text for the screens pushed above it, the
// progress box that screens put up while a gateway request is under way, and small shared helpers.
//
// Progress box: showHUDWithViewTitle puts a 150 x 120 box in the middle of the given view, with
// dotted activity dots and the title below them; it replaces the box of an earlier call, and
// dismissHUDView takes it away. The dots stop 7 s after the box came up and start again at 9 s (two
// one-shot timers that also run when the box has gone meanwhile; they never keep it alive).
// sendShowingProgress ties the box to one gateway call: up when it goes out, gone before any of its
// callbacks runs.
//
// Table and scroll protocols are adopted by the derived screens that show tables, not here, so
// that a screen can adopt them once.

#include "common/popView.h"
#include "net/GatewayCall.h"
#include "platform/gfx/Color.h"
#include "platform/ui/DottedActivityIndicatorView.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zt {

class ZQViewController : public ui::ViewController,
                         public PopMenuDelegate,
                         public ui::DottedActivityIndicatorViewDelegate {
public:
    static constexpr gfx::Size hudSize{150, 120};
    static constexpr gfx::Rect hudIndicatorFrame{25, 30, 100, 50};
    static constexpr gfx::Rect hudLabelFrame{0, 80, 150, 30};
    static constexpr double hudStopAfter = 7;
    static constexpr double hudRestartAfter = 9;
    // The value of `controller` that marks the login screen.
    static constexpr std::int64_t loginControllerCode = 128;
    static constexpr gfx::Color hudBackground() { return gfx::Color::rgb(239, 239, 244); }

    ZQViewController();
    ~ZQViewController() override;

    // A code of the screen's kind, 0 unless the derived screen sets it (the login screen sets 128).
    std::int64_t controller = 0;
    // The box of the last showHUDWithViewTitle; none before the first. Kept after dismissHUDView.
    std::shared_ptr<ui::View> indicatorView;

    void viewDidLoad() override;

    // Pushes a new "我的" screen with the bottom bar hidden.
    void pushLogUserWithMyController();
    // Pushes the login screen with the bottom bar hidden, unless this screen is the login screen.
    // A screen may answer it its own way.
    virtual void loginUserInfromation();

    // Un-selects the navigation item's title view when it is a control.
    void popMenuDidDismissed(popView& menu) override;

    // The one percent-escaping routine of the field encoding.
    static std::string encodeUrlString(std::string_view text);

    void showHUDWithViewTitle(const std::shared_ptr<ui::View>& view, const std::string& title);
    void dismissHUDView();

    // Sends the call with the progress box up in this screen's view; the box goes before the
    // callback of its outcome runs. The callbacks keep the screen until the reply, as any
    // gateway callback of a screen does.
    template <class Mapper, class Record = detail::MappedRecord<Mapper>>
    GatewayTicket sendShowingProgress(const std::string& title, const GatewayCall& call, Mapper mapper,
                                      std::type_identity_t<GatewayCall::OnSuccess<Record>> success,
                                      std::type_identity_t<GatewayCall::OnRefusal<Record>> refused = {},
                                      GatewayCall::OnFailure failed = {}) {
        showHUDWithViewTitle(view(), title);
        auto self = sharedAs<ZQViewController>();
        return call.send(
            std::move(mapper),
            [self, success = std::move(success)](const Record& record) {
                self->dismissHUDView();
                if (success) success(record);
            },
            [self, refused = std::move(refused)](const Record& record, const std::string& message) {
                self->dismissHUDView();
                if (refused) refused(record, message);
            },
            [self, failed = std::move(failed)](const GatewayError& error) {
                self->dismissHUDView();
                if (failed) failed(error);
            });
    }

    // A toast over this screen's view.
    void toast(const std::string& text);
    // A toast over the key window: it stays while the screens below it change.
    static void toastOnKeyWindow(const std::string& text);
    // Whether this screen is the top of its navigation stack: a second tap while a pushed screen
    // slides in, or a reply after the user has moved on, finds it is not.
    bool isOnTop() const;
    // Pushes the screen when this one is on top; false (nothing pushed) otherwise.
    bool pushFromTop(const std::shared_ptr<ui::ViewController>& screen, bool animated = true);
    // Takes this screen off its navigation stack, unless another screen is on top of it by now
    // (then a pop would take that one off instead).
    void popIfOnTop(bool animated = true);

    // A random colour per dot.
    std::optional<gfx::Color> dottedActivityIndicatorColorForCircleAtIndex(ui::DottedActivityIndicatorView& view,
                                                                           std::size_t index) override;

private:
    void pushWithBottomBarHidden(const std::shared_ptr<ui::ViewController>& screen);
};

}  // namespace zt
