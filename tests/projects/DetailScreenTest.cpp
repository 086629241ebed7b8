// The project detail against the sandbox gateway: the header filled from the detail and the
// records from the supports, the state before the first reply, the sample projects' edge figures,
// refusals and transport failures through the sandbox's switches, the ticker on the manual clock,
// and the entries of a project that is not open or a user who is logged in.
#include "app/Routes.h"
#include "app/ZQNavigationController.h"
#include "app/ZQViewController.h"
#include "net/Services.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "projects/detail/ditileView.h"
#include "projects/detail/userPayInformationCell.h"
#include "tests/projects/support/DetailHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

namespace svc = zt::services;
using projects_test::DetailHarness;
using sandbox::DetailSample;
using sandbox::TestSwitch;

// Reads the ticker's highlight through the table's selection. Returns nullopt when no row is
// selected.
std::optional<int> selectedRow(zt::detailsViewController& d) {
    auto selected = d.tableView()->indexPathForSelectedRow();
    return selected ? std::optional<int>(selected->row) : std::nullopt;
}

// Scans every received request and copies the last one matching the service into a
// function-static. It returns that copy's address, or nullptr when none matched. The pointer stays
// valid after return, but each call overwrites it.
const sandbox::Received* lastRequest(DetailHarness& t, std::string_view service) {
    static sandbox::Received found;
    bool any = false;
    for (const auto& r : t.f.gateway().received()) {
        // The comma operator both stores the match and notes that one was found. Later matches
        // overwrite earlier ones.
        if (r.what == service) found = r, any = true;
    }
    return any ? &found : nullptr;
}

TEST(DetailScreenTest, FillsTheHeaderAndTheRecordsFromTheGateway) {
    DetailHarness t;
    const auto row = t.openRow(0);
    auto d = t.show(row);
    ASSERT_TRUE(d && d->CrowdInfomodel());
    const auto& project = *d->CrowdInfomodel();
    auto& h = *d->headerView();
    // The title is the same fixed text for every project.
    EXPECT_EQ(d->title(), "紫桐");
    EXPECT_EQ(project.projectId, row.projectId);
    EXPECT_EQ(h.titleLabel->text(), project.name.value());
    EXPECT_EQ(h.getMoneyLabel->text(), project.rate.value());
    // The price and the target get their unit suffixes, as DetailFigures formats them.
    EXPECT_EQ(h.eachMoneyLabel->text(), project.price.value() + "元");
    EXPECT_EQ(h.hadmoneyLabel->text(), project.totalNum.value() + "份");
    EXPECT_EQ(h.hadTitleLabel->text(), "目标份数");
    EXPECT_EQ(h.LastDayTitleLabel->text(), "剩余天数");
    EXPECT_EQ(h.presentTitle->text(), "进行中");
    EXPECT_EQ(h.weDoBtn->titleForState(ui::ControlState::normal), "我要支持");
    // rfind with a position of 0 tests for a prefix only. The day count after it depends on the
    // sandbox dates.
    EXPECT_EQ(h.timeLimitLabel->text().rfind("期限", 0), 0u);
    // ASSERT here, because the target label does not exist until figures arrive (see the next
    // test).
    ASSERT_TRUE(h.targetLabel);
    EXPECT_EQ(h.targetLabel->text(), "此项目必须在" + project.activeEndDate.value() + "前达到￥" +
                                         project.totalAmt.value() + "才算是成功的哦");
    // The header is linked back to its controller only once it has been filled.
    EXPECT_EQ(h.detailsController(), d);
    // Row 0 is an open project, so the ring is below full. Before any reply it shows 1.0.
    EXPECT_LT(h.progressRing()->progress(), 1.0);

    // The records: every row a cell of the interface file showing its record.
    ASSERT_FALSE(d->BuyObjArray().empty());
    // The tag tells the records table apart from other tables of the screen.
    EXPECT_EQ(d->tableView()->tag(), zt::detailsViewController::recordsTableTag);
    // The cast yields null if the row is built by a different cell class, which the ASSERT below
    // reports.
    auto cell = std::dynamic_pointer_cast<zt::userPayInformationCell>(
        d->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell);
    const auto& first = d->BuyObjArray().front();
    EXPECT_EQ(cell->phoneLabel->text(), first.phone.value());
    EXPECT_EQ(cell->dateLabel->text(), first.createDate.value());
    EXPECT_EQ(cell->numberLabel->text(), first.num.value());
    // At 375 points the cell font is 17. HeaderLayoutOnEveryScreen expects 16 at 320 and 18 at
    // 414.
    EXPECT_EQ(cell->phoneLabel->font().size, 17) << "375 points wide";
    EXPECT_EQ(d->tableView()->rectForRowAtIndexPath(ui::IndexPath::forRow(1, 0)).height(), 32);

    // The records are asked by businessId, successful ones only, 100 at most.
    const auto* asked = lastRequest(t, svc::chiprecords);
    ASSERT_NE(asked, nullptr);
    // Only the presence of each field name is checked here, not its value.
    for (const char* field : {"businessId", "chipId", "pageSize", "pageStart", "status"}) {
        EXPECT_NE(std::find(asked->fieldNames.begin(), asked->fieldNames.end(), field), asked->fieldNames.end())
            << field;
    }
    // Other people's phone numbers stay out of the log.
    for (const auto& record : d->BuyObjArray()) {
        // A record without a phone checks for "-" instead, so the loop never looks up an empty
        // string.
        EXPECT_FALSE(t.f.logged(record.phone.value_or("-"))) << "a supporter's number was logged";
    }
}

