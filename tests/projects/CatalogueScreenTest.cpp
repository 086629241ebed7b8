// The product list and the product detail end to end against the sandbox gateway: paging to the
// empty page, a row that opens its product with texts, pictures, arrows and the map pin, the odd
// products of the sample data, and the failure branches (an unknown product, no network).
#include "app/Routes.h"
#include "net/CrowdInfoModel.h"
#include "net/Services.h"
#include "platform/kits/Geocoder.h"
#include "platform/kits/Reachability.h"
#include "platform/gfx/Painter.h"
#include "platform/kitviews/AnnotationView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "projects/catalogue/BeganChipView.h"
#include "projects/catalogue/CrowdListTableViewCell.h"
#include "projects/launch/BeganChipsViewController.h"
#include "tests/projects/support/CatalogueHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

namespace {

using projects_test::CatalogueHarness;
using zt::BeganChipView;

// The harness opens the list with page 1 loaded: 15 rows, and page() already at 2, the next page
// to ask for. Page 2 adds 3 rows, giving 18 rows and page 3. Page 3 comes back empty, which
// changes neither the rows nor the page number, and the footer goes back to idle.
TEST(CatalogueScreenTest, PagesOneAndTwoThenAnEmptyPageKeepsTheRowsAndThePage) {
    CatalogueHarness t;
    auto list = t.showCatalogue();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), "商品列表");
    ASSERT_EQ(list->dataList().size(), 15u);
    EXPECT_EQ(list->page(), 2);
    EXPECT_TRUE(t.f.showsText(list->dataList().front().name.value()));
    auto card = std::dynamic_pointer_cast<zt::CrowdListTableViewCell>(
        list->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->frame().height(), zt::CrowdListTableViewCell::rowHeight);
    EXPECT_EQ(card->headImageView()->frame().width(), ui::Screen::main().size().width - 16);

    ASSERT_TRUE(t.pullUp());
    ASSERT_EQ(list->dataList().size(), 18u);
    EXPECT_EQ(list->page(), 3);
    ASSERT_TRUE(t.pullUp());
    EXPECT_EQ(list->dataList().size(), 18u);
    EXPECT_EQ(list->page(), 3) << "an empty page does not advance";
    EXPECT_EQ(ui::RefreshFooter::attachedTo(*list->tableView())->state(), ui::RefreshState::idle);
    // No end marker: the next pull-up asks the gateway again.
    auto listRequests = [&] {
        std::size_t n = 0;
        for (const auto& r : t.f.gateway().received()) n += r.what == zt::services::productlist;
        return n;
    };
    const std::size_t asked = listRequests();
    ASSERT_TRUE(t.pullUp());
    EXPECT_EQ(listRequests(), asked + 1);
    EXPECT_EQ(list->dataList().size(), 18u);

    // value_or("") makes any rows without a SKU share one entry, so they would also lower the
    // count below 18.
    std::set<std::string> skus;
    for (const auto& row : list->dataList()) skus.insert(row.sku_id.value_or(""));
    EXPECT_EQ(skus.size(), 18u) << "no product twice";
}

// A refused page changes neither the rows nor the page number, and the refusal message never
// reaches the screen.
TEST(CatalogueScreenTest, ARefusedPageKeepsTheRowsAndShowsNothing) {
    CatalogueHarness t;
    auto list = t.showCatalogue();
    t.f.gateway().setSwitch(zt::services::productlist, sandbox::TestSwitch::refuse("暂停服务"));
    ASSERT_TRUE(t.pullUp());
    EXPECT_EQ(list->dataList().size(), 15u);
    EXPECT_EQ(list->page(), 2);
    EXPECT_FALSE(t.f.showsText("暂停服务"));
}

// Each field below is checked after the pull-down: the rows it leaves, and the state of the
// pull-up footer.
struct PullDownCase {
    const char* name;
    sandbox::TestSwitch reply;
    std::size_t rows;          // the rows after the pull-down
    ui::RefreshState footer;   // the pull-up control after it
};

