// The older product page against the sandbox: a product's texts, pictures, pin and dated prices;
// the page's own arrows within the list; the declared tables; and the failures (a refusal, no
// network, a dropped connection) through the gateway's switches.
#include "tests/projects/support/CatalogueHarness.h"
#include "net/FirmSettings.h"

#include "app/Routes.h"
#include "net/Services.h"
#include "platform/kits/Reachability.h"
#include "platform/kitviews/AnnotationView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "projects/olderproduct/beganCell.h"
#include "projects/olderproduct/beganCroController.h"
#include "projects/olderproduct/beganView.h"

#include <gtest/gtest.h>

namespace {

using projects_test::CatalogueHarness;

// Drives the older product page against a sandbox gateway that answers productdetail requests.
// PageHarness builds the page from its route with a CrowdInfoModel that holds only the sku, pushes
// the page, and waits until the name label has text, which shows that a reply has been applied.
// Later tests call viewWillAppear again to ask for another reply and take a new geocoder object as
// the sign that it arrived. Gateway switches (delay, refuse, drop) and the Reachability override
// produce the failures, and each test that sets them clears them before it ends.
struct PageHarness {
    CatalogueHarness t;
    std::shared_ptr<zt::beganCroController> page;

    // Pushes the page of the product and waits for its name, or until `seconds` pass.
    bool show(const std::string& sku, double seconds = 20) {
        zt::CrowdInfoModel row;
        row.sku_id = sku;
        // The route returns a general controller; if the cast fails, page stays null and show
        // returns false without pushing anything.
        page = std::dynamic_pointer_cast<zt::beganCroController>(zt::routes::beganCroController.make(row));
        if (!page) return false;
        t.f.push(page);
        // An empty name means the reply has not filled the view yet.
        return t.f.waitUntil(
            [&] { return page->productView() && !page->productView()->nameLabel()->text().empty(); }, seconds, true);
    }
};

TEST(OlderProductScreenTest, ShowsTheProductItsPinAndKeepsItsDatedPrices) {
    PageHarness p;
    ASSERT_TRUE(p.show("SKU0009"));
    auto& page = *p.page;
    auto& view = *page.productView();
    const gfx::Size screen = ui::Screen::main().size();
    EXPECT_EQ(page.title(), "发起众筹");
    EXPECT_EQ(view.nameLabel()->text(), "北京国贸·紫桐服务式公寓");
    ASSERT_TRUE(view.featuresLabel());
    EXPECT_EQ(view.featuresLabel()->text(), "国贸商圈服务式公寓，整层持有，由国际酒店管理集团运营，月均入住率约90%。");
    ASSERT_TRUE(view.houseLabel());
    ASSERT_TRUE(view.mapLabel());
    EXPECT_EQ(view.mapLabel()->text(), "北京市朝阳区建国路77号");
    ASSERT_TRUE(view.facilLabel());
    EXPECT_EQ(page.arrayWithImage.size(), 3u);
    // The sandbox product has three pictures, and the view's pager holds the same list as the
    // page.
    EXPECT_EQ(view.listArray(), page.arrayWithImage);
    EXPECT_FALSE(view.backImageView()->isHidden());
    EXPECT_EQ(page.scrollView()->frame(), (gfx::Rect{0, 0, screen.width, screen.height}));
    // The scroll view fills the screen, and its content is 1.5 screens tall, the same height as
    // the product view.
    EXPECT_EQ(page.scrollView()->contentSize(), (gfx::Size{screen.width, 1.5 * screen.height}));
    EXPECT_EQ(view.frame(), (gfx::Rect{0, 0, screen.width, 1.5 * screen.height}));
    EXPECT_EQ(view.startNumber(), 5);
    EXPECT_EQ(page.rowCount, 2);
    EXPECT_EQ(page.pageIndex, 1);
    // Level 3 is the value initView leaves after a reply (see the review button test), with paging
    // back at page 1.
    EXPECT_EQ(page.levelIndex, 3);

    // Six monthly prices, oldest first, ending at the product's price; the dates are theirs.
    ASSERT_EQ(page.priceArray.size(), 6u);
    ASSERT_EQ(page.datesArray.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        // Each price's date equals the date string at the same position, and the strictly
        // increasing dates confirm the oldest-first order.
        EXPECT_EQ(page.priceArray[i].date, std::optional<std::string>(page.datesArray[i].get<std::string>()));
        if (i > 0) {
            EXPECT_LT(*page.priceArray[i - 1].date, *page.priceArray[i].date);
        }
    }
    // The last and newest price is the product's current one.
    EXPECT_EQ(page.priceArray.back().price, std::optional<std::string>("4500"));

    // The pin, on the view's map at zoom 14, with the page's pin view.
    ASSERT_TRUE(p.t.f.waitUntil([&] { return view.mapView()->annotations().size() == 1; }, 20, true));
    const auto pin = view.mapView()->annotations().front();
    EXPECT_EQ(pin->title(), "北京市朝阳区建国路77号");
    EXPECT_EQ(view.mapView()->centerCoordinate(), pin->coordinate());
    EXPECT_EQ(view.mapView()->zoomLevel(), 14);
    auto pinView = view.mapView()->viewForAnnotation(pin);
    ASSERT_TRUE(pinView);
    EXPECT_TRUE(pinView->canShowCallout());

    // Moving the map holds the page still.
    page.regionWillChange(*view.mapView(), false);
    EXPECT_FALSE(page.scrollView()->isScrollEnabled());
    page.regionDidChange(*view.mapView(), false);
    EXPECT_TRUE(page.scrollView()->isScrollEnabled());

    // The one request: the product's sku and nothing else, unsigned.
    std::vector<sandbox::Received> received;
    for (const auto& request : p.t.f.gateway().received()) {
        if (request.what == zt::services::productdetail) received.push_back(request);
    }
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].what, zt::services::productdetail);
    // d_type arrives here, although the call's own request (checked below) holds only d_service
    // and sku_id, so it is added when the call is sent.
    EXPECT_EQ(received[0].fieldNames, (std::vector<std::string>{"d_service", "d_type", "sku_id"}));
    EXPECT_EQ(received[0].outcome, "SUCCESS");
}