TEST(DetailScreenTest, BeforeTheFirstReplyTheRingIsFullAndTheButtonsDoNothing) {
    DetailHarness t;
    const auto row = t.openRow(0);
    // Only the next detail reply is held back 1500 ms, so the screen can be observed in its
    // loading state.
    t.f.gateway().setSwitch(svc::chipdetail, TestSwitch::delay(1500).forNext(1));
    // Made and shown alone without settling, so the checks below run before the delayed reply
    // lands.
    auto d = std::dynamic_pointer_cast<zt::detailsViewController>(zt::routes::detailsViewController.make(row));
    t.detail = d;
    t.f.showAlone(d);
    auto& h = *d->headerView();
    EXPECT_TRUE(d->loading());
    // A full ring before the first reply, as after a refused detail.
    EXPECT_EQ(h.progressRing()->progress(), 1.0);
    EXPECT_EQ(h.titleLabel->text(), "");
    EXPECT_FALSE(h.targetLabel);
    EXPECT_FALSE(h.detailsController());
    // Taps before the reply present nothing and leave the choice empty.
    t.tap(*h.weDoBtn);
    t.tap(*h.findFriendBtn);
    EXPECT_FALSE(d->presentedViewController());
    EXPECT_TRUE(d->chooseType().empty());

    // Settles long enough for the delayed reply. Then the header is linked and filled from the
    // row's project.
    ASSERT_TRUE(t.settle(20, true));
    EXPECT_EQ(h.detailsController(), d);
    EXPECT_EQ(h.titleLabel->text(), row.name.value());
}

// One screen's expected header geometry. Cases with a zero title width or a zero panelTop skip the
// checks that follow them in the loop.
struct LayoutCase {
    ui::DeviceProfile device;
    double headerHeight;
    gfx::Rect title;
    gfx::Size yieldCircle, daysCircle;
    gfx::Point yieldCentre, ringCentre;
    gfx::Rect pill;
    double panelTop;            // oneBackView's y in the header
    gfx::Rect support, friends;  // in oneBackView
    double supportRadius;
    double cellFont;
};

