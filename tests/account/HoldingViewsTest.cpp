// The holding card and the redeem and consign pop-ups in a headless window: where their views lie
// on the design screen, what their buttons do, and that a pop-up keeps the screen below it waiting.
#include "account/holdings/ConsignmentView.h"
#include "account/holdings/MyCroTableViewCell.h"
#include "account/holdings/RedemptionView.h"
#include "program/fixture/ScreenFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using zt::ConsignmentView;
using zt::MyChipsModel;
using zt::MyCroTableViewCell;
using zt::RedemptionView;
using zt::SharesPopupView;

// The view fills the design box; a label may be higher than its box, about the same centre, to
// show its font's whole line.
void expectFrame(const ui::View& view, gfx::Rect expected, const char* what) {
    // x and width must match the design exactly. Height is checked through the vertical centre, so
    // a taller label still passes as long as it grows about the same middle.
    const gfx::Rect f = view.frame();
    EXPECT_NEAR(f.origin.x, expected.origin.x, 0.01) << what;
    EXPECT_NEAR(f.size.width, expected.size.width, 0.01) << what;
    EXPECT_NEAR(f.midY(), expected.midY(), 0.01) << what;
    // Only views that are ui::Label get the looser height rule. Buttons, images and plain views
    // must match the design height too, so their origin.y follows from midY.
    if (dynamic_cast<const ui::Label*>(&view)) {
        EXPECT_GE(f.size.height, expected.size.height - 0.01) << what;
    } else {
        EXPECT_NEAR(f.size.height, expected.size.height, 0.01) << what;
    }
}

// Set as the cell's delegate, it records the name of each model passed to redemWithModel, or ""
// when the model has none.
class RecordingOwner : public zt::MyChipCellDelegate {
public:
    void redemWithModel(const MyChipsModel& model) override { redeemed.push_back(model.name.value_or("")); }
    std::vector<std::string> redeemed;
};

// These tests only lay out views and tap them, so the fixture starts with no gateway on the chosen
// device.
fixture::Options noGateway(ui::DeviceProfile device) { return {.device = device, .gateway = false}; }

TEST(HoldingViewsTest, TheCardIsLaidOutForTheDesignWidth) {
    fixture::ScreenFixture f(noGateway(ui::DeviceProfile::phone320x568));
    MyCroTableViewCell card(ui::TableViewCellStyle::defaultStyle, "cellIdel");
    EXPECT_DOUBLE_EQ(MyCroTableViewCell::rowHeightForScreenWidth(320), 363);
    const struct {
        const char* what;
        std::shared_ptr<ui::View> view;
        gfx::Rect frame;
    } cases[] = {
        {"panel", card.backView(), {8, 0, 304, 355}},
        {"picture", card.croImageView(), {0, 0, 304, 177}},
        {"name", card.nameLabel(), {10, 187, 280, 20}},
        {"line", card.lineView(), {10, 217, 284, 0.5}},
        {"shares", card.copiesLabel(), {10, 227.5, 140, 20}},
        {"principal", card.principalLabel(), {155, 227.5, 140, 20}},
        {"date", card.dateLabel(), {10, 257.5, 140, 20}},
        {"yield", card.yearsLabel(), {155, 257.5, 140, 20}},
        {"redeem", card.getMoneyBtn(), {20, 297.5, 264, 40}},
    };
    for (const auto& c : cases) expectFrame(*c.view, c.frame, c.what);
    // The redeem button is inside the panel, so it moves with it.
    EXPECT_EQ(card.getMoneyBtn()->superview(), card.backView());
    // The consign button exists but is never added to the card.
    EXPECT_EQ(card.sellingBtn()->superview(), nullptr) << "no card offers consigning";
}

TEST(HoldingViewsTest, OnlyTheRedeemButtonTellsTheOwnerOfTheCardsHolding) {
    fixture::ScreenFixture f(noGateway(ui::DeviceProfile::phone320x568));
    auto card = std::make_shared<MyCroTableViewCell>(ui::TableViewCellStyle::defaultStyle, "cellIdel");
    // The frame is one row's height for a 320 screen, matching the layout test above.
    card->setFrame({0, 0, 320, 363});
    auto owner = std::make_shared<RecordingOwner>();
    // The test keeps its own shared_ptr to the owner, so it outlives the taps.
    card->setDelegate(owner);
    MyChipsModel model;
    model.name = "西溪·第5期";
    // The card keeps this model, and the redeem button passes it to the delegate.
    card->upateDataWithModel(model);
    auto root = ui::View::create(gfx::Rect{0, 0, 320, 568});
    root->addSubview(card);
    // A root view is set so that taps are hit-tested through the real hierarchy.
    f.h().setRootView(root);

    // Neither the picture nor the name reports a holding. Only the button below does.
    f.h().tap(*card->croImageView());
    f.h().tap(*card->nameLabel());
    EXPECT_TRUE(owner->redeemed.empty());
    // The tap's result is asserted, because the check that follows means nothing if the tap did
    // not land.
    ASSERT_TRUE(f.h().tap(*card->getMoneyBtn()));
    EXPECT_EQ(owner->redeemed, std::vector<std::string>{"西溪·第5期"});
}

