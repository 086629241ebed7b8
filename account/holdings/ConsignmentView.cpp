/*
 * Builds the consign pop-up's views lazily: each getter creates its view on its first call and
 * takes its position from the views before it. Calling any getter therefore builds the ones it
 * depends on, in any order. initView adds them all and lines up the captions and buttons. Every
 * button reaches the pop-up only through its superview.
 */
#include "account/holdings/ConsignmentView.h"

#include "account/holdings/LabelFit.h"
#include "platform/gfx/Font.h"

namespace zt {

namespace {

// The pop-up a button of it lies on; none once the button has been taken off it.
ConsignmentView* popupOf(ui::Control& button) { return dynamic_cast<ConsignmentView*>(button.superviewPtr()); }

// A null text leaves the label without text; the font and colour are those every caption of the
// pop-up shares.
std::shared_ptr<ui::Label> caption(const gfx::Rect& frame, const char* text) {
    auto label = ui::View::create<ui::Label>(frame);
    if (text) label->setText(text);
    label->setFont(gfx::Font::system(ConsignmentView::captionFontSize));
    label->setTextColor(SharesPopupView::titleColor());
    return label;
}

std::shared_ptr<ui::TextField> field(const gfx::Rect& frame) {
    auto f = ui::View::create<ui::TextField>(frame);
    f->setBorderStyle(ui::TextBorderStyle::line);
    f->setKeyboardType(ui::KeyboardType::defaultType);
    return f;
}

}  // namespace

ConsignmentView::ConsignmentView(const gfx::Rect& frame) : SharesPopupView(frame) { initView(); }

ConsignmentView::~ConsignmentView() = default;

void ConsignmentView::initView() {
    // Subviews go on in this order, so later ones are drawn over earlier ones.
    addSubview(headView());
    addSubview(title());
    addSubview(leftBtn());
    addSubview(inputText());
    addSubview(rightBtn());
    addSubview(priceLabel());
    addSubview(priceText());
    addSubview(sureBtn());
    addSubview(cancelBtn());

    // The title, plus and minus are placed on the count field's centre line, and the price caption
    // on the price field's.
    const double countLine = inputText()->centerY();
    centreOnLine(*title(), countLine);
    centreOnLine(*leftBtn(), countLine);
    centreOnLine(*rightBtn(), countLine);
    centreOnLine(*priceLabel(), priceText()->centerY());
    growToLineHeight(*title());
    growToLineHeight(*priceLabel());
}

std::shared_ptr<ui::View> ConsignmentView::headView() {
    if (!headView_) {
        headView_ = ui::View::create(gfx::Rect{0, 0, width(), 10 * scaleY()});
        headView_->setBackgroundColor(headColor());
    }
    return headView_;
}

std::shared_ptr<ui::Label> ConsignmentView::title() {
    if (!title_) title_ = caption({30 * scaleX(), 26 * scaleY(), 59 * scaleX(), 14 * scaleY()}, titleText);
    return title_;
}

std::shared_ptr<ui::Button> ConsignmentView::leftBtn() {
    if (!leftBtn_) {
        const double sx = scaleX();
        // With both scales at 1, the row runs: title 30 to 89, plus 103 to 123, count field 129 to
        // 213, minus 219 to 239. Plus and minus take sx for both sides, so they stay square.
        leftBtn_ = ui::View::create<ui::Button>(ui::ButtonType::custom,
                                                gfx::Rect{title()->frame().maxX() + 14 * sx, 26 * scaleY(), 20 * sx, 20 * sx});
        leftBtn_->setBackgroundColor(sureColor());
        leftBtn_->setAccessibilityLabel("加号");
        // The action captures nothing; it finds the pop-up through the button's superview, so a
        // button taken off the pop-up does nothing.
        leftBtn_->addAction(ui::ControlEvent::touchUpInside, [](ui::Control& button) {
            if (auto* popup = popupOf(button)) popup->addClick();
        });
    }
    return leftBtn_;
}

std::shared_ptr<ui::TextField> ConsignmentView::inputText() {
    if (!inputText_) {
        inputText_ = field({leftBtn()->frame().maxX() + 6 * scaleX(), 26 * scaleY(), 84 * scaleX(), 27 * scaleY()});
        inputText_->setTextAlignment(gfx::TextAlignment::center);
    }
    return inputText_;
}

std::shared_ptr<ui::Button> ConsignmentView::rightBtn() {
    if (!rightBtn_) {
        const double sx = scaleX();
        rightBtn_ = ui::View::create<ui::Button>(
            ui::ButtonType::custom, gfx::Rect{inputText()->frame().maxX() + 6 * sx, 26 * scaleY(), 20 * sx, 20 * sx});
        rightBtn_->setBackgroundColor(sureColor());
        rightBtn_->setAccessibilityLabel("减号");
        rightBtn_->addAction(ui::ControlEvent::touchUpInside, [](ui::Control& button) {
            if (auto* popup = popupOf(button)) popup->minClick();
        });
    }
    return rightBtn_;
}

std::shared_ptr<ui::Label> ConsignmentView::priceLabel() {
    if (!priceLabel_) {
        // It sits under the count field: at scale 1 it starts at y 26 + 27 + 19 = 72.
        priceLabel_ = caption({30 * scaleX(), inputText()->frame().maxY() + 19 * scaleY(), 59 * scaleX(), 14 * scaleY()},
                              priceCaption);
    }
    return priceLabel_;
}

std::shared_ptr<ui::TextField> ConsignmentView::priceText() {
    if (!priceText_) {
        // It is on the same row as the price caption, 14 to the right of it: x 89 + 14 = 103 at
        // scale 1.
        priceText_ = field({priceLabel()->frame().maxX() + 14 * scaleX(), inputText()->frame().maxY() + 19 * scaleY(),
                            136 * scaleX(), 27 * scaleY()});
    }
    return priceText_;
}

std::shared_ptr<ui::Button> ConsignmentView::sureBtn() {
    if (!sureBtn_) {
        sureBtn_ = ui::View::create<ui::Button>(
            ui::ButtonType::custom,
            gfx::Rect{28 * scaleX(), priceText()->frame().maxY() + 23 * scaleY(), 105 * scaleX(), 32.5 * scaleY()});
        styleButton(*sureBtn_, "确定", sureColor());
        sureBtn_->addAction(ui::ControlEvent::touchUpInside, [](ui::Control& button) {
            if (auto* popup = popupOf(button)) popup->sureClick();
        });
    }
    return sureBtn_;
}

std::shared_ptr<ui::Button> ConsignmentView::cancelBtn() {
    if (!cancelBtn_) {
        cancelBtn_ = ui::View::create<ui::Button>(
            ui::ButtonType::custom, gfx::Rect{sureBtn()->frame().maxX() + 12 * scaleX(), sureBtn()->y(),
                                              105 * scaleX(), 32.5 * scaleY()});
        styleButton(*cancelBtn_, "取消", gfx::Color::lightGray());
        cancelBtn_->addAction(ui::ControlEvent::touchUpInside, [](ui::Control& button) {
            if (auto* popup = popupOf(button)) popup->cancelClick();
        });
    }
    return cancelBtn_;
}

}  // namespace zt
