// The home tab end to end against the sandbox gateway: the banner and the first page, paging to
// the end and back, a pull-down that overtakes a slow pull-up, opening a project, the banner on
// the manual clock, and the failure branches through the sandbox's switches.
#include "app/Routes.h"
#include "app/ZQTabBarController.h"
#include "app/ZQViewController.h"
#include "net/Services.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "projects/home/HomeTableViewCell.h"
#include "tests/projects/support/HomeHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace svc = zt::services;
using projects_test::HomeHarness;
using sandbox::TestSwitch;

// Drives the home tab through HomeHarness against a sandbox gateway. Per service, the gateway's
// switches refuse, hold, drop or empty the next replies, and its received list records every
// request. ids reduces rows to project ids for order and duplicate checks; asked and listRequests
// count requests by service. page() is the next page to ask for: 2 after the first page of 15, and
// 1 after a pull-down, whether it succeeded or failed. The tests cover paging past the end, a
// pull-down overtaking a held pull-up, the row cards, opening a project, the banner's clock and
// the failure paths.
std::vector<std::string> ids(const std::vector<zt::CrowdInfoModel>& rows) {
    std::vector<std::string> out;
    // A row with no id maps to an empty string, so two such rows would count as duplicates.
    for (const auto& r : rows) out.push_back(r.projectId.value_or(""));
    return out;
}

// True once the gateway has received any request for that service.
bool asked(HomeHarness& t, std::string_view service) {
    for (const auto& r : t.f.gateway().received()) {
        if (r.what == service) return true;
    }
    return false;
}