// Compares the four edges to within 0.01 and tags each failure with what was measured.
void expectRect(const gfx::Rect& actual, const gfx::Rect& expected, const char* what) {
    EXPECT_NEAR(actual.minX(), expected.minX(), 0.01) << what;
    EXPECT_NEAR(actual.minY(), expected.minY(), 0.01) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 0.01) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 0.01) << what;
}

// The header's frames on every screen: positions from the unscaled width and title, circle sizes
// from the layout scale, the header's height by the screen's height; filled twice, it keeps one
// ring and one target sentence.
TEST(DetailScreenTest, HeaderLayoutOnEveryScreen) {
    // For example, 375*213/320 = 249.609375, plus 20 gives 269.609375. At 320 wide the same rule
    // gives 213 + 20 = 233, the y in the first two rows.
    const double w375 = 375.0 * 213 / 320 + 20;  // the title's y under a 375-wide cover
    // In the 375 row, widths scale by 375/320 and heights by 667/568. For example, 100 becomes
    // 117.1875 wide and 117.4296 high, 286x44 becomes 335.1563x51.5625, and the radius 22 becomes
    // 25.78. The two 320-wide rows differ only in header height. The 414 row checks only the
    // height and the font.
    const LayoutCase cases[] = {
        {ui::DeviceProfile::phone320x568, 1306.4, {20, 233, 310, 25}, {100, 100}, {80, 80}, {160, 338}, {60, 383},
         {105, 420.5, 90, 25}, 568.5, {17, 460, 286, 44}, {17, 534, 286, 44}, 22, 16},
        {ui::DeviceProfile::phone320x480, 1200, {20, 233, 310, 25}, {100, 100}, {80, 80}, {160, 338}, {60, 383},
         {105, 420.5, 90, 25}, 568.5, {17, 460, 286, 44}, {17, 534, 286, 44}, 22, 16},
        {ui::DeviceProfile::phone375x667, 1334, {25, w375, 365, 25}, {117.1875, 117.4296}, {93.75, 93.9437},
         {187.5, w375 + 25 + 80}, {187.5 - 117.1875, w375 + 105 + 117.1875 - 55}, {0, 0, 0, 0}, 0,
         {0, 0, 335.1563, 51.5625}, {0, 0, 0, 0}, 25.78, 17},
        {ui::DeviceProfile::phone414x736, 1472, {}, {}, {}, {}, {}, {}, 0, {}, {}, 0, 18},
    };
    for (const auto& c : cases) {
        // The device enum is printed as an int so each failure names its screen.
        SCOPED_TRACE(static_cast<int>(c.device));
        DetailHarness t({.device = c.device});
        auto d = t.show(t.sample(DetailSample::fourRecords));
        ASSERT_TRUE(d && d->CrowdInfomodel());
        auto& h = *d->headerView();
        EXPECT_NEAR(h.height(), c.headerHeight, 0.01);
        // The scroll view's content is exactly the header's height.
        EXPECT_NEAR(d->scrollView()->contentSize().height, c.headerHeight, 0.01);
        auto cell = std::dynamic_pointer_cast<zt::userPayInformationCell>(
            d->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
        ASSERT_TRUE(cell);
        for (const auto& label : {cell->phoneLabel, cell->dateLabel, cell->numberLabel}) {
            EXPECT_EQ(label->font().size, c.cellFont);
        }
        // The 414 case stops after the height and font checks.
        if (c.title.width() == 0) continue;

        expectRect(h.titleLabel->frame(), c.title, "title");
        // The yield and days circles are reached as the superviews of the labels they hold.
        const auto yield = h.getMoneyLabel->superview();
        const auto days = h.lastDayNumber->superview();
        EXPECT_NEAR(yield->width(), c.yieldCircle.width, 0.01);
        EXPECT_NEAR(yield->height(), c.yieldCircle.height, 0.01);
        EXPECT_NEAR(days->width(), c.daysCircle.width, 0.01);
        EXPECT_NEAR(days->height(), c.daysCircle.height, 0.01);
        EXPECT_NEAR(yield->center().x, c.yieldCentre.x, 0.01);
        EXPECT_NEAR(yield->center().y, c.yieldCentre.y, 0.01);
        EXPECT_NEAR(h.oneRView->center().x, c.ringCentre.x, 0.01);
        EXPECT_NEAR(h.oneRView->center().y, c.ringCentre.y, 0.01);
        EXPECT_NEAR(h.weDoBtn->width(), c.support.width(), 0.01);
        EXPECT_NEAR(h.weDoBtn->height(), c.support.height(), 0.01);
        EXPECT_NEAR(h.weDoBtn->cornerRadius(), c.supportRadius, 0.01);
        // The 375 case checks sizes only, not the pill, the panel or the buttons' frames.
        if (c.panelTop == 0) continue;
        expectRect(h.timeLimitLabel->frame(), c.pill, "term pill");
        EXPECT_NEAR(h.oneBackView->y(), c.panelTop, 0.01);
        expectRect(h.weDoBtn->frame(), c.support, "support button");
        expectRect(h.findFriendBtn->frame(), c.friends, "friends' help button");
        // The records panel lies in the gap between the rule and the support button.
        EXPECT_GE(d->recordsPanel()->y(), h.QRCodeLineView->frame().maxY());
        EXPECT_LE(d->recordsPanel()->frame().maxY(), h.weDoBtn->y());

        // Another appearance fills the header again: still one ring, one sentence.
        d->navigationController()->pushViewController(std::make_shared<zt::ZQViewController>(), false);
        d->navigationController()->popViewController(false);
        ASSERT_TRUE(t.settle());
        int rings = 0;
        // Counts subviews tagged as the progress ring. A second fill that added a ring would count
        // 2.
        for (const auto& v : h.oneRView->subviews()) rings += v->tag() == zt::ditileView::progressTag;
        EXPECT_EQ(rings, 1);
        // Counts the target label's pointer among the header's direct subviews, so one added twice
        // is caught.
        EXPECT_EQ(std::count(h.subviews().begin(), h.subviews().end(), h.targetLabel), 1);
    }
}

// The row builder takes the harness because sample rows come from it. The check inspects the
// filled header.
struct EdgeCase {
    const char* name;
    std::function<zt::CrowdInfoModel(DetailHarness&)> row;
    std::function<void(const zt::ditileView&)> check;
};

TEST(DetailScreenTest, EdgeFiguresOfTheSampleProjects) {
    // Loaded once and compared by equality with the header's picture.
    const auto placeholder = gfx::Assets::named(zt::ditileView::placeholderPicture);
    const EdgeCase cases[] = {
        {"sold out",
         [](DetailHarness& t) { return t.sample(DetailSample::soldOut); },
         [](const zt::ditileView& h) {
             EXPECT_EQ(h.presentTitle->text(), "已完成");
             EXPECT_EQ(h.weDoBtn->titleForState(ui::ControlState::normal), "已完成");
             // Only the normal state's title changes. The highlighted title keeps the support
             // text.
             EXPECT_EQ(h.weDoBtn->titleForState(ui::ControlState::highlighted), "我要支持");
             EXPECT_FALSE(h.weDoBtn->isUserInteractionEnabled());
             // Besides being disabled, the button turns the done grey.
             EXPECT_EQ(h.weDoBtn->backgroundColor(), zt::ditileView::doneGrey());
             EXPECT_EQ(h.progressRing()->progress(), 1.0);
         }},
        {"oversold: completed, the ring full",
         [](DetailHarness& t) { return t.openRow(2); },
         [](const zt::ditileView& h) {
             EXPECT_EQ(h.presentTitle->text(), "已完成");
             EXPECT_FALSE(h.weDoBtn->isUserInteractionEnabled());
             EXPECT_EQ(h.progressRing()->progress(), 1.0);
         }},
        {"a target of 0",
         [](DetailHarness& t) { return t.openRow(1); },
         [](const zt::ditileView& h) {
             EXPECT_EQ(h.presentTitle->text(), "进行中");
             EXPECT_EQ(h.progressRing()->progress(), 0.0);
             EXPECT_TRUE(h.weDoBtn->isUserInteractionEnabled());
             // A target of 0 leaves the ring at 0 with the button enabled, matching DetailFigures'
             // zero-target case.
             EXPECT_EQ(h.hadmoneyLabel->text(), "0份");
         }},
        {"dates that do not read",
         [](DetailHarness& t) { return t.sample(DetailSample::unreadableDates); },
         [](const zt::ditileView& h) { EXPECT_EQ(h.timeLimitLabel->text(), "期限--天"); }},
        {"missing fields",
         [](DetailHarness& t) { return t.sample(DetailSample::missingFields); },
         [placeholder](const zt::ditileView& h) {
             EXPECT_EQ(h.titleLabel->text(), "");
             EXPECT_EQ(h.getMoneyLabel->text(), "");
             EXPECT_EQ(h.lastDayNumber->text(), "");
             // An absent price still gets its unit suffix, so the label is the suffix alone.
             EXPECT_EQ(h.eachMoneyLabel->text(), "元");
             EXPECT_EQ(h.timeLimitLabel->text(), "期限--天");
             EXPECT_EQ(h.projectIntroductionLabel->text(), "");
             // Missing fields fall back to the placeholder picture.
             EXPECT_EQ(h.headerImageView->picture(), placeholder);
             EXPECT_EQ(h.progressRing()->progress(), 0.0);
         }},
        {"no pictures",
         [](DetailHarness& t) { return t.openRow(3); },
         [placeholder](const zt::ditileView& h) {
             EXPECT_EQ(h.headerImageView->picture(), placeholder);
             // Without pictures the header has no image URL and shows the placeholder.
             EXPECT_TRUE(h.headerImageView->imageURL().empty());
         }},
    };
    // One harness serves every case. Each show brings up that case's detail.
    DetailHarness t;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = t.show(c.row(t));
        ASSERT_TRUE(d && d->CrowdInfomodel());
        c.check(*d->headerView());
    }
}

