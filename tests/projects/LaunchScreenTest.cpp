// Launching a project end to end against the sandbox gateway: "我要发起" logged out goes through
// the login screen to the form, the dates come from the date panel, the empty fields are reported
// in order, the signed "chipadd" is sent once and the new project is then on the home list; the
// gateway's refusals and a lost connection leave the form as typed.
#include "net/CrowdInfoModel.h"
#include "net/FirmSettings.h"
#include "net/CrowdListModel.h"
#include "net/GatewayCall.h"
#include "net/Services.h"
#include "net/URLDeal.h"
#include "platform/foundation/Dates.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Window.h"
#include "projects/launch/LaunchForm.h"
#include "projects/launch/StartUpCrowdView.h"
#include "tests/projects/support/CatalogueHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using projects_test::CatalogueHarness;
using zt::StartUpCrowdViewController;

// `t.f` is the screen fixture with the sandbox gateway, and `t.f.h()` advances time and taps.
// `detail` keeps the product screen so that tests can check the stack comes back to it.
class LaunchScreenTest : public ::testing::Test {
protected:
    // The first product's form, reached logged in.
    std::shared_ptr<StartUpCrowdViewController> showForm() {
        // The user logs in before anything else, so that "begin" leads straight to the form rather
        // than to the login screen. If the form is not on top, the cast gives null, which callers
        // assert on.
        EXPECT_TRUE(t.f.logIn(fixture::verifiedUser()));
        t.showCatalogue();
        detail = t.openProduct(0);
        detail->beganCrowdClick();
        // Time is advanced so that the pushed form is the top controller when it is read.
        t.f.h().advance(1);
        return std::dynamic_pointer_cast<StartUpCrowdViewController>(t.top());
    }
    void fill(StartUpCrowdViewController& form, const std::string& name, const std::string& start,
              const std::string& end, const std::string& shares) {
        // The fields are written directly without the date panel, so dates can be any text,
        // including dates the gateway refuses.
        form.startView()->inputTitle()->setText(name);
        form.startView()->startText()->setText(start);
        form.startView()->endText()->setText(end);
        form.startView()->everyText()->setText(shares);
    }
    // The toast shown for one press of the done item (waiting for the reply when one is sent).
    bool pressShows(StartUpCrowdViewController& form, std::string_view text) {
        t.f.h().advance(2);  // earlier toasts have gone
        form.commitCrowd();
        // This is false if the text never appears; when the press sends a request, the wait also
        // covers the reply.
        return t.f.waitForText(text);
    }
    // Whether the home list holds a project of that name (asked page by page, as the list does).
    bool onHomeList(const std::string& name) {
        // Only the first five pages of 15 rows are searched, so a name beyond them counts as
        // absent. The first row with the name decides, and it counts only if its status is "1". A
        // page that gets no reply ends the search with false.
        for (int page = 1; page <= 5; ++page) {
            std::vector<zt::CrowdInfoModel> rows;
            bool done = false;
            // The callback fills `rows` and sets `done`; the wait below polls `done`.
            zt::GatewayTicket ticket = zt::GatewayCall(zt::services::chiphome)
                                           .value("businessId", zt::FirmSettings::current().businessId)
                                           .value("pageStart", std::to_string(page))
                                           .value("pageSize", "15")
                                           .send(&zt::URLDeal::getCrowdListWithJsonInfo,
                                                 [&](const zt::CrowdListModel& reply) {
                                                     rows = zt::recordsFromList<zt::CrowdInfoModel>(reply.result);
                                                     done = true;
                                                 });
            if (!t.f.waitUntil([&] { return done; })) return false;
            for (const auto& row : rows) {
                if (row.name == name) return row.status == "1";
            }
        }
        return false;
    }

    CatalogueHarness t;
    std::shared_ptr<zt::CrowdDetailViewController> detail;
};