TEST(HomeScreenTest, ShowsTheBannerAndTheFirstPageInReplyOrder) {
    HomeHarness t;
    auto home = t.showHome();
    ASSERT_TRUE(home);
    EXPECT_EQ(home->title(), "紫桐");
    // Only the banner is waited for, and the first page is read right after it, so the page must
    // already be in by then.
    ASSERT_TRUE(t.f.waitUntil([&] { return home->headList().size() == 4; }));
    ASSERT_EQ(home->crowdProjects().size(), 15u);
    // One page of 15 is in, so the next pull-up asks for page 2.
    EXPECT_EQ(home->page(), 2);
    EXPECT_EQ(home->tableView()->tag(), zt::HomeViewController::tableTag);
    EXPECT_EQ(home->headerView()->mainScorllView->pageControl()->numberOfPages(), 4);
    EXPECT_TRUE(t.f.showsText(home->crowdProjects().front().name.value()));
    // The first card on screen is the first row of the reply.
    auto first = std::dynamic_pointer_cast<zt::HomeTableViewCell>(
        home->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(first && first->model());
    EXPECT_EQ(first->model()->projectId, home->crowdProjects().front().projectId);
    // A reply quicker than the pull-down's own scroll still leaves the list at rest on its top.
    t.f.h().advance(1);
    EXPECT_EQ(home->tableView()->contentOffset().y, 0);
    EXPECT_FALSE(t.f.showsText("下拉刷新"));

    // Back on the tab: page 1 again, and the banner that came is not asked for again.
    t.f.gateway().setSwitch(svc::getmainlogo, TestSwitch::refuse("不该再问"));
    auto tabs = t.f.showTabBar();
    // Leaving the tab and coming back triggers the appearance again, which asks for page 1 anew.
    tabs->setSelectedIndex(1);
    tabs->setSelectedIndex(0);
    ASSERT_TRUE(t.settle());
    EXPECT_FALSE(t.f.waitForText("不该再问", 0.5));
    EXPECT_EQ(home->headList().size(), 4u);
}

std::size_t listRequests(HomeHarness& t) {
    std::size_t n = 0;
    for (const auto& r : t.f.gateway().received()) n += r.what == svc::chiphome;
    return n;
}

TEST(HomeScreenTest, PullsAtTheEndKeepAskingTheGateway) {
    HomeHarness t;
    auto home = t.showHome();
    const auto firstPage = ids(home->crowdProjects());
    // Pages hold 15 rows, so two pull-ups give two full pages, and a third brings a page of 2 for
    // 47 rows.
    for (std::size_t expected : {30u, 45u, 47u}) {
        ASSERT_TRUE(t.pullUp());
        EXPECT_EQ(home->crowdProjects().size(), expected);
    }
    EXPECT_EQ(home->page(), 5);
    // No end-of-list marker: every pull-up at the end is a request (for ever higher pages).
    for (int pull = 0; pull < 2; ++pull) {
        const std::size_t before = listRequests(t);
        ASSERT_TRUE(t.pullUp());
        EXPECT_EQ(listRequests(t), before + 1);
        EXPECT_EQ(home->crowdProjects().size(), 47u);
        EXPECT_NE(t.footer().state(), ui::RefreshState::noMoreData);
        EXPECT_EQ(home->page(), 6 + pull) << "an empty page moves the page on";
    }

    // No project twice.
    auto all = ids(home->crowdProjects());
    std::sort(all.begin(), all.end());
    // Sorting first lets unique find any repeat as a neighbour; it returns end only when there is
    // none.
    EXPECT_EQ(std::unique(all.begin(), all.end()), all.end());

    // A pull-down replaces all rows with page 1 and clears any end state, so the next pull-up
    // brings 30 rows again.
    ASSERT_TRUE(t.pullDown());
    EXPECT_EQ(ids(home->crowdProjects()), firstPage);
    EXPECT_NE(t.footer().state(), ui::RefreshState::noMoreData);
    ASSERT_TRUE(t.pullUp());
    EXPECT_EQ(home->crowdProjects().size(), 30u);
}

TEST(HomeScreenTest, APullDownDuringASlowPullUpEndsWithExactlyPageOne) {
    HomeHarness t;
    auto home = t.showHome();
    ASSERT_TRUE(t.pullUp());
    ASSERT_EQ(home->crowdProjects().size(), 30u);
    const auto both = ids(home->crowdProjects());
    // The first 15 rows of the two pages are exactly page 1.
    const std::vector<std::string> firstPage(both.begin(), both.begin() + 15);

    // Holds the next list reply for 3000 ms, for one request only; the 3.5 s advance below is what
    // releases it.
    t.f.gateway().setSwitch(svc::chiphome, TestSwitch::delay(3000).forNext(1));
    // page() is 3 here, since two pages are in.
    t.footer().beginRefreshing();  // page 3, held back by the gateway
    // The switch is used up once the gateway has the request.
    ASSERT_TRUE(t.f.waitUntil([&] { return t.f.gateway().switches().empty(); }));
    ASSERT_TRUE(t.footer().isRefreshing());
    ASSERT_TRUE(t.pullDown());
    EXPECT_EQ(ids(home->crowdProjects()), firstPage);

    // The held reply comes now, and is no longer the one the list waits for.
    t.f.h().advance(3.5);
    // A condition that is never true just runs the loop for 1 s, so the late reply gets handled.
    t.f.waitUntil([] { return false; }, 1.0);
    EXPECT_EQ(ids(home->crowdProjects()), firstPage);
    // The late page-3 reply neither adds rows nor moves the page on.
    EXPECT_EQ(home->page(), 2);
    ASSERT_TRUE(t.pullUp());
    EXPECT_EQ(home->crowdProjects().size(), 30u) << "the next pull-up asks for page 2";
}

TEST(HomeScreenTest, CardsOfTheSampleEdgeRows) {
    HomeHarness t;
    auto home = t.showHome();
    const auto placeholder = gfx::Assets::named(zt::HomeTableViewCell::placeholderPicture);
    struct Case {
        const char* what;
        int row;
        bool (*figures)(const zt::HomeTableViewCell& cell);
        bool placeholderStays;
    };
    // The sandbox's first five rows are its edge cases, in reply order.
    const Case cases[] = {
        {"ordinary", 0, [](const auto& c) { return c.hadLabel()->text().find('%') != std::string::npos; }, false},
        {"target 0", 1,
         [](const auto& c) { return c.hadLabel()->text() == "0.00%" && c.targetLabel()->text() == "0份"; }, false},
        {"oversold", 2,
         [](const auto& c) {
             // stod reads the number before the '%'; over 100 is shown as it is, while the slider
             // stops at 1.0.
             return std::stod(c.hadLabel()->text()) > 100 && c.progressSlider()->progress() == 1.0;
         },
         false},
        {"no pictures", 3, [](const auto&) { return true; }, true},
        {"cover answers 404", 4, [](const auto&) { return true; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Scrolled without animation, so the cell exists once the pictures have settled.
        home->tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(c.row, 0), ui::TableViewScrollPosition::top,
                                                  false);
        ASSERT_TRUE(t.picturesSettled());
        auto cell = std::dynamic_pointer_cast<zt::HomeTableViewCell>(
            home->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(c.row, 0)));
        ASSERT_TRUE(cell);
        EXPECT_TRUE(c.figures(*cell)) << cell->hadLabel()->text();
        // A row with a cover must replace the placeholder; a row with no picture, or whose cover
        // fails, keeps it.
        EXPECT_EQ(cell->headerImageView()->picture() == placeholder, c.placeholderStays);
    }
    const auto& noPictures = home->crowdProjects().at(3);
    EXPECT_EQ(noPictures.picurl, "");
}

TEST(HomeScreenTest, ARowOpensTheDetailWithItsRecordAndTheTabBarHidden) {
    HomeHarness t;
    std::optional<zt::CrowdInfoModel> opened;
    std::shared_ptr<ui::ViewController> detail;
    // The closure records the record the route is given and returns the screen to push; probe is
    // kept for the whole test body.
    auto probe = zt::routes::detailsViewController.replaceForScope([&](const zt::CrowdInfoModel& record) {
        opened = record;
        detail = std::make_shared<zt::ZQViewController>();
        return detail;
    });
    auto home = t.showHome();
    const auto second = home->crowdProjects().at(1);
    home->tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(1, 0), ui::TableViewScrollPosition::top, false);
    t.f.h().advance(1);
    // The tap goes to row 1's name text, which needs the row scrolled into view and at rest first.
    ASSERT_TRUE(t.f.tapText(second.name.value()));
    t.f.h().advance(1);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->projectId, second.projectId);
    EXPECT_EQ(opened->status, second.status);
    EXPECT_EQ(t.f.selectedStack()->topViewController(), detail);
    // The home screen marks the pushed screen so the tab bar hides.
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed);
}