TEST(DetailScreenTest, RefusalsShowTheirMessageAndAFailureKeepsTheLastFigures) {
    DetailHarness t;
    // A refused detail: its message, no record, the ring still full.
    auto refused = t.show(t.sample(DetailSample::refusedDetail));
    ASSERT_TRUE(refused);
    EXPECT_TRUE(t.waitForToast(sandbox::kDetailRefusal));
    // A refused detail leaves no model, and the ring keeps its pre-reply full value.
    EXPECT_FALSE(refused->CrowdInfomodel());
    EXPECT_EQ(refused->headerView()->progressRing()->progress(), 1.0);

    // Refused records keep the rows they had and say why.
    auto d = t.show(t.sample(DetailSample::twoRecords));
    ASSERT_EQ(d->BuyObjArray().size(), 2u);
    const std::string name = d->CrowdInfomodel()->name.value();
    // Both switches are set before the next appearance. It refetches, so the records are refused
    // with that message and the detail request gets no answer.
    t.f.gateway().setSwitch(svc::chiprecords, TestSwitch::refuse("记录暂不可查"));
    t.f.gateway().setSwitch(svc::chipdetail, TestSwitch::drop());
    // Another appearance: a screen pushed over it and popped.
    d->navigationController()->pushViewController(std::make_shared<zt::ZQViewController>(), false);
    d->navigationController()->popViewController(false);
    ASSERT_TRUE(t.settle());
    EXPECT_TRUE(t.waitForToast("记录暂不可查"));
    // The unanswered detail request is reported with the network failure message.
    EXPECT_TRUE(t.waitForToast(zt::detailsViewController::networkFailureMessage));
    // The rows and the title from before are kept, and the ticker is stopped.
    EXPECT_EQ(d->BuyObjArray().size(), 2u);
    EXPECT_EQ(d->headerView()->titleLabel->text(), name);
    EXPECT_FALSE(d->tickerRunning());
}

