// The interface-file figures view: the layout by screen height, the stepper's rules (no overflow),
// the yield fonts by position, and a project's figures written in (a total of 0 sold as 0).
#include "program/fixture/ScreenFixture.h"

#include "app/Routes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/TextField.h"
#include "projects/nibdetail/DetailsViewScreen.h"
#include "projects/nibdetail/DetailsViewText.h"
#include "projects/nibdetail/detailsView.h"

#include <gtest/gtest.h>

namespace {

namespace dt = zt::detailsviewtext;

// Counts come from leading digits ("12abc" → 12, "abc" → 0) and stay between 0 and 2147483647; a
// longer number reads as 2147483647. minus on empty text leaves it empty, whereas "abc" becomes
// "0". countOf reads "-5" as 0.
TEST(DetailsViewTextTest, StepperRules) {
    const struct {
        const char* text;
        const char* plus;
        const char* minus;
    } cases[] = {
        {"", "1", ""},          {"1", "2", "0"},        {"0", "1", "0"},         {"12abc", "13", "11"},
        {"abc", "1", "0"},      {"2147483647", "2147483647", "2147483646"},   {"99999999999999999999", "2147483647", "2147483646"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(dt::plus(c.text), c.plus);
        EXPECT_EQ(dt::minus(c.text), c.minus);
    }
    EXPECT_EQ(dt::countOf("-5"), 0);
}

TEST(DetailsViewTextTest, RateFontsByPositionAndFigureColours) {
    // "8%" gets a bold 40 font and then a system 16 font. "6%-12%" has six characters but gets
    // five attributes, and empty text gets none.
    const auto two = dt::rateText("8%");
    ASSERT_EQ(two.attributes.size(), 2u) << "two characters get the first two fonts only";
    EXPECT_EQ(two.attributes[0].font, gfx::Font::named("Helvetica-Bold", 40));
    EXPECT_EQ(two.attributes[1].font, gfx::Font::system(16));
    EXPECT_EQ(dt::rateText("6%-12%").attributes.size(), 5u);
    EXPECT_TRUE(dt::rateText("").attributes.empty());

    // The text is prefix, number and suffix joined. The number's attribute starts at 2, the length
    // of "每份", and spans 4 for "1000"; the number is green and the suffix grey.
    const auto price = dt::figureText("每份", "1000", "元", 18);
    EXPECT_EQ(price.text, "每份1000元");
    ASSERT_EQ(price.attributes.size(), 3u);
    EXPECT_EQ(price.attributes[1].location, 2u);
    EXPECT_EQ(price.attributes[1].length, 4u);
    EXPECT_EQ(price.attributes[1].color, gfx::Color::rgb(57, 196, 131));
    EXPECT_EQ(price.attributes[2].color, gfx::Color::rgb(170, 170, 170));
}

// Each phone gets its own ScreenFixture without a gateway. Only the 480-high screen uses the
// layout with the separate number panel.
TEST(NibDetailsViewTest, LayoutByHeightStepperAndProjectFigures) {
    const struct {
        ui::DeviceProfile device;
        const char* layout;
        bool numberPanel;
    } cases[] = {{ui::DeviceProfile::phone320x480, "Detail4s", true},
                 {ui::DeviceProfile::phone320x568, "Details5", false},
                 {ui::DeviceProfile::phone375x667, "Details6", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        fixture::ScreenFixture f({.device = c.device, .gateway = false});
        f.showTabBar();
        auto screen = std::dynamic_pointer_cast<zt::DetailsViewScreen>(zt::routes::detailsView.make());
        ASSERT_TRUE(screen);
        f.push(screen);
        f.h().advance(1);
        auto& view = *screen->figures();
        EXPECT_EQ(view.layoutName, c.layout);
        EXPECT_EQ(view.backViewFornumber != nullptr, c.numberPanel);
        EXPECT_EQ(view.numberTF->keyboardType(), ui::KeyboardType::numberPad);

        // Two taps from empty give 2, and three reductions stop at 0 rather than −1; `number`
        // follows the text.
        f.h().tap(*view.addBtn);
        EXPECT_EQ(view.numberTF->text(), "1");
        f.h().tap(*view.addBtn);
        EXPECT_EQ(view.numberTF->text(), "2");
        EXPECT_EQ(view.number, 2);
        f.h().tap(*view.reductionBtn);
        f.h().tap(*view.reductionBtn);
        f.h().tap(*view.reductionBtn);
        EXPECT_EQ(view.numberTF->text(), "0");
        EXPECT_EQ(view.number, 0);
    }

    // Without a screen, the view is built by initWithFun and filled directly.
    fixture::ScreenFixture f({.gateway = false});
    auto view = zt::detailsView::initWithFun();
    zt::CrowdDetailInfoModel project;
    project.name = "西瓜地第二期";
    project.rate = "6%-12%";
    project.price = "1000";
    project.totalNum = "0";
    project.saledNum = "30";
    project.activeStartDate = "2026-01-01";
    project.activeEndDate = "2026-03-02";
    project.remainingDays = "12";
    view->showProject(project);
    EXPECT_EQ(view->monthLabel->text(), "西瓜地第二期");
    EXPECT_EQ(view->everyPriceLabel->attributedText()->text, "每份1000元");
    EXPECT_EQ(view->crowdfundingNumLabel->attributedText()->text, "众筹0份");
    // 2026-01-01 to 2026-03-02 is 31 + 28 + 1 = 60 days.
    EXPECT_EQ(view->datelineLabel->attributedText()->text, "期限60天");
    EXPECT_EQ(view->upLineDateLabel->text(), "上线日期:2026-01-01");
    EXPECT_EQ(view->didFinishLabel->text(), "已筹集0%") << "a total of 0 has sold nothing";
    EXPECT_EQ(view->leaveTimeLabel->text(), "剩余时间12天");
    // With a total of 0, nothing is divided, so the bar stays empty.
    EXPECT_EQ(view->collectionPV->progress(), 0);

    // With a total of 200, 30 sold is 15%; with no end date the term shows "--".
    project.totalNum = "200";
    project.activeEndDate.reset();
    view->showProject(project);
    EXPECT_EQ(view->didFinishLabel->text(), "已筹集15%");
    EXPECT_NEAR(view->collectionPV->progress(), 0.15, 1e-6);
    EXPECT_EQ(view->datelineLabel->attributedText()->text, "期限--天");
}

}  // namespace