TEST_F(LaunchScreenTest, LoggedOutTheLoginLeadsToTheFormAndALaunchReachesTheHomeList) {
    auto list = t.showCatalogue();
    // The first product is copied so that its name and validity dates can be compared with the
    // form's labels.
    const auto product = list->dataList().at(0);
    detail = t.openProduct(0);
    ASSERT_TRUE(t.f.tapText("我要发起"));
    t.f.h().advance(1);
    ASSERT_TRUE(t.logInThroughScreen(fixture::verifiedUser()));
    t.f.h().advance(1);
    auto form = std::dynamic_pointer_cast<StartUpCrowdViewController>(t.top());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->title(), "发起众筹");
    EXPECT_EQ(form->startView()->title()->text(), product.name.value());
    EXPECT_EQ(form->startView()->warnLabel()->text(),
              "商品有效期：" + product.createDate.value() + "~" + product.expiryDate.value());

    // The empty fields in their order, the dates from the panel.
    auto& view = *form->startView();
    // Each press comes after one more field is filled, so each message also shows that the earlier
    // field is no longer reported; the order is name, start, end, shares.
    EXPECT_TRUE(pressShows(*form, "项目名称不能为空"));
    view.inputTitle()->setText("我的湖景项目");
    EXPECT_TRUE(pressShows(*form, "发起时间不能为空！"));
    ASSERT_TRUE(t.f.h().tap(*view.startBtn()));
    t.f.h().advance(0.5);
    auto panel = form->datePicker();
    ASSERT_TRUE(panel && panel->isShown());
    // The panel's top is panelHeight above the window's bottom, so it sits flush at the bottom.
    EXPECT_EQ(panel->frame().minY(), ui::Window::keyWindow()->bounds().height() - zt::DatePicker::panelHeight);
    // Done without turning the picker gives today's date as yyyy-MM-dd and removes the panel from
    // its superview.
    ASSERT_TRUE(t.f.h().tap(*panel->doneButton()));
    t.f.h().advance(0.5);
    const std::string today = fnd::Dates::format(fnd::now(), "yyyy-MM-dd");
    EXPECT_EQ(view.startText()->text(), today);
    EXPECT_FALSE(panel->superview());
    EXPECT_TRUE(pressShows(*form, "结束时间不能为空"));

    // A second showing while the panel is up sends the pick to the field asked for last.
    view.startBtn()->sendActionsForControlEvents(ui::ControlEvent::touchUpInside);
    t.f.h().advance(0.5);
    view.endBtn()->sendActionsForControlEvents(ui::ControlEvent::touchUpInside);
    // 30 * 86400 is thirty days in seconds. Only the end field, which was asked for last, takes
    // this pick.
    panel->picker()->setDate(fnd::now() + 30 * 86400);
    panel->actionPickerDone();
    EXPECT_EQ(view.startText()->text(), today);
    EXPECT_EQ(view.endText()->text(), fnd::Dates::format(fnd::now() + 30 * 86400, "yyyy-MM-dd"));
    EXPECT_TRUE(pressShows(*form, "众筹份数不能为空！"));

    // The done item acts once until the reply.
    t.f.h().advance(2);
    view.everyText()->setText("20");
    // The count is taken before the two presses. The second press, made while submitting, must not
    // send, so the count rises by exactly one.
    const int before = t.requestsOf(zt::services::chipadd);
    form->commitCrowd();
    EXPECT_TRUE(form->isSubmitting());
    EXPECT_FALSE(form->doneItem()->isEnabled());
    EXPECT_TRUE(t.f.showsText("正在提交"));
    form->commitCrowd();
    ASSERT_TRUE(t.f.waitForText("发起众筹成功！"));
    EXPECT_EQ(t.requestsOf(zt::services::chipadd), before + 1);
    const auto received = t.f.gateway().received();
    // This finds the newest chipadd in the gateway log by searching from the end; the count check
    // above ensures there is one to dereference.
    const auto sent = *std::find_if(received.rbegin(), received.rend(),
                                    [](const auto& r) { return r.what == zt::services::chipadd; });
    EXPECT_EQ(sent.outcome, "SUCCESS");
    // Only field names are checked here. sign and sign_type come on top of the values that
    // LaunchForm builds.
    for (const char* field : {"sign", "sign_type", "userId", "sku_id", "name", "price", "totalNum", "businessId",
                              "activeStartDate", "activeEndDate", "startDate", "endDate", "skudesc", "picurl"}) {
        EXPECT_TRUE(std::count(sent.fieldNames.begin(), sent.fieldNames.end(), field)) << field;
    }
    t.f.h().advance(1);
    EXPECT_EQ(t.top(), detail) << "back on the product";
    EXPECT_TRUE(onHomeList("我的湖景项目"));
}