// A pull-down over page 1 that is refused or not answered keeps the rows and the pull-up control as
// they were and shows nothing; an empty page 1 empties the list (no end marker). Either way the
// pages start again: the next pull-up asks for page 1, whose rows replace those shown.
TEST(CatalogueScreenTest, APullDownOverRowsThatFailsOrComesEmpty) {
    // All three cases leave the footer idle, so more pages can still be asked for.
    const PullDownCase cases[] = {
        {"refused", sandbox::TestSwitch::refuse("暂停服务"), 15, ui::RefreshState::idle},
        {"no answer", sandbox::TestSwitch::drop(), 15, ui::RefreshState::idle},
        {"empty", sandbox::TestSwitch::emptyList(), 0, ui::RefreshState::idle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh harness for each case, so gateway switches and rows from one case cannot carry
        // into the next.
        CatalogueHarness t;
        auto list = t.showCatalogue();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->dataList().size(), 15u);
        const std::string firstName = list->dataList().front().name.value();
        t.f.gateway().setSwitch(zt::services::productlist, c.reply);

        ASSERT_TRUE(t.pullDown());
        EXPECT_EQ(list->dataList().size(), c.rows);
        EXPECT_EQ(list->page(), 1) << "the pages start again";
        EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), static_cast<int>(c.rows));
        // Lays out the window first, so showsText sees the table's rows as they are after the
        // pull-down.
        t.f.window().layoutIfNeeded();
        EXPECT_EQ(t.f.showsText(firstName), c.rows > 0);
        EXPECT_EQ(ui::RefreshHeader::attachedTo(*list->tableView())->state(), ui::RefreshState::idle);
        EXPECT_EQ(ui::RefreshFooter::attachedTo(*list->tableView())->state(), c.footer);
        EXPECT_FALSE(t.f.showsText("暂停服务"));
        EXPECT_FALSE(t.f.showsText("网络连接失败！"));

        // With the switches cleared, the next pull-up asks for page 1 again. It must replace the
        // rows, bringing back 15 rows with the same first name and page 2.
        t.f.gateway().clearSwitches();
        ASSERT_TRUE(t.pullUp());
        ASSERT_EQ(list->dataList().size(), 15u) << "page 1 in place of the rows, not page 2 under them";
        EXPECT_EQ(list->dataList().front().name, firstName);
        EXPECT_EQ(list->page(), 2);
    }
}

// Opens row 0 and checks that the detail screen shows that row's name, description and address,
// three pictures, and both arrows.
TEST(CatalogueScreenTest, ARowOpensItsProductWithTextsPicturesArrowsAndPin) {
    CatalogueHarness t;
    auto list = t.showCatalogue();
    const auto product = list->dataList().at(0);
    auto detail = t.openProduct(0);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->title(), "产品详情");
    auto& view = *detail->beganView();
    EXPECT_EQ(view.nameLabel()->text(), product.name.value());
    EXPECT_EQ(view.projectDes()->text(), product.skudesc.value());
    EXPECT_EQ(view.mapDes()->text(), product.address.value());
    EXPECT_EQ(view.listArray().size(), 3u);
    EXPECT_FALSE(view.backImageView()->isHidden());
    EXPECT_FALSE(view.leftImageView()->isHidden());

    // The pin arrives after an asynchronous geocoding, so the test waits for it before checking
    // its title and the map centre.
    ASSERT_TRUE(t.f.waitUntil([&] { return view.mapView()->annotations().size() == 1; }, 20, true));
    const auto pin = view.mapView()->annotations().front();
    EXPECT_EQ(pin->title(), product.address.value());
    EXPECT_EQ(view.mapView()->centerCoordinate(), pin->coordinate());
    auto pinView = view.mapView()->viewForAnnotation(pin);
    ASSERT_TRUE(pinView);
    EXPECT_TRUE(pinView->canShowCallout());
    // A negative offset of half the view's height raises the pin view so that its bottom edge sits
    // on the coordinate.
    EXPECT_EQ(pinView->centerOffset().y, -pinView->frame().height() / 2);

    // The arrows wrap round in both directions and jump at once.
    const double W = ui::Screen::main().size().width;
    view.BackForDetails();
    EXPECT_EQ(view.index(), 2u);
    EXPECT_EQ(view.tableListView()->contentOffset().y, 2 * W);
    view.toNextImage();
    EXPECT_EQ(view.index(), 0u);
    view.toNextImage();
    EXPECT_EQ(view.index(), 1u);
    EXPECT_EQ(view.tableListView()->contentOffset().y, W);

    // Coming back asks again; the new list of pictures leaves the pager on the page it showed.
    const int asked = t.requestsOf(zt::services::productdetail);
    view.nameLabel()->setText("");
    detail->viewWillAppear(false);
    ASSERT_TRUE(t.f.waitUntil([&] { return t.requestsOf(zt::services::productdetail) == asked + 1; }));
    ASSERT_TRUE(t.f.waitUntil([&] { return view.nameLabel()->text() == product.name.value(); }, 20, true));
    EXPECT_EQ(view.listArray().size(), 3u);
    EXPECT_EQ(view.index(), 1u);
    EXPECT_EQ(view.tableListView()->contentOffset().y, W);
}

