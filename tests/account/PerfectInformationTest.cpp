// The complete-profile form: its file by width, typing shows the clear button, the keyboard lift,
// the upload button that says why it sends nothing, and the outcome texts of a submission.
#include "account/perfect/perfectInformationViewController.h"
#include "app/Routes.h"
#include "program/fixture/ScreenFixture.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ProgressHud.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using zt::perfectInformationViewController;

class PerfectInformationTest : public ::testing::Test {
protected:
    // No login is needed; the screen is made through its route and pushed as it is.
    void SetUp() override {
        screen = std::dynamic_pointer_cast<perfectInformationViewController>(
            zt::routes::perfectInformationViewController.make());
        ASSERT_TRUE(screen);
        f.push(screen);
    }
    // Matches the text against either the box's title or its detail line.
    bool shows(const std::string& text) {
        for (const auto& box : ui::ProgressHud::boxesInView(*screen->view())) {
            if (box->labelText() == text || box->detailsLabelText() == text) return true;
        }
        return false;
    }
    fixture::ScreenFixture f;
    std::shared_ptr<perfectInformationViewController> screen;
};

TEST_F(PerfectInformationTest, TypingShowsTheClearButtonAndUploadSaysWhyNothingIsSent) {
    // The form's file is chosen by screen width: 375 points gives "PerfectView6" and 320 gives
    // "PerfectView45".
    EXPECT_EQ(zt::perfectView::fileForWidth(375), "PerfectView6");
    EXPECT_EQ(zt::perfectView::fileForWidth(320), "PerfectView45");
    const auto& form = *screen->perFectView();
    EXPECT_EQ(form.idCard->keyboardType(), ui::KeyboardType::numberPad);
    ASSERT_TRUE(f.h().tap(*form.whereId));
    ASSERT_TRUE(f.h().type("杭州"));
    EXPECT_EQ(form.whereId->text(), "杭州");
    // After typing, the clear button shows at all times.
    EXPECT_EQ(form.whereId->clearButtonMode(), ui::TextFieldViewMode::always);

    // Only the requests received after this count are checked. The half-second advance gives any
    // fillfullinfo request time to arrive, and none may.
    const std::size_t before = f.gateway().received().size();
    ASSERT_TRUE(f.h().tap(*form.uploadBtn));
    EXPECT_TRUE(shows(perfectInformationViewController::notSent));
    // The upload button also puts the keyboard away.
    EXPECT_FALSE(ui::Keyboard::isVisible());
    f.h().advance(0.5);
    for (std::size_t i = before; i < f.gateway().received().size(); ++i) {
        EXPECT_NE(f.gateway().received()[i].what, "morve.app.api.fillfullinfo");
    }
}

TEST_F(PerfectInformationTest, KeyboardLiftsByHalfAndATapPutsItAway) {
    const struct {
        double keyboard;
        double lift;
    } cases[] = {{216, 108}, {253.5, 126}};
    for (const auto& c : cases) {
        ui::Keyboard::setHeight(c.keyboard);
        ASSERT_TRUE(f.h().tap(*screen->perFectView()->userName));
        EXPECT_DOUBLE_EQ(screen->scrollview()->center().y, screen->restingCentre().y - c.lift) << c.keyboard;
        // buttonpress1 puts the keyboard away. After 0.5 seconds the scroll view is back at its
        // resting centre.
        screen->buttonpress1();
        f.h().advance(0.5);
        EXPECT_DOUBLE_EQ(screen->scrollview()->center().y, screen->restingCentre().y);
        EXPECT_FALSE(ui::Keyboard::isVisible());
    }
    // Restores the keyboard's default height for later tests.
    ui::Keyboard::reset();
}

TEST_F(PerfectInformationTest, OutcomeOfASubmissionByItsStatus) {
    // A lower-case "success" shows the success text, while "FAIL" shows the failure text.
    screen->dealwithPerfectPeopleInformationWithModel(std::string("success"));
    EXPECT_TRUE(shows(perfectInformationViewController::succeeded));
    screen->dealwithPerfectPeopleInformationWithModel(std::string("FAIL"));
    EXPECT_TRUE(shows(perfectInformationViewController::failed));
}

}  // namespace