// The request carries the product's sku in field encoding, and no key, signature or user.
TEST(OlderProductScreenTest, TheRequestCarriesTheSkuAloneAndNeverTheKey) {
    fixture::ScreenFixture f({.gateway = false});
    zt::FirmSettings settings = zt::FirmSettings::current();
    const zt::FirmSettings saved = settings;
    // The key gets a recognisable value only while the call is built. The saved settings are then
    // restored, so later tests see the original key.
    settings.signingKey = "k3y-never-on-the-wire";
    zt::FirmSettings::setCurrent(settings);
    const zt::GatewayCall call = zt::beganCroController::descriptionCall(std::string("SKU0009"));
    zt::FirmSettings::setCurrent(saved);
    EXPECT_FALSE(call.isSigned());
    EXPECT_EQ(call.refusalRule(), zt::Refusal::fixed);
    // A refusal always shows this fixed text, whatever text the server sends; the failure test
    // depends on this.
    EXPECT_EQ(call.refusalText(), "获取详细信息失败");
    const zt::Dictionary request = call.request();
    EXPECT_EQ(request, (zt::Dictionary{{"d_service", "morve.app.api.productdetail"},
                                       {"sku_id", zt::ZQViewController::encodeUrlString(
                                                      zt::ToolOperation::base64StringFromText("SKU0009"))}}));
    // Every value is searched for the key, so it cannot be hiding under some other field name.
    for (const auto& [name, value] : request) EXPECT_EQ(value.find("k3y-never-on-the-wire"), std::string::npos);
    // An absent sku still sends the field, with an empty value.
    EXPECT_EQ(zt::beganCroController::descriptionCall(std::nullopt).request().at("sku_id"), "");
}

