// The kits' stand-ins as a person meets them: the quick-pay sheet, the map with a pin and its
// callout, the share preview and the SMS composer.
#include "platform/kits/PaymentKit.h"
#include "platform/kits/ShareKit.h"
#include "platform/kitviews/KitSheetViews.h"
#include "platform/kitviews/MapView.h"
#include "platform/kitviews/MessageComposeViewController.h"
#include "platform/kitviews/PinAnnotationView.h"
#include "platform/kitviews/SheetView.h"
#include "platform/shell/shots/Shots.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace shell::shots {
namespace {

// The ink and muted text colours these kit pages use.
constexpr gfx::Color kInk = gfx::Color::rgb(43, 43, 43);
constexpr gfx::Color kMuted = gfx::Color::rgb(140, 140, 140);

// Every label from this helper has numberOfLines 0, so the text wraps at the frame's width; the
// frame's height is not fitted to it.
std::shared_ptr<ui::Label> text(ui::View& parent, const gfx::Rect& frame, std::string content, double size,
                                gfx::Color color = kInk) {
    auto label = ui::View::create<ui::Label>(frame);
    label->setText(std::move(content));
    label->setFont(gfx::Font::system(size));
    label->setTextColor(color);
    label->setNumberOfLines(0);
    parent.addSubview(label);
    return label;
}

// A plain page for the sheets to cover.
std::shared_ptr<ui::ViewController> page(const std::string& title, const std::string& body) {
    // The view's width is read when laying out the bar and the body, so both span the view as it
    // is at this point.
    auto screen = std::make_shared<ui::ViewController>();
    auto view = screen->view();
    view->setBackgroundColor(gfx::Color::rgb(240, 240, 240));
    auto bar = ui::View::create(gfx::Rect{0, 0, view->width(), 64});
    bar->setBackgroundColor(gfx::Color::rgb(230, 74, 25));
    auto heading = text(*bar, {0, 20, view->width(), 44}, title, 18, gfx::Color::white());
    heading->setTextAlignment(gfx::TextAlignment::center);
    view->addSubview(bar);
    text(*view, {16, 84, view->width() - 32, 80}, body, 15);
    return screen;
}

void buildPaymentSheet(Headless& h) {
    // Called first, before the page goes up and the kit presents anything.
    kitviews::installKitSheets();
    auto screen = page("订单支付", "西溪湿地度假公寓，支付 1 份。");
    ui::setRootViewController(*h.window(), screen);
    // The page is on screen and settled before the payment sheet covers it.
    h.runUntilIdle();
    kits::StandInPaymentKit kit;
    // The order is passed as key and value pairs of text; the shot only displays them.
    kit.presentQuickPay(screen, {{"name_goods", "杭州西溪·紫桐湿地度假公寓 1份"},
                                 {"money_order", "3000.00"},
                                 {"no_order", "ZT20260101000001"},
                                 {"acct_name", "张三"},
                                 {"id_no", "110101199003071234"},
                                 {"notify_url", "http://127.0.0.1:7771/gateway-web/notify"}});
    // Time moves on by the sheet's slide so the sheet is shown where it comes to rest.
    h.advance(kitviews::SheetView::slideDuration);
}

void buildMapPin(Headless& h) {
    // The root fills the headless window's size, and the map and both texts are laid out from that
    // width.
    auto root = ui::View::create(gfx::Rect{{0, 0}, h.size()});
    root->setBackgroundColor(gfx::Color::white());
    text(*root, {10, 30, h.size().width - 20, 24}, "项目地点", 17);
    auto map = std::make_shared<kitviews::MapView>(gfx::Rect{10, 64, h.size().width - 20, 300});
    const kits::Coordinate place{30.2775, 120.1230};
    // The zoom is set before the centre, and the map is centred on the place without animation.
    map->setZoomLevel(14);
    map->setCenterCoordinate(place, false);
    root->addSubview(map);
    text(*root, {10, 372, h.size().width - 20, 40}, "浙江省杭州市西湖区天目山路518号", 14, kMuted);
    h.setRootView(root);

    // The annotation stands on the same coordinate the map is centred on, so the pin is in the
    // middle of the map.
    auto annotation = std::make_shared<kits::PointAnnotation>(place, "浙江省杭州市西湖区天目山路518号");
    map->addAnnotation(annotation);
    // The callout is turned on only if the map hands back a view for the annotation; otherwise the
    // selection shows no callout.
    if (auto pin = map->viewForAnnotation(annotation)) pin->setCanShowCallout(true);
    // The pin finishes its drop before it is selected, so the callout opens over a pin at rest.
    h.advance(kitviews::PinAnnotationView::dropDuration);
    map->selectAnnotation(annotation);
}

void buildSharePreview(Headless& h) {
    kitviews::installKitSheets();
    auto screen = page("亲友助力", "邀请好友为项目助力。");
    ui::setRootViewController(*h.window(), screen);
    h.runUntilIdle();
    kits::StandInShareKit kit;
    const std::string link = "http://127.0.0.1:7780/invite/index.jsp?businessid=bus_1000000000000000001"
                             "&invitation_code=ZT8K2Q&projectId=7";
    // The message type and the platform's title and link are set before post.
    kit.setWeChatMessageType(kits::WeChatMessageType::webPage);
    kit.setPlatformData(kits::SharePlatform::weChatSession, "紫桐房地产众筹", link);
    kit.post({{"wxsession"}, "快来加入紫桐房地产众筹吧，快乐多多，朋友多多！", "轮换1", std::nullopt, std::nullopt},
             screen, {});
    h.advance(kitviews::SheetView::slideDuration);
}

// Unlike the other sheets, the composer is presented as a controller without animation and without
// installKitSheets, so draining the loop is enough to reach its final look.
void buildSmsComposer(Headless& h) {
    auto screen = page("亲友助力", "邀请好友为项目助力。");
    ui::setRootViewController(*h.window(), screen);
    h.runUntilIdle();
    auto composer = std::make_shared<kitviews::MessageComposeViewController>();
    composer->setRecipients({"13800138000"});
    composer->setBody("快来加入紫桐房地产众筹吧，快乐多多，朋友多多！http://127.0.0.1:7780/invite/index.jsp?"
                      "businessid=bus_1000000000000000001&invitation_code=ZT8K2Q&projectId=7");
    screen->presentViewController(composer, false);
    h.runUntilIdle();
}

[[maybe_unused]] const bool paymentSheetRegistered = add("kit-payment-sheet", buildPaymentSheet);
[[maybe_unused]] const bool mapPinRegistered = add("kit-map-pin", buildMapPin);
[[maybe_unused]] const bool sharePreviewRegistered = add("kit-share-preview", buildSharePreview);
[[maybe_unused]] const bool smsComposerRegistered = add("kit-sms-composer", buildSmsComposer);

}  // namespace
}  // namespace shell::shots