TEST(HomeScreenTest, WithoutADetailScreenARowOnlyLogs) {
    HomeHarness t;
    // An empty replacement, so the route has no screen to give.
    auto gone = zt::routes::detailsViewController.replaceForScope({});
    auto home = t.showHome();
    t.f.h().advance(1);  // the list comes to rest after the pull-down
    ASSERT_TRUE(t.f.tapText(home->crowdProjects().at(0).name.value()));
    t.f.h().advance(1);
    EXPECT_EQ(t.f.selectedStack()->topViewController(), home);
    // Nothing is pushed, and the log names the missing route.
    EXPECT_TRUE(t.f.logged("detailsViewController"));
}

TEST(HomeScreenTest, TheBannerSlidesEveryTwoSecondsWrapsAndRestsOffScreen) {
    HomeHarness t;
    auto home = t.showHome();
    ASSERT_TRUE(t.f.waitUntil([&] { return home->headerView()->mainScorllView != nullptr; }));
    ASSERT_TRUE(t.settle());
    auto& h = t.f.h();
    const int start = t.bannerShown();
    ASSERT_GE(start, 0);
    // Line the clock up with a fresh count: the finger-free slide is due 2 s after this.
    home->headerView()->setAutoScrollHeld(true);
    home->headerView()->setAutoScrollHeld(false);
    h.advance(1.9);
    EXPECT_EQ(t.bannerShown(), start);
    // Each 0.5 s step crosses a 2 s mark and lets the slide finish; with 4 pictures the index
    // wraps modulo 4.
    for (int step = 1; step <= 4; ++step) {
        h.advance(0.5);
        EXPECT_EQ(t.bannerShown(), (start + step) % 4);
        h.advance(1.5);
    }
    EXPECT_EQ(t.bannerShown(), start) << "four slides bring the first picture back";

    auto tabs = t.f.showTabBar();
    // With tab 2 shown, the home screen is off screen, and the 0.1 s lets any slide already under
    // way settle before the index is read.
    tabs->setSelectedIndex(2);
    h.advance(0.1);
    const int hidden = t.bannerShown();
    h.advance(10);
    EXPECT_EQ(t.bannerShown(), hidden) << "no sliding while the tab is not shown";
    tabs->setSelectedIndex(0);
    ASSERT_TRUE(t.settle());
    // 2.4 s is a fresh 2 s count plus the 0.3 s slide and a margin.
    h.advance(2.4);
    EXPECT_EQ(t.bannerShown(), (hidden + 1) % 4);
}