// The reply given to the records request of the second appearance, and whether the ticker runs
// after it.
struct RecordsCase {
    const char* name;
    TestSwitch reply;
    bool tickerRuns;  // after the reply
};

// The records of another appearance that come empty or not at all keep the rows shown and say
// nothing; an empty success starts the ticker over, an unanswered request leaves it stopped.
TEST(DetailScreenTest, RecordsThatComeEmptyOrNotAtAllKeepTheRowsSilently) {
    const RecordsCase cases[] = {
        {"empty", TestSwitch::emptyList(), true},
        {"no answer", TestSwitch::drop(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh harness per case, so one case's switch does not carry into the next.
        DetailHarness t;
        auto d = t.show(t.sample(DetailSample::fourRecords));
        ASSERT_TRUE(d && d->CrowdInfomodel());
        ASSERT_EQ(d->BuyObjArray().size(), 4u);
        const std::string firstPhone = d->BuyObjArray().front().phone.value();
        // Two ticks from the start land on rows 1 and then 2.
        t.f.h().advance(2);
        ASSERT_EQ(selectedRow(*d), 2);
        t.f.gateway().setSwitch(svc::chiprecords, c.reply);

        // Another appearance: a screen pushed over it and popped.
        d->navigationController()->pushViewController(std::make_shared<zt::ZQViewController>(), false);
        d->navigationController()->popViewController(false);
        ASSERT_TRUE(t.settle());
        // Lets the refetch's replies and their effects run out before checking.
        t.f.h().runUntilIdle();
        EXPECT_EQ(d->BuyObjArray().size(), 4u);
        EXPECT_EQ(d->tableView()->numberOfRowsInSection(0), 4);
        auto cell = std::dynamic_pointer_cast<zt::userPayInformationCell>(
            d->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->phoneLabel->text(), firstPhone);
        // The loading title is the only toast allowed. Neither an empty list nor a missing answer
        // may show a message.
        for (const auto& shown : t.toasts()) EXPECT_EQ(shown, zt::detailsViewController::loadingTitle);

        // A restart walks from row 0 again; a stopped ticker leaves the highlight where it was.
        EXPECT_EQ(d->tickerRunning(), c.tickerRuns);
        t.f.h().advance(1);
        // A restarted walk's first tick selects row 1, as RecordsTicker starts from the second
        // row. A stopped ticker stays on 2.
        EXPECT_EQ(selectedRow(*d), c.tickerRuns ? 1 : 2);
    }
}

TEST(DetailScreenTest, TickerWalksTheRecordsEverySecondAndStopsOutOfView) {
    DetailHarness t;
    auto d = t.show(t.sample(DetailSample::fourRecords));
    ASSERT_EQ(d->BuyObjArray().size(), 4u);
    ASSERT_TRUE(d->tickerRunning());
    std::vector<std::optional<int>> seen;
    for (int k = 0; k < 5; ++k) {
        t.f.h().advance(1);
        seen.push_back(selectedRow(*d));
    }
    // Four records walk 1, 2, 3, wrap to 0 and go on to 1, one step per second.
    EXPECT_EQ(seen, (std::vector<std::optional<int>>{1, 2, 3, 0, 1}));

    // The arrow pushes the introduction with the home list's row; the ticker stops meanwhile.
    std::optional<zt::CrowdInfoModel> introduced;
    // probe keeps the replacement in force for the rest of the test.
    auto probe = zt::routes::BeganChipsViewController.replaceForScope([&](const zt::CrowdInfoModel& row) {
        introduced = row;
        return std::make_shared<zt::ZQViewController>();
    });
    ASSERT_TRUE(t.tap(*d->headerView()->pushImageView));
    ASSERT_TRUE(introduced);
    // The introduction gets the list row (crowdModel), not the fetched detail.
    EXPECT_EQ(introduced->projectId, d->crowdModel.projectId);
    EXPECT_FALSE(d->tickerRunning());
    const auto before = selectedRow(*d);
    // Three seconds pass without the highlight moving while the ticker is stopped.
    t.f.h().advance(3);
    EXPECT_EQ(selectedRow(*d), before);

    // Back in view: the records come again and the walk starts over.
    d->navigationController()->popViewController(false);
    ASSERT_TRUE(t.settle());
    // Lets the refetched records arrive. They restart the ticker, so the next tick selects row 1.
    t.f.h().runUntilIdle();
    ASSERT_TRUE(d->tickerRunning());
    t.f.h().advance(1);
    EXPECT_EQ(selectedRow(*d), 1);

    // Three records hold still.
    auto three = t.show(t.sample(DetailSample::threeRecords));
    ASSERT_EQ(three->BuyObjArray().size(), 3u);
    // With three records the ticker never selects a row, as RecordsTicker gives nullopt for three.
    t.f.h().advance(4);
    EXPECT_EQ(selectedRow(*three), std::nullopt);
}

TEST(DetailScreenTest, TheTickerDoesNotKeepTheScreenAlive) {
    DetailHarness t;
    std::weak_ptr<zt::detailsViewController> weak;
    {
        // Only the ticker could keep the screen alive once the harness drops its reference and
        // another screen replaces it.
        auto d = t.show(t.sample(DetailSample::fourRecords));
        ASSERT_TRUE(d->tickerRunning());
        weak = d;
        t.detail.reset();
        t.f.showAlone(std::make_shared<zt::ZQViewController>());
    }
    // Two seconds would fire the ticker twice. The weak pointer expiring shows the timer holds no
    // strong reference to the screen.
    t.f.h().advance(2);
    EXPECT_TRUE(weak.expired());
}

TEST(DetailScreenTest, EntriesOfAProjectNotInProgressOnlyToast) {
    DetailHarness t;
    // Logged in, so the taps reach the status checks instead of the login screen.
    ASSERT_TRUE(t.f.logIn(fixture::verifiedUser()));
    int pushed = 0;
    // Both routes count pushes into the same counter, which must stay 0.
    auto support = zt::routes::SureSpurtViewController.replaceForScope([&](const zt::CrowdDetailInfoModel&) {
        ++pushed;
        return std::make_shared<zt::ZQViewController>();
    });
    auto share = zt::routes::ShareViewController.replaceForScope([&](const zt::CrowdDetailInfoModel&) {
        ++pushed;
        return std::make_shared<zt::ZQViewController>();
    });
    // The row says "3" but the project has closed since (not reaching its target): the fresh
    // detail decides.
    auto row = t.firstWithStatus("2");
    row.status = "3";
    auto d = t.show(row);
    ASSERT_TRUE(d->CrowdInfomodel());
    // The support button stays enabled for this row. The tap only toasts the closed message and
    // pushes nothing.
    EXPECT_TRUE(d->headerView()->weDoBtn->isUserInteractionEnabled());
    t.tap(*d->headerView()->weDoBtn);
    EXPECT_TRUE(t.waitForToast(zt::detailsViewController::supportClosedMessage));
    // A paid-back project: its support button is off, friends' help says why.
    d = t.show(t.firstWithStatus("4"));
    // A status "4" project has its support button off. Friends' help toasts instead of pushing.
    EXPECT_FALSE(d->headerView()->weDoBtn->isUserInteractionEnabled());
    t.tap(*d->headerView()->findFriendBtn);
    EXPECT_TRUE(t.waitForToast(zt::detailsViewController::helpClosedMessage));
    EXPECT_EQ(pushed, 0);
    // Nothing was presented either.
    EXPECT_FALSE(d->presentedViewController());
}

TEST(DetailScreenTest, ALoggedInTapPushesOneScreenWithTheDetailRecord) {
    DetailHarness t;
    ASSERT_TRUE(t.f.logIn(fixture::verifiedUser()));
    std::vector<zt::CrowdDetailInfoModel> supported, shared;
    auto support = zt::routes::SureSpurtViewController.replaceForScope([&](const zt::CrowdDetailInfoModel& p) {
        supported.push_back(p);
        return std::make_shared<zt::ZQViewController>();
    });
    auto share = zt::routes::ShareViewController.replaceForScope([&](const zt::CrowdDetailInfoModel& p) {
        shared.push_back(p);
        return std::make_shared<zt::ZQViewController>();
    });
    auto d = t.show(t.openRow(0));
    auto& h = *d->headerView();
    t.tap(*h.weDoBtn);
    t.tap(*h.weDoBtn);  // while the first one slides in
    // The second tap made no second push.
    ASSERT_EQ(supported.size(), 1u);
    EXPECT_EQ(supported[0].projectId, d->CrowdInfomodel()->projectId);
    EXPECT_EQ(supported[0].name, d->CrowdInfomodel()->name);
    // Support sets the choice to "1".
    EXPECT_EQ(d->chooseType(), "1");
    // The pushed screen hides the tab bar.
    EXPECT_TRUE(d->navigationController()->topViewController()->hidesBottomBarWhenPushed);

    // One second lets the push finish before the pop.
    t.f.h().advance(1);
    d->navigationController()->popViewController(false);
    ASSERT_TRUE(t.settle());
    t.tap(*h.findFriendBtn);
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].projectId, d->CrowdInfomodel()->projectId);
    EXPECT_EQ(d->chooseType(), "2");

    // A sold-out project in progress: no more support (also when reached past the grey button),
    // while friends can still be asked.
    d = t.show(t.sample(DetailSample::soldOut));
    ASSERT_TRUE(d->CrowdInfomodel());
    // Called directly because the sold-out button is disabled. Support still ends in the closed
    // message, and the push count stays at 1.
    d->mySupport();
    EXPECT_TRUE(t.waitForToast(zt::detailsViewController::supportClosedMessage));
    EXPECT_EQ(supported.size(), 1u);
    t.tap(*d->headerView()->findFriendBtn);
    // Friends' help still pushes for a sold-out project.
    ASSERT_EQ(shared.size(), 2u);
    EXPECT_EQ(shared[1].projectId, d->CrowdInfomodel()->projectId);
}