// One sample product: its SKU, how many pager pages it should show, whether the arrows are
// visible, and whether a map pin appears.
struct OddProduct {
    const char* name;
    const char* sku;
    std::size_t pictures;
    bool arrows;
    bool pin;
};

class OddProducts : public ::testing::TestWithParam<OddProduct> {};

// The arrows are hidden exactly when arrows is false. When no pin is expected, the wait is kept
// short, and the check still requires zero annotations afterwards.
TEST_P(OddProducts, ShowAsTheyCan) {
    const OddProduct& c = GetParam();
    CatalogueHarness t;
    auto detail = t.showProduct(c.sku);
    auto& view = *detail->beganView();
    EXPECT_EQ(view.listArray().size(), c.pictures);
    EXPECT_EQ(view.backImageView()->isHidden(), !c.arrows);
    EXPECT_EQ(view.leftImageView()->isHidden(), !c.arrows);
    // The geocoder answers on the main loop; give it time either way.
    t.f.waitUntil([&] { return !view.mapView()->annotations().empty(); }, c.pin ? 20 : 1, true);
    EXPECT_EQ(view.mapView()->annotations().size(), c.pin ? 1u : 0u);
    EXPECT_FALSE(t.f.showsText("获取详细信息失败"));
}

// Each instance is named after its name field. SKU0011 has an empty picture URL and still gets one
// placeholder page, and SKU0013's address leads to no pin.
INSTANTIATE_TEST_SUITE_P(Table, OddProducts,
                         ::testing::Values(OddProduct{"ThreePictures", "SKU0009", 3, true, true},
                                           OddProduct{"OnePicture", "SKU0010", 1, false, true},
                                           OddProduct{"EmptyPicurlOnePlaceholderPage", "SKU0011", 1, false, true},
                                           OddProduct{"UnknownAddressNoPin", "SKU0013", 3, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// SKU0012's description outgrows labelStartHeight. The next section starts 50 points below the
// grown label, and the scroll content ends 20 points below the last section, which itself lies
// beyond P + 520.
TEST(CatalogueScreenTest, ALongDescriptionPushesTheSectionsBelowDown) {
    CatalogueHarness t;
    auto detail = t.showProduct("SKU0012");
    auto& view = *detail->beganView();
    const double P = BeganChipView::pagerHeight(ui::Screen::main().size().height);
    const double grown = view.projectDes()->frame().height();
    EXPECT_GT(grown, BeganChipView::labelStartHeight);
    EXPECT_EQ(view.relativeDes()->frame().minY(), view.projectDes()->frame().maxY() + 50);
    EXPECT_EQ(view.scrollview()->contentSize().height, view.otherDes()->frame().maxY() + 20);
    EXPECT_GT(view.otherDes()->frame().minY(), P + 520);

    // A product with short texts lays the sections out afresh: the label shrinks back.
    zt::discriptionModel shorter;
    shorter.skudesc = "一句话。";
    view.updataWithModel(shorter);
    EXPECT_EQ(view.projectDes()->frame().height(), BeganChipView::labelStartHeight);
    EXPECT_EQ(view.otherDes()->frame().maxY(), P + 550);
    EXPECT_EQ(view.scrollview()->contentSize().height, P + 550);
}

// The page's height on each screen: texts that fit in their 30 points move nothing and the page
// ends at the last section, P + 550; a description that needs more grows, moves every section
// below it down by what it grew, and the page ends 20 points below the last section.
TEST(CatalogueScreenTest, ThePageEndsAtTheLastSectionUnlessADescriptionGrew) {
    // The same sentence three times, so the description needs more than its starting height even
    // on the widest screen.
    const std::string longText = "国贸商圈服务式公寓，整层持有，由国际酒店管理集团运营，月均入住率约九成。"
                                 "国贸商圈服务式公寓，整层持有，由国际酒店管理集团运营，月均入住率约九成。"
                                 "国贸商圈服务式公寓，整层持有，由国际酒店管理集团运营，月均入住率约九成。";
    const struct {
        const char* name;
        zt::Text skudesc;
        zt::Text innerDesc;
        zt::Text address;
        zt::Text supportDetail;
        bool grows;
    } cases[] = {{"short texts", "整层持有。", "产权清晰。", "北京市朝阳区", "健身房", false},
                 {"no texts", std::nullopt, std::nullopt, std::nullopt, std::nullopt, false},
                 {"a long description", longText, "产权清晰。", "北京市朝阳区", "健身房", true}};
    for (const auto device : {ui::DeviceProfile::phone320x480, ui::DeviceProfile::phone320x568,
                              ui::DeviceProfile::phone375x667, ui::DeviceProfile::phone414x736}) {
        // The fixture switches the main screen to this device profile; gateway is false here.
        fixture::ScreenFixture f({.device = device, .gateway = false});
        const gfx::Size screen = ui::Screen::main().size();
        const double P = BeganChipView::pagerHeight(screen.height);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(int(screen.width)) + "x" + std::to_string(int(screen.height)) + ", " + c.name);
            // The view is 64 points shorter than the screen. Before any model is applied, its
            // content height is already P + 550.
            auto view = BeganChipView::make({0, 0, screen.width, screen.height - 64});
            EXPECT_NEAR(view->scrollview()->contentSize().height, P + 550, 1e-9);
            const double relativeAt = view->relativeDes()->frame().minY();
            zt::discriptionModel product;
            product.name = "北京国贸·紫桐服务式公寓";
            product.skudesc = c.skudesc;
            product.innerDesc = c.innerDesc;
            product.address = c.address;
            product.supportDetail = c.supportDetail;
            view->updataWithModel(product);

            // grew is 0 for texts that fit. Both sections below move down by exactly grew, and the
            // 20-point margin is added only when the label grew.
            const double grew = view->projectDes()->frame().height() - BeganChipView::labelStartHeight;
            EXPECT_EQ(grew > 0, c.grows);
            EXPECT_NEAR(view->relativeDes()->frame().minY(), relativeAt + grew, 1e-9);
            EXPECT_NEAR(view->otherDes()->frame().maxY(), P + 550 + grew, 1e-9);
            EXPECT_NEAR(view->scrollview()->contentSize().height, view->otherDes()->frame().maxY() + (c.grows ? 20 : 0),
                        1e-9);
            EXPECT_EQ(view->scrollview()->contentSize().width, screen.width);
        }
    }
}

// The scripted geocoder holds each answer until release is called. The Restore guard resets the
// factory even when an ASSERT leaves the test early.
TEST(CatalogueScreenTest, OnlyTheLatestGeocodingPutsItsPin) {
    auto geocoder = std::make_shared<kits::ScriptedGeocoder>();
    kits::Geocoder::setFactory([geocoder] { return geocoder; });
    struct Restore {
        ~Restore() { kits::Geocoder::setFactory({}); }
    } restore;
    geocoder->script("甲地", {kits::GeocodeError::none, {30, 120}, ""}, std::nullopt);
    geocoder->script("乙地", {kits::GeocodeError::none, {31, 121}, ""}, std::nullopt);

    CatalogueHarness t;
    auto view = BeganChipView::make({0, 0, 375, 600});
    zt::discriptionModel first, second;
    first.address = "甲地";
    second.address = "乙地";
    view->updataWithModel(first);
    view->updataWithModel(second);
    // The second request's answer is let through first, then the first one. The pin and the map
    // centre still follow the second address, 乙地 at (31, 121).
    ASSERT_TRUE(geocoder->release(1));
    t.f.h().runUntilIdle();
    ASSERT_TRUE(geocoder->release(0));  // the first answer comes last
    t.f.h().runUntilIdle();
    ASSERT_EQ(view->mapView()->annotations().size(), 1u);
    EXPECT_EQ(view->mapView()->annotations().front()->title(), "乙地");
    EXPECT_EQ(view->mapView()->centerCoordinate(), (kits::Coordinate{31, 121}));
}

// The pager's pages ask for their pictures when the turned table lays them out; each page shows
// the picture of its own entry, upright and over the whole pager, also after a page was reused.
TEST(CatalogueScreenTest, PagerPagesShowTheirLoadedPicturesUpright) {
    // The image loader is replaced so each completion is parked by URL, and the test decides when
    // and with which picture it answers.
    CatalogueHarness t;
    std::map<std::string, std::function<void(gfx::PictureRef)>> asked;
    ui::ImageView::setDefaultImageLoader(
        [&](const std::string& url, std::function<void(gfx::PictureRef)> done) { asked[url] = std::move(done); });
    struct Restore {
        ~Restore() { ui::ImageView::setDefaultImageLoader({}); }
    } restore;
    // Draws a 10x10 picture filled with one colour, so displayedPicture can be compared against a
    // known picture.
    auto square = [](gfx::Color colour) {
        return gfx::Picture::draw({10, 10}, 1, [&](gfx::Painter& p) { p.fillRect({0, 0, 10, 10}, colour); });
    };
    const gfx::Size screen = ui::Screen::main().size();
    const double W = screen.width, P = BeganChipView::pagerHeight(screen.height);
    auto view = BeganChipView::make({0, 0, W, screen.height - 64});
    t.f.window().addSubview(view);
    // Lays the window out, then fetches the picture view of a row's cell by its tag. The result is
    // null when that row has no cell.
    auto pageOf = [&](int row) {
        t.f.window().layoutIfNeeded();
        auto cell = view->tableListView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
        return cell ? std::dynamic_pointer_cast<ui::ImageView>(cell->viewWithTag(BeganChipView::pictureTag)) : nullptr;
    };

    view->reloadHeadImageList({"http://h/a.png", "http://h/b.png", "http://h/c.png"});
    auto first = pageOf(0);
    ASSERT_TRUE(first);
    ASSERT_TRUE(asked.count("http://h/a.png"));
    const auto red = square(gfx::Color::rgb(255, 0, 0));
    asked["http://h/a.png"](red);
    EXPECT_EQ(pageOf(0)->displayedPicture(), red);
    // Although the table is turned, the picture, converted into the pager's view, covers exactly
    // (0, 0, W, P), so it shows upright.
    const gfx::Rect onScreen = first->convertRectTo(first->bounds(), view.get());
    EXPECT_NEAR(onScreen.minX(), 0, 1e-6);
    EXPECT_NEAR(onScreen.minY(), 0, 1e-6);
    EXPECT_NEAR(onScreen.width(), W, 1e-6);
    EXPECT_NEAR(onScreen.height(), P, 1e-6);

    // To the last page and back before its picture comes: the page view, reused for the first
    // entry, does not take the late answer of the last.
    view->BackForDetails();
    ASSERT_TRUE(pageOf(2));
    ASSERT_TRUE(asked.count("http://h/c.png"));
    auto lateAnswer = asked["http://h/c.png"];
    view->toNextImage();
    auto again = pageOf(0);
    ASSERT_TRUE(again);
    const auto blue = square(gfx::Color::rgb(0, 0, 255));
    // The late answer for c.png arrives after the page view was reused for a.png. It must neither
    // change the URL nor show blue, and only a.png's own answer puts red on it.
    lateAnswer(blue);
    EXPECT_EQ(pageOf(0)->imageURL(), "http://h/a.png");
    EXPECT_NE(pageOf(0)->displayedPicture(), blue);
    asked["http://h/a.png"](red);
    EXPECT_EQ(pageOf(0)->displayedPicture(), red);
}

// The introduction takes its texts from the product SKU0009, but its pictures come from the
// project's picurl, split at ';' into two URLs.
TEST(CatalogueScreenTest, AProjectsIntroductionShowsTheProductWithTheProjectsPictures) {
    CatalogueHarness t;
    zt::CrowdInfoModel project;
    project.projectId = "P1";
    project.sku_id = "SKU0009";
    project.picurl = "http://h/own-1.png;http://h/own-2.png";
    auto intro = std::dynamic_pointer_cast<zt::BeganChipsViewController>(zt::routes::BeganChipsViewController.make(project));
    ASSERT_TRUE(intro);
    t.f.push(intro);
    ASSERT_TRUE(t.f.waitUntil([&] { return !intro->beganView()->nameLabel()->text().empty(); }, 20, true));
    EXPECT_EQ(intro->title(), "发起众筹");
    EXPECT_EQ(intro->beganView()->listArray(), (std::vector<std::string>{"http://h/own-1.png", "http://h/own-2.png"}));
    EXPECT_FALSE(t.f.showsText("获取详细信息失败"));
}

// An unknown SKU shows the failure message and leaves the name empty.
TEST(CatalogueScreenTest, AnUnknownProductToastsAndNoNetworkSendsNothing) {
    CatalogueHarness t;
    zt::CrowdBeganListModel unknown;
    unknown.sku_id = "SKU9999";
    auto detail = std::make_shared<zt::CrowdDetailViewController>(unknown);
    t.f.push(detail);
    ASSERT_TRUE(t.f.waitForText("获取详细信息失败"));
    EXPECT_TRUE(detail->beganView()->nameLabel()->text().empty());

    t.f.h().advance(2);
    // With the network marked unreachable, the screen shows the unreachable message with no
    // loading box. Within 0.3 s not a single detail request is sent.
    kits::Reachability::setOverride(kits::NetworkStatus::NotReachable);
    const int asked = t.requestsOf(zt::services::productdetail);
    detail->viewWillAppear(false);
    EXPECT_TRUE(t.f.showsText("网络不通,请检查网络"));
    EXPECT_FALSE(t.f.showsText("正在加载"));
    t.f.waitUntil([] { return false; }, 0.3);
    EXPECT_EQ(t.requestsOf(zt::services::productdetail), asked);
    kits::Reachability::setOverride(std::nullopt);

    // A request still under way, superseded by one refused at once: its box does not stay behind.
    t.f.h().advance(2);
    // Only the next detail request is held back. A second appear while the network is unreachable
    // supersedes it, and the loading box it opened must be gone two seconds later.
    t.f.gateway().setSwitch(zt::services::productdetail, sandbox::TestSwitch::delay(60000).forNext(1));
    detail->viewWillAppear(false);
    EXPECT_TRUE(t.f.showsText("正在加载"));
    kits::Reachability::setOverride(kits::NetworkStatus::NotReachable);
    detail->viewWillAppear(false);
    kits::Reachability::setOverride(std::nullopt);
    t.f.h().advance(2);
    EXPECT_FALSE(t.f.showsText("正在加载"));
    t.f.gateway().clearSwitches();

    // A dropped connection is a transport failure.
    t.f.h().advance(2);
    // A dropped connection shows the network connection failure message, not the unknown-product
    // one.
    t.f.gateway().setSwitch(zt::services::productdetail, sandbox::TestSwitch::drop());
    detail->viewWillAppear(false);
    EXPECT_TRUE(t.f.waitForText("网络连接失败！"));
}

}  // namespace