TEST(HomeScreenTest, RollHeaderIVPagesThreeWidthsAndLeavesTheBannerAlone) {
    const double w = 375;
    const struct {
        double offset, next;
    } cases[] = {{0, w}, {w, 2 * w}, {2 * w, 0}, {3 * w, 0}, {w + 0.4, 2 * w}, {-w, 0}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(zt::HomeViewController::rollHeaderOffset(c.offset, w), c.next) << c.offset;
    }
    // A width of 0 gives 0.
    EXPECT_DOUBLE_EQ(zt::HomeViewController::rollHeaderOffset(w, 0), 0);

    // The screen makes no pager of its own for it: the banner does not move.
    HomeHarness t;
    auto home = t.showHome();
    ASSERT_TRUE(t.f.waitUntil([&] { return home->headerView()->mainScorllView != nullptr; }));
    ASSERT_TRUE(t.settle());
    // The hold keeps the banner's own timer from moving the offset during the check.
    home->headerView()->setAutoScrollHeld(true);
    auto banner = home->headerView()->mainScorllView->scrollView();
    const auto before = banner->contentOffset();
    home->rollHeaderIV();
    t.f.h().advance(1);
    EXPECT_EQ(banner->contentOffset(), before);
}

TEST(HomeScreenTest, FailuresKeepTheRowsSilently) {
    struct Case {
        const char* what;
        TestSwitch list;
    };
    // A refusal covers one reply; a drop lasts until the switches are cleared.
    const Case cases[] = {
        {"refused", TestSwitch::refuse("系统维护中", "请稍后再试").forNext(1)},
        // Until cleared: the transport tries a dropped kept-alive connection again on a new one.
        {"no answer", TestSwitch::drop()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HomeHarness t;
        auto home = t.showHome();
        const auto before = ids(home->crowdProjects());
        t.f.gateway().setSwitch(svc::chiphome, c.list);
        const std::size_t asked = listRequests(t);
        ASSERT_TRUE(t.pullUp());
        // Greater, not equal plus one, because a dropped request is sent again.
        ASSERT_GT(listRequests(t), asked);
        // Neither the refusal's texts nor the network failure toast may appear.
        for (const char* text : {"系统维护中", "请稍后再试", "网络连接失败！"}) {
            EXPECT_FALSE(t.f.showsText(text)) << text;
        }
        t.f.gateway().clearSwitches();
        EXPECT_EQ(ids(home->crowdProjects()), before);
        // The page stays at 2, so the next pull-up asks for the failed page again.
        EXPECT_EQ(home->page(), 2);
        ASSERT_TRUE(t.pullUp());
        EXPECT_EQ(home->crowdProjects().size(), 30u) << "the failed page is asked for again";
    }
}

// A pull-down that fails starts the pages again all the same: the rows stay until the next pull-up,
// which asks for page 1 and puts its rows in their place (not page 3 under rows never refreshed).
TEST(HomeScreenTest, APullUpAfterAFailedPullDownReplacesTheRowsWithPageOne) {
    // The same two failures as above, this time on a pull-down.
    const TestSwitch failures[] = {TestSwitch::refuse("系统维护中", "请稍后再试").forNext(1), TestSwitch::drop()};
    for (const auto& failure : failures) {
        HomeHarness t;
        auto home = t.showHome();
        ASSERT_TRUE(t.pullUp());
        const auto both = ids(home->crowdProjects());
        ASSERT_EQ(both.size(), 30u);
        t.f.gateway().setSwitch(svc::chiphome, failure);
        // The pull-down ends even though it failed.
        ASSERT_TRUE(t.pullDown());
        t.f.gateway().clearSwitches();
        EXPECT_EQ(ids(home->crowdProjects()), both);
        // The rows are unchanged but the page is back to 1.
        EXPECT_EQ(home->page(), 1);

        ASSERT_TRUE(t.pullUp());
        EXPECT_EQ(ids(home->crowdProjects()), std::vector<std::string>(both.begin(), both.begin() + 15));
        EXPECT_EQ(home->page(), 2);
    }
}

TEST(HomeScreenTest, AnEmptyFirstPageEmptiesTheList) {
    HomeHarness t;
    auto home = t.showHome();
    // An empty list for one request only.
    t.f.gateway().setSwitch(svc::chiphome, TestSwitch::emptyList().forNext(1));
    ASSERT_TRUE(t.pullDown());
    EXPECT_TRUE(home->crowdProjects().empty());
    EXPECT_EQ(home->tableView()->numberOfRowsInSection(0), 0);
    // An empty first page does not mark the list as ended.
    EXPECT_NE(t.footer().state(), ui::RefreshState::noMoreData);
    ASSERT_TRUE(t.pullDown());
    // The next pull-down gets a normal reply, so the 15 rows return.
    EXPECT_EQ(home->crowdProjects().size(), 15u);
}

TEST(HomeScreenTest, ABannerThatDidNotComeIsAskedForAtTheNextAppearance) {
    struct Case {
        const char* what;
        TestSwitch banner;
        const char* toast;  // none: silent
    };
    // Only the refusal shows a toast, and that toast is its second text.
    const Case cases[] = {
        {"refused", TestSwitch::refuse("广告位", "广告位维护中").forNext(1), "广告位维护中"},
        {"empty", TestSwitch::emptyList().forNext(1), nullptr},
        {"no answer", TestSwitch::drop(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HomeHarness t;
        t.f.gateway().setSwitch(svc::getmainlogo, c.banner);
        auto home = t.showHome();
        if (c.toast) {
            EXPECT_TRUE(t.f.waitForText(c.toast, 20, false));
        }
        // Waits until the banner was asked for, then runs 0.5 s more so its reply, or the lack of
        // one, gets handled.
        ASSERT_TRUE(t.f.waitUntil([&] { return asked(t, svc::getmainlogo); }));
        t.f.waitUntil([] { return false; }, 0.5);
        EXPECT_TRUE(home->headList().empty());
        EXPECT_EQ(home->headerView()->mainScorllView, nullptr);
        t.f.gateway().clearSwitches();
        if (!c.toast) {
            EXPECT_FALSE(t.f.showsText("网络连接失败！")) << "the banner fails silently";
        }

        auto tabs = t.f.showTabBar();
        // Leaving for tab 3 and coming back is an appearance, and it asks for the banner again now
        // that the switches are gone.
        tabs->setSelectedIndex(3);
        tabs->setSelectedIndex(0);
        ASSERT_TRUE(t.f.waitUntil([&] { return home->headList().size() == 4; }));
        EXPECT_NE(home->headerView()->mainScorllView, nullptr);
    }
}

TEST(HomeScreenTest, WithoutAGatewayTheListStaysEmptyAndSilent) {
    fixture::Options options;
    // With no gateway, neither the list nor the banner gets a reply.
    options.gateway = false;
    HomeHarness t(options);
    auto home = t.showHome();
    ASSERT_TRUE(t.settle());
    EXPECT_FALSE(t.f.showsText("网络连接失败！"));
    EXPECT_TRUE(home->crowdProjects().empty());
    EXPECT_EQ(home->headerView()->mainScorllView, nullptr);
}

}  // namespace
