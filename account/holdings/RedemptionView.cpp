/*
 * Builds the redeem pop-up's views on first use, each frame placed from its neighbour's, and wires
 * their taps to SharesPopupView's stepping and closing. initView adds the views in order, then
 * moves the title and both signs onto the field's centre line and grows the title to its font's
 * line height. Button handlers find the pop-up through the button's direct superview when tapped,
 * so a button moved elsewhere does nothing. countField gives the shared stepping code this
 * pop-up's field.
 */
#include "account/holdings/RedemptionView.h"

#include "account/holdings/LabelFit.h"
#include "platform/gfx/Assets.h"
#include "platform/gfx/Font.h"

namespace zt {

namespace {

// The pop-up a button of it lies on; none once the button has been taken off it.
RedemptionView* popupOf(ui::Control& button) { return dynamic_cast<RedemptionView*>(button.superviewPtr()); }

}  // namespace

// The base constructor sets the background; initView then builds and adds every child.
RedemptionView::RedemptionView(const gfx::Rect& frame) : SharesPopupView(frame) { initView(); }

RedemptionView::~RedemptionView() = default;

void RedemptionView::initView() {
    setCornerRadius(10);
    setClipsToBounds(true);
    addSubview(headView());
    addSubview(title());
    addSubview(leftBtn());
    addSubview(inputText());
    addSubview(rightBtn());
    addSubview(sureBtn());
    addSubview(cancelBtn());

    // The title and both signs sit on the field's centre line.
    const double centerY = inputText()->centerY();
    centreOnLine(*title(), centerY);
    centreOnLine(*leftBtn(), centerY);
    centreOnLine(*rightBtn(), centerY);
    // The title grows after it is centred, and growth is split evenly above and below, so it stays
    // on the field's line.
    growToLineHeight(*title());
}

std::shared_ptr<ui::View> RedemptionView::headView() {
    if (!headView_) {
        // A dark strip 10 x sy high across the full width.
        headView_ = ui::View::create(gfx::Rect{0, 0, width(), 10 * scaleY()});
        headView_->setBackgroundColor(headColor());
    }
    return headView_;
}

std::shared_ptr<ui::Label> RedemptionView::title() {
    if (!title_) {
        // Design points times the layout scale: at sx = 1.2 the title starts at x 36 and is 84
        // wide.
        title_ = ui::View::create<ui::Label>(gfx::Rect{30 * scaleX(), 33 * scaleY(), 70 * scaleX(), 14 * scaleY()});
        title_->setText(titleText);
        title_->setFont(gfx::Font::system(16));
        title_->setTextColor(titleColor());
    }
    return title_;
}

std::shared_ptr<ui::Button> RedemptionView::leftBtn() {
    if (!leftBtn_) {
        const double sx = scaleX();
        leftBtn_ = ui::View::create<ui::Button>(ui::ButtonType::custom,
                                                gfx::Rect{title()->frame().maxX() + 14 * sx, 33 * scaleY(), 27 * sx, 27 * sx});
        leftBtn_->setBackgroundImage(gfx::Assets::named("加号"));
        leftBtn_->setAccessibilityLabel("加号");
        leftBtn_->addAction(ui::ControlEvent::touchUpInside, [](ui::Control& button) {
            // Each step reads the field first, so a typed count is where stepping starts.
            if (auto* popup = popupOf(button)) popup->addClick();
        });
    }
    return leftBtn_;
}

std::shared_ptr<ui::TextField> RedemptionView::inputText() {
    if (!inputText_) {
        inputText_ = ui::View::create<ui::TextField>(
            gfx::Rect{leftBtn()->frame().maxX() + 6 * scaleX(), 33 * scaleY(), 84 * scaleX(), 27 * scaleY()});
        inputText_->setBorderStyle(ui::TextBorderStyle::line);
        inputText_->setKeyboardType(ui::KeyboardType::decimalPad);
        inputText_->setTextAlignment(gfx::TextAlignment::center);
    }
    return inputText_;
}

std::shared_ptr<ui::Button> RedemptionView::rightBtn() {
    if (!rightBtn_) {
        const double sx = scaleX();
        rightBtn_ = ui::View::create<ui::Button>(
            ui::ButtonType::custom, gfx::Rect{inputText()->frame().maxX() + 6 * sx, 33 * scaleY(), 27 * sx, 27 * sx});
        rightBtn_->setBackgroundImage(gfx::Assets::named("减号"));
        rightBtn_->setAccessibilityLabel("减号");
        rightBtn_->addAction(ui::ControlEvent::touchUpInside, [](ui::Control& button) {
            if (auto* popup = popupOf(button)) popup->minClick();
        });
    }
    return rightBtn_;
}

std::shared_ptr<ui::Button> RedemptionView::sureBtn() {
    if (!sureBtn_) {
        sureBtn_ = ui::View::create<ui::Button>(
            ui::ButtonType::custom,
            gfx::Rect{28 * scaleX(), inputText()->frame().maxY() + 31 * scaleY(), 105 * scaleX(), 32.5 * scaleY()});
        styleButton(*sureBtn_, "确定", sureColor());
        sureBtn_->setCornerRadius(15);
        sureBtn_->setClipsToBounds(true);
        sureBtn_->addAction(ui::ControlEvent::touchUpInside, [](ui::Control& button) {
            if (auto* popup = popupOf(button)) popup->sureClick();
        });
    }
    return sureBtn_;
}

std::shared_ptr<ui::Button> RedemptionView::cancelBtn() {
    if (!cancelBtn_) {
        cancelBtn_ = ui::View::create<ui::Button>(
            ui::ButtonType::custom, gfx::Rect{sureBtn()->frame().maxX() + 12 * scaleX(), sureBtn()->y(),
                                              105 * scaleX(), 32.5 * scaleY()});
        styleButton(*cancelBtn_, "取消", gfx::Color::lightGray());
        cancelBtn_->setCornerRadius(15);
        cancelBtn_->setClipsToBounds(true);
        cancelBtn_->addAction(ui::ControlEvent::touchUpInside, [](ui::Control& button) {
            if (auto* popup = popupOf(button)) popup->cancelClick();
        });
    }
    return cancelBtn_;
}

// Any touch on the panel itself ends editing in the pop-up's subviews, which puts the keyboard
// away.
void RedemptionView::touchesBegan(const ui::TouchSet&, const ui::Event&) { endEditing(true); }

}  // namespace zt