// The 273 by 165 pop-up is centred on the 320 by 568 design screen: (320 − 273) / 2 = 23.5 and
// (568 − 165) / 2 = 201.5. The title's centre is 39.5 + 7 = 46.5, which equals the field's 33 +
// 13.5. The plus, field and minus are spaced 6 apart: 114 + 27 + 6 = 147 and 147 + 84 + 6 = 237.
// The two buttons sit 12 apart: 28 + 105 + 12 = 145.
TEST(HoldingViewsTest, TheRedeemPopUpIsLaidOutForTheDesignScreen) {
    fixture::ScreenFixture f(noGateway(ui::DeviceProfile::phone320x568));
    auto popup = ui::View::create<RedemptionView>(SharesPopupView::popupFrame());
    const struct {
        const char* what;
        std::shared_ptr<ui::View> view;
        gfx::Rect frame;
    } cases[] = {
        {"pop-up", popup, {23.5, 201.5, 273, 165}},
        {"top strip", popup->headView(), {0, 0, 273, 10}},
        {"title, on the field's centre line", popup->title(), {30, 39.5, 70, 14}},
        {"plus, left of the field", popup->leftBtn(), {114, 33, 27, 27}},
        {"count field", popup->inputText(), {147, 33, 84, 27}},
        {"minus, right of the field", popup->rightBtn(), {237, 33, 27, 27}},
        {"确定", popup->sureBtn(), {28, 91, 105, 32.5}},
        {"取消", popup->cancelBtn(), {145, 91, 105, 32.5}},
    };
    for (const auto& c : cases) expectFrame(*c.view, c.frame, c.what);
    // The stepper's starting count of 0 is not shown; the field gets text only on the first button
    // press.
    EXPECT_EQ(popup->inputText()->text(), "") << "empty until the first step";
    EXPECT_EQ(popup->inputText()->keyboardType(), ui::KeyboardType::decimalPad);
}

// Each device gets its own fixture, so the scale factors and the screen size belong to that
// device. The pop-up's size is the design size times the app's scales, and its centre is the
// screen's centre.
TEST(HoldingViewsTest, PopUpsKeepTheirDesignSizeScaledAndCentredOnEveryScreen) {
    for (const auto device : {ui::DeviceProfile::phone320x480, ui::DeviceProfile::phone375x667,
                              ui::DeviceProfile::phone414x736}) {
        fixture::ScreenFixture f(noGateway(device));
        const gfx::Size screen = ui::Screen::main().size();
        const double sx = f.app->autoSizeScaleX, sy = f.app->autoSizeScaleY;
        const gfx::Rect frame = SharesPopupView::popupFrame();
        EXPECT_NEAR(frame.size.width, 273 * sx, 0.01) << screen.width;
        EXPECT_NEAR(frame.size.height, 165 * sy, 0.01) << screen.width;
        EXPECT_NEAR(frame.midX(), screen.width / 2, 0.01) << screen.width;
        EXPECT_NEAR(frame.midY(), screen.height / 2, 0.01) << screen.width;
    }
}

// A full-screen button under everything counts the taps that reach the screen below a pop-up. This
// is checked on a 375 by 667 screen.
class PopUpTest : public ::testing::Test {
protected:
    PopUpTest() : f(noGateway(ui::DeviceProfile::phone375x667)) {
        below = ui::View::create<ui::Button>(ui::ButtonType::custom, ui::Screen::main().bounds());
        below->addAction(ui::ControlEvent::touchUpInside, [this](ui::Control&) { ++tapsBelow; });
        auto root = ui::View::create(ui::Screen::main().bounds());
        root->addSubview(below);
        f.h().setRootView(root);
    }

    // Opens a pop-up of the given type at the shared pop-up frame, with the shares held as its
    // maximum, directly on the window.
    template <class Popup>
    std::shared_ptr<Popup> open(std::int64_t shares) {
        auto popup = ui::View::create<Popup>(SharesPopupView::popupFrame());
        popup->setMaximum(shares);
        popup->showInView(f.window());
        return popup;
    }