TEST(OlderProductScreenTest, ComingBackAsksAgainAndTheSectionsKeepTheirFirstTexts) {
    PageHarness p;
    ASSERT_TRUE(p.show("SKU0009"));
    auto& page = *p.page;
    const auto features = page.productView()->featuresLabel();
    const auto firstGeocoder = page.geocoder();
    page.descriptionmodel = {};
    page.viewWillAppear(false);
    ASSERT_TRUE(p.t.f.waitUntil([&] { return page.geocoder() != firstGeocoder; }, 20, true));
    // Two requests in all: the first show and this return.
    EXPECT_EQ(p.t.requestsOf(zt::services::productdetail), 2);
    EXPECT_EQ(page.productView()->featuresLabel(), features);
    // The features label is the same object as before, and the stored text still equals its text,
    // because the view builds each section only on the first call of its setter.
    EXPECT_EQ(page.productView()->featuresString(), features->text());
    // Two replies give six prices, not twelve.
    EXPECT_EQ(page.priceArray.size(), 6u) << "emptied and filled again";
}

TEST(OlderProductScreenTest, ThePagesOwnArrowsStayWithinTheList) {
    PageHarness p;
    ASSERT_TRUE(p.show("SKU0009"));
    auto& page = *p.page;
    auto& view = *page.productView();
    const double W = ui::Screen::main().size().width;
    // The view's own BackForDetails wraps from 0 to the last picture, but the page's stops at 0
    // and hides the back arrow.
    page.BackForDetails();
    EXPECT_EQ(page.pictureIndex(), 0u);
    EXPECT_TRUE(view.backImageView()->isHidden());
    for (int i = 0; i < 4; ++i) page.toNextImage();
    // Four taps forward from 0 stop at the last index, 2, and the header pager moves to 2 * W
    // along x.
    EXPECT_EQ(page.pictureIndex(), 2u);
    EXPECT_EQ(view.headerImageView()->contentOffset().x, 2 * W);
    // On the last picture the forward arrow hides and the back arrow shows.
    EXPECT_TRUE(view.leftImageView()->isHidden());
    EXPECT_FALSE(view.backImageView()->isHidden());
    page.BackForDetails();
    EXPECT_EQ(page.pictureIndex(), 1u);
    // One step back from 2 gives 1 and brings the forward arrow back.
    EXPECT_FALSE(view.leftImageView()->isHidden());
}

TEST(OlderProductScreenTest, ReviewButtonsAnOwnerAssignsChooseTheLevel) {
    PageHarness p;
    ASSERT_TRUE(p.show("SKU0009"));
    auto& page = *p.page;
    auto& view = *page.productView();
    // Without buttons a review level is still chosen.
    ui::Button loose;
    loose.setTag(zt::beganCroController::badTag);
    // flashTheList goes only by the sender's tag, and badTag chooses level 1.
    page.flashTheList(loose);
    EXPECT_EQ(page.levelIndex, 1);

    view.goodBtn = ui::View::create<ui::Button>();
    view.margenBtn = ui::View::create<ui::Button>();
    view.badBtn = ui::View::create<ui::Button>();
    view.PeopleNumberLabel = ui::View::create<ui::Label>();
    // The buttons and label are assigned before initView, so it can title them and attach actions.
    // With no counts in the reply, the titles show 0.
    page.initView();
    EXPECT_EQ(view.goodBtn->titleForState(ui::ControlState::normal), std::optional<std::string>("好评(0)"));
    EXPECT_EQ(view.margenBtn->tag(), zt::beganCroController::middlingTag);
    EXPECT_EQ(view.PeopleNumberLabel->text(), "0人赞");
    // initView sets the level back to 3.
    EXPECT_EQ(page.levelIndex, 3);
    view.margenBtn->sendActionsForControlEvents(ui::ControlEvent::touchUpInside);
    EXPECT_EQ(page.levelIndex, 2);
    // A tap on the middling button runs the attached action: level 2, paging reset to page 1.
    EXPECT_EQ(page.pageIndex, 1);
}