TEST(DetailScreenTest, TapImagePresentsThePictureViewerInAStackOfItsOwn) {
    DetailHarness t;
    // Records the animated flag of its first appearance, so the test can tell whether the
    // presentation was animated.
    struct Viewer : zt::ZQViewController {
        std::optional<bool> animated;
        void viewWillAppear(bool a) override {
            zt::ZQViewController::viewWillAppear(a);
            animated = a;
        }
    };
    auto viewer = std::make_shared<Viewer>();
    // The route hands back this same viewer, so it can be found in the presented stack.
    auto route = zt::routes::PictureInfoViewController.replaceForScope([&] { return viewer; });
    auto d = t.show(t.openRow(0));
    ui::TapGestureRecognizer tap;
    d->tapImage(tap);
    // One second lets the presentation complete.
    t.f.h().advance(1);
    // The viewer comes in a ZQNavigationController of its own that holds only the viewer.
    auto stack = std::dynamic_pointer_cast<zt::ZQNavigationController>(d->presentedViewController());
    ASSERT_TRUE(stack);
    ASSERT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_EQ(stack->viewControllers().front(), viewer);
    EXPECT_EQ(viewer->animated, std::optional<bool>(true));
    EXPECT_EQ(d->navigationController()->topViewController(), d) << "presented, not pushed";
}

}  // namespace