    fixture::ScreenFixture f;
    std::shared_ptr<ui::Button> below;
    int tapsBelow = 0;
};

// As the layout test shows, the right button is the minus and the left one the plus. One minus on
// an empty field shows "0", and three pluses with a maximum of 2 stop at "2".
TEST_F(PopUpTest, TheCountStepsBetweenZeroAndTheSharesHeld) {
    auto popup = open<RedemptionView>(2);
    f.h().tap(*popup->rightBtn());
    EXPECT_EQ(popup->inputText()->text(), "0") << "the minus stops at 0";
    for (int i = 0; i < 3; ++i) f.h().tap(*popup->leftBtn());
    EXPECT_EQ(popup->inputText()->text(), "2") << "the plus stops at the shares held";
    EXPECT_EQ(popup->count(), 2);
}

// Tapping the field makes it take the typed "5". The plus then steps from 5 to 6, not from the
// count the stepper held before.
TEST_F(PopUpTest, AStepStartsFromTheCountTheUserTyped) {
    auto popup = open<RedemptionView>(10);
    ASSERT_TRUE(f.h().tap(*popup->inputText()));
    ASSERT_TRUE(f.h().type("5"));
    f.h().tap(*popup->leftBtn());
    EXPECT_EQ(popup->inputText()->text(), "6");
    EXPECT_EQ(popup->count(), 6);
}

// Each pass opens a new pop-up and steps once so the count is not empty. It then notes how many
// views the window holds before tapping the button. Closing removes the pop-up from the window, so
// there is one subview fewer.
TEST_F(PopUpTest, EitherButtonClosesThePopUp) {
    for (const bool sure : {true, false}) {
        auto popup = open<RedemptionView>(3);
        f.h().tap(*popup->leftBtn());
        const auto before = f.window().subviews().size();
        ASSERT_TRUE(f.h().tap(sure ? *popup->sureBtn() : *popup->cancelBtn()));
        EXPECT_FALSE(popup->isShown()) << sure;
        EXPECT_EQ(popup->superview(), nullptr) << sure;
        EXPECT_EQ(f.window().subviews().size(), before - 1) << sure;
    }
    // Taps on the pop-up's buttons, over both passes, never reached the button below.
    EXPECT_EQ(tapsBelow, 0);
}

// The pop-up is the window's last subview with no cover behind it. Taps 10 points in from two
// opposite corners fall outside the centred pop-up and reach the full-screen button below.
TEST_F(PopUpTest, ThePopUpNeitherDimsNorHoldsTheScreenBelow) {
    auto popup = open<ConsignmentView>(3);
    ASSERT_EQ(popup->superview().get(), &f.window()) << "on the window itself, on no cover";
    EXPECT_EQ(f.window().subviews().back(), popup) << "in front of everything";
    f.h().tapAt({10, 10});
    f.h().tapAt({ui::Screen::main().size().width - 10, ui::Screen::main().size().height - 10});
    EXPECT_EQ(tapsBelow, 2) << "touches outside the pop-up reach the screen below";
    // A touch on the pop-up stays with it.
    f.h().tap(*popup->leftBtn());
    // The plus tap was handled by the pop-up, so the count below did not change.
    EXPECT_EQ(tapsBelow, 2);
    EXPECT_TRUE(popup->isShown());
}

TEST_F(PopUpTest, ATouchOnTheRedeemPanelPutsTheKeyboardAwayOnTheConsignPanelNot) {
    // The spot is 5 in from the pop-up's left edge and 5 up from its bottom, left of both lower
    // buttons at x 28, so it hits the panel itself. It is converted from pop-up coordinates before
    // tapAt uses it.
    const gfx::Point panelSpot{5, SharesPopupView::popupFrame().size.height - 5};
    {
        auto popup = open<RedemptionView>(3);
        ASSERT_TRUE(f.h().tap(*popup->inputText()));
        ASSERT_TRUE(popup->inputText()->isFirstResponder());
        // On the redeem pop-up a tap on the panel ends editing and puts the keyboard away.
        f.h().tapAt(popup->convertPointTo(panelSpot, nullptr));
        EXPECT_FALSE(popup->inputText()->isFirstResponder());
        // Each block dismisses its pop-up, so the second block opens on a window without the first
        // one.
        popup->dismiss();
    }
    {
        auto popup = open<ConsignmentView>(3);
        ASSERT_TRUE(f.h().tap(*popup->inputText()));
        f.h().tapAt(popup->convertPointTo(panelSpot, nullptr));
        // On the consign pop-up the same tap leaves the field editing.
        EXPECT_TRUE(popup->inputText()->isFirstResponder());
        popup->dismiss();
    }
}

}  // namespace