// Every reply rebuilds the page, and a review button keeps the one action it got first. A watcher
// added after the page's action clears the level that action chose; an action added again by a
// later reply would run after the watcher and choose the level once more.
TEST(OlderProductScreenTest, AfterSeveralRepliesOneTapRunsTheReviewActionOnce) {
    PageHarness p;
    ASSERT_TRUE(p.show("SKU0009"));
    auto& page = *p.page;
    auto& view = *page.productView();
    view.goodBtn = ui::View::create<ui::Button>();
    view.margenBtn = ui::View::create<ui::Button>();
    view.badBtn = ui::View::create<ui::Button>();
    // Asks again and waits for a new geocoder, so each call returns once one more reply has been
    // applied.
    auto reply = [&] {
        const auto before = page.geocoder();
        page.viewWillAppear(false);
        return p.t.f.waitUntil([&] { return page.geocoder() != before; }, 20, true);
    };
    // This first reply after the buttons exist is the one that attaches the page's action.
    ASSERT_TRUE(reply());
    int chosen = 0;
    view.margenBtn->addAction(ui::ControlEvent::touchUpInside, [&page, &chosen](ui::Control&) {
        // Counts a tap that finds level 2, then clears the level to 0.
        chosen += page.levelIndex == 2;
        page.levelIndex = 0;
    });
    for (int appearance = 0; appearance < 3; ++appearance) ASSERT_TRUE(reply());
    // Five requests: the first show, the reply above, and these three.
    EXPECT_EQ(p.t.requestsOf(zt::services::productdetail), 5);
    EXPECT_EQ(page.levelIndex, 3);

    view.margenBtn->sendActionsForControlEvents(ui::ControlEvent::touchUpInside);
    // chosen is 1 and the level ends at 0, so the page's action ran once, and before the watcher.
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(page.levelIndex, 0) << "the page's action ran again after the watcher";
    view.badBtn->sendActionsForControlEvents(ui::ControlEvent::touchUpInside);
    // The bad button still works and chooses level 1.
    EXPECT_EQ(page.levelIndex, 1);
}

TEST(OlderProductScreenTest, DeclaredTablesAnswerWhenAsked) {
    PageHarness p;
    // The reply is delayed 60 seconds, so the page is checked before any reply has built its
    // review table or footer.
    p.t.f.gateway().setSwitch(zt::services::productdetail, sandbox::TestSwitch::delay(60000));
    // show gives up after 0.2 seconds; its result is ignored because only the page object is
    // needed.
    p.show("SKU0009", 0.2);
    auto& page = *p.page;
    EXPECT_FALSE(page.reviewTable());
    EXPECT_FALSE(page.footer());
    page.setupRefresh();
    // setupRefresh and viewDidDisappear are called on a page that has no reply yet.
    page.viewDidDisappear(false);

    auto menu = ui::View::create<ui::TableView>(gfx::Rect{0, 0, 320, 300});
    // The menu table is recognised by its tag: five rows, each 44 high, with the reuse identifier
    // "listCell".
    menu->setTag(zt::beganCroController::menuTableTag);
    EXPECT_EQ(page.tableViewNumberOfRowsInSection(*menu, 0), 5);
    EXPECT_EQ(page.tableViewHeightForRowAtIndexPath(*menu, ui::IndexPath::forRow(0, 0)), 44);
    // The third row has an empty text.
    const char* texts[] = {"用户中心", "修改密码", "", "关于我们", "退出"};
    for (int row = 0; row < 5; ++row) {
        auto cell = page.tableViewCellForRowAtIndexPath(*menu, ui::IndexPath::forRow(row, 0));
        EXPECT_EQ(cell->reuseIdentifier(), "listCell");
        EXPECT_EQ(cell->textLabel()->text(), texts[row]);
    }
    auto reviews = ui::View::create<ui::TableView>(gfx::Rect{0, 0, 320, 300});
    // Any other table counts as the review table. With no reviews it has 0 rows, yet a cell asked
    // for is still a beganCell, and row 3 gets the 160 floor.
    EXPECT_EQ(page.tableViewNumberOfRowsInSection(*reviews, 0), 0);
    EXPECT_TRUE(std::dynamic_pointer_cast<zt::beganCell>(
        page.tableViewCellForRowAtIndexPath(*reviews, ui::IndexPath::forRow(0, 0))));
    EXPECT_EQ(page.tableViewHeightForRowAtIndexPath(*reviews, ui::IndexPath::forRow(3, 0)), 160);
    // The delay is cleared before the harness is torn down.
    p.t.f.gateway().clearSwitches();
}

