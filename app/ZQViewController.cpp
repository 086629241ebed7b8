/*
 * Implements the screen base: a back item without text, pushes that hide the bottom bar, the
 * progress box with its dotted indicator, toasts through KQActionManager, and checks that push or
 * pop only from the top of the stack. Each showHUDWithViewTitle builds a new box and keeps it in
 * indicatorView, so the next call or dismissHUDView can take it off. The controller is also the
 * dots' delegate and gives each one a random colour.
 */
#include "app/ZQViewController.h"

#include "app/Routes.h"
#include "common/KQActionManager.h"
#include "net/ToolOperation.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/WeakCall.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

#include <random>

namespace zt {
namespace {

// One engine serves every call; it is seeded from std::random_device on first use, so the colours
// differ from run to run.
std::uint32_t randomWord() {
    static std::mt19937 engine{std::random_device{}()};
    return static_cast<std::uint32_t>(engine());
}

}  // namespace

ZQViewController::ZQViewController() = default;

ZQViewController::~ZQViewController() = default;

void ZQViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // A screen pushed above this one shows the back arrow alone.
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle("", ui::BarButtonItemStyle::plain));
}

// Does nothing without a screen or without an enclosing navigation stack.
void ZQViewController::pushWithBottomBarHidden(const std::shared_ptr<ui::ViewController>& screen) {
    if (!screen) return;
    auto navigation = navigationController();
    if (!navigation) return;
    // The flag is set before the push, so the stack already sees it during the push.
    screen->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(screen, true);
}

void ZQViewController::pushLogUserWithMyController() {
    pushWithBottomBarHidden(routes::MyViewController.make());
}

void ZQViewController::loginUserInfromation() {
    // Without this check the login screen (code 128) would push a second login screen above
    // itself.
    if (controller == loginControllerCode) return;
    // Pushed, not presented as by the login gate: nobody waits for its outcome.
    pushWithBottomBarHidden(routes::LoginViewController.make({}));
}

void ZQViewController::popMenuDidDismissed(popView&) {
    // Only a title view that is a ui::Control is un-selected; any other title view, or none, is
    // left alone.
    if (auto control = std::dynamic_pointer_cast<ui::Control>(navigationItem()->titleView())) {
        control->setSelected(false);
    }
}

// The call is qualified with the namespace so that it reaches the free function, not this static
// member again.
std::string ZQViewController::encodeUrlString(std::string_view text) { return zt::encodeUrlString(text); }

void ZQViewController::showHUDWithViewTitle(const std::shared_ptr<ui::View>& view, const std::string& title) {
    if (!view) return;
    // Only one box is kept per screen: the previous one leaves its superview first.
    if (indicatorView) indicatorView->removeFromSuperview();

    // The box starts at the origin and is moved to the centre only once the host view's size is
    // read below.
    auto box = ui::View::create(gfx::Rect{{0, 0}, hudSize});
    box->setBackgroundColor(hudBackground());
    box->setCornerRadius(5);

    auto dots = ui::View::create<ui::DottedActivityIndicatorView>(hudIndicatorFrame);
    // With this delegate set, the dots ask this screen for each circle's colour.
    dots->setDelegate(sharedAs<ZQViewController>());
    dots->setNumberOfCircles(5);
    dots->setRadius(10);
    dots->setInternalSpacing(3);
    box->addSubview(dots);
    dots->startAnimating();

    // The timers hold the dots weakly: a box that has gone is not kept for them.
    std::weak_ptr<ui::DottedActivityIndicatorView> weakDots = dots;
    fnd::Timer::schedule(hudStopAfter, false, fnd::weakCall(weakDots, &ui::DottedActivityIndicatorView::stopAnimating));
    fnd::Timer::schedule(hudRestartAfter, false,
                         fnd::weakCall(weakDots, &ui::DottedActivityIndicatorView::startAnimating));

    auto label = ui::View::create<ui::Label>(hudLabelFrame);
    label->setText(title);
    label->setTextColor(gfx::Color::black());
    label->setTextAlignment(gfx::TextAlignment::center);
    box->addSubview(label);

    // Centred in the host view's own size: for example, a 320 x 480 view gives the 150 x 120 box
    // the origin (85, 180).
    const gfx::Size size = view->frame().size;
    box->setOrigin({(size.width - hudSize.width) / 2, (size.height - hudSize.height) / 2});
    view->addSubview(box);
    indicatorView = box;
}

void ZQViewController::dismissHUDView() {
    // Before the first box the pointer is empty and nothing happens; afterwards it keeps the box,
    // so a second call just removes it again.
    if (indicatorView) indicatorView->removeFromSuperview();
}

std::optional<gfx::Color> ZQViewController::dottedActivityIndicatorColorForCircleAtIndex(ui::DottedActivityIndicatorView&,
                                                                                         std::size_t) {
    // Each channel is the low 8 bits of a fresh random word (0 to 255), scaled to 0 to 1; a byte
    // of 128 gives about 0.502. The index is ignored and alpha is always 1.
    const double r = (randomWord() & 0xFF) / 255.0;
    const double g = (randomWord() & 0xFF) / 255.0;
    const double b = (randomWord() & 0xFF) / 255.0;
    return gfx::Color{r, g, b, 1};
}

void ZQViewController::toast(const std::string& text) {
    // No detail text is given, and the screen's own view is passed as the host.
    KQActionManager::sharedInstance().showAndHideHUDWithTitleDetailTextInView(text, std::nullopt, view());
}

void ZQViewController::toastOnKeyWindow(const std::string& text) {
    KQActionManager::sharedInstance().showHUDWithTitleDetailText(text, std::nullopt);
}

bool ZQViewController::isOnTop() const {
    auto navigation = navigationController();
    // A screen with no navigation stack is never on top; the top controller is compared with this
    // screen by address.
    return navigation && navigation->topViewController().get() == this;
}

bool ZQViewController::pushFromTop(const std::shared_ptr<ui::ViewController>& screen, bool animated) {
    // When this returns false, the screen is not pushed and the caller keeps it.
    if (!isOnTop()) return false;
    navigationController()->pushViewController(screen, animated);
    return true;
}

void ZQViewController::popIfOnTop(bool animated) {
    // If this screen is not on top, nothing is popped and no error is raised.
    if (isOnTop()) navigationController()->popViewController(animated);
}

}  // namespace zt