// The next chipadd reply is delayed by 200, which leaves time to leave the form while the request
// is in flight.
TEST_F(LaunchScreenTest, ASuccessAfterTheUserLeftTheFormLeavesTheProductOnScreen) {
    auto form = showForm();
    ASSERT_TRUE(form);
    auto day = [](int days) { return fnd::Dates::format(fnd::now() + days * 86400.0, "yyyy-MM-dd"); };
    fill(*form, "离开后成功的项目", day(1), day(30), "10");
    t.f.gateway().setSwitch(zt::services::chipadd, sandbox::TestSwitch::delay(200).forNext(1));
    form->commitCrowd();
    // The request is in (the switch is used up); the user goes back while it is answered.
    ASSERT_TRUE(t.f.waitUntil([&] { return !t.f.gateway().switches().count(std::string(zt::services::chipadd)); }));
    t.f.selectedStack()->popViewController(true);
    t.f.h().advance(0.25);
    // The form finishes submitting even though it is off the stack, and the late success must not
    // pop the product screen.
    ASSERT_TRUE(t.f.waitUntil([&] { return !form->isSubmitting(); }));
    t.f.h().advance(1);
    EXPECT_EQ(t.top(), detail) << "the product stays";
    EXPECT_TRUE(onHomeList("离开后成功的项目"));
}

// One refused submission: dates are day offsets from today, and message is the gateway's text
// expected in the toast.
struct Refusal {
    const char* name;
    const char* projectName;
    int startDays, endDays;  // from today
    const char* shares;
    const char* message;
};

// Each case gets a fresh harness and a logged-in form through showForm.
class LaunchRefusals : public LaunchScreenTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(LaunchRefusals, ShowTheGatewaysMessageAndKeepTheForm) {
    const Refusal& c = GetParam();
    auto form = showForm();
    ASSERT_TRUE(form);
    auto day = [](int days) { return fnd::Dates::format(fnd::now() + days * 86400.0, "yyyy-MM-dd"); };
    fill(*form, c.projectName, day(c.startDays), day(c.endDays), c.shares);
    EXPECT_TRUE(pressShows(*form, c.message));
    // All of these inputs pass the local empty-field check, including a name of blanks, so the
    // refusal comes from the gateway's reply.
    EXPECT_EQ(t.f.gateway().received().back().outcome, "FAIL");
    EXPECT_EQ(t.top(), form);
    EXPECT_EQ(form->startView()->inputTitle()->text(), c.projectName);
    // The done item is enabled again so that the user can correct the form and resend.
    EXPECT_TRUE(form->doneItem()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Table, LaunchRefusals,
    ::testing::Values(Refusal{"BlankName", "   ", 1, 30, "10", "项目名称不能为空"},
                      Refusal{"DecimalShares", "项目", 1, 30, "1.5", "众筹份数须为正整数"},
                      Refusal{"ZeroShares", "项目", 1, 30, "0", "众筹份数须为正整数"},
                      Refusal{"EndBeforeStart", "项目", 30, 1, "10", "结束时间不能早于开始时间"},
                      Refusal{"BeforeTheValidity", "项目", -500, 30, "10", "项目时间不在商品有效期内"},
                      Refusal{"AfterTheValidity", "项目", 1, 4000, "10", "项目时间不在商品有效期内"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaunchScreenTest, AnUnknownProductIsRefusedAndALostConnectionKeepsTheForm) {
    auto form = showForm();
    ASSERT_TRUE(form);
    auto product = form->model();
    // An unknown sku still passes local checks and is sent; the gateway answers "商品不存在".
    product.sku_id = "SKU9999";
    form->setModel(product);
    fill(*form, "项目", fnd::Dates::format(fnd::now(), "yyyy-MM-dd"),
         fnd::Dates::format(fnd::now() + 86400 * 10, "yyyy-MM-dd"), "5");
    EXPECT_TRUE(pressShows(*form, "商品不存在"));

    // With no sku, LaunchForm::values gives nothing, so the form shows missingProductMessage
    // without a request.
    product.sku_id = std::nullopt;
    form->setModel(product);
    const int asked = t.requestsOf(zt::services::chipadd);
    EXPECT_TRUE(pressShows(*form, zt::LaunchForm::missingProductMessage));
    EXPECT_EQ(t.requestsOf(zt::services::chipadd), asked) << "nothing is sent";

    product.sku_id = "SKU0001";
    form->setModel(product);
    // The drop switch loses the connection; the form stays on top with the typed values.
    t.f.gateway().setSwitch(zt::services::chipadd, sandbox::TestSwitch::drop());
    EXPECT_TRUE(pressShows(*form, "网络连接失败，请重试！"));
    EXPECT_EQ(t.top(), form);
    EXPECT_EQ(form->startView()->everyText()->text(), "5");
}

}  // namespace