TEST(OlderProductScreenTest, FailuresRefusalNoNetworkAndADroppedConnection) {
    PageHarness p;
    // An unknown product is refused with the page's own text.
    zt::CrowdInfoModel unknown;
    unknown.sku_id = "SKU9999";
    // The page is built directly, because show would wait for a name that a refused reply never
    // gives.
    p.page = std::make_shared<zt::beganCroController>(unknown);
    p.t.f.push(p.page);
    EXPECT_TRUE(p.t.f.waitForText("获取详细信息失败"));
    // A refusal builds no product view.
    EXPECT_FALSE(p.page->productView());

    // A refusal with texts of its own still shows the page's.
    p.t.f.h().advance(2);
    p.t.f.gateway().setSwitch(zt::services::productdetail, sandbox::TestSwitch::refuse("暂停服务", "维护中"));
    p.page->infoModel.sku_id = "SKU0009";
    p.page->viewWillAppear(false);
    EXPECT_TRUE(p.t.f.waitForText("获取详细信息失败"));
    // Only the page's text shows; the refusal's own "维护中" never reaches the screen.
    EXPECT_FALSE(p.t.f.showsText("维护中"));
    p.t.f.gateway().clearSwitches();

    // No network: the toast, and nothing is sent.
    p.t.f.h().advance(2);
    kits::Reachability::setOverride(kits::NetworkStatus::NotReachable);
    const int asked = p.t.requestsOf(zt::services::productdetail);
    p.page->viewWillAppear(false);
    EXPECT_TRUE(p.t.f.showsText("网络不通,请检查网络"));
    // A condition that is never true just lets 0.3 seconds pass, giving any late request time to
    // show up.
    p.t.f.waitUntil([] { return false; }, 0.3);
    EXPECT_EQ(p.t.requestsOf(zt::services::productdetail), asked);
    // Clearing the override restores real reachability for the next case.
    kits::Reachability::setOverride(std::nullopt);

    // A dropped connection shows nothing and builds nothing.
    p.t.f.h().advance(2);
    p.t.f.gateway().setSwitch(zt::services::productdetail, sandbox::TestSwitch::drop());
    p.page->viewWillAppear(false);
    // The transport tries a dropped read again before it gives up.
    EXPECT_TRUE(p.t.f.waitUntil([&] { return p.t.requestsOf(zt::services::productdetail) > asked; }, 5));
    // Another second passes, so any error text would have had time to appear.
    p.t.f.waitUntil([] { return false; }, 1);
    EXPECT_FALSE(p.t.f.showsText("网络连接失败！"));
    EXPECT_FALSE(p.t.f.showsText("网络连接失败，请重试！"));
    // Neither the refusal nor the drop builds a product view.
    EXPECT_FALSE(p.page->productView());
    p.t.f.gateway().clearSwitches();
}

}  // namespace
